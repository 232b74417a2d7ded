#pragma once

#include "engine/steps/Contrast.h"
#include "engine/steps/Filter3x3.h"
#include "engine/steps/PixelRowMap.h"
#include "engine/steps/RoundCorners.h"
#include "engine/stream/RowSink.h"
#include "model/TaskSettings.h"

#include <QColor>
#include <QPoint>

#include <exception>
#include <optional>
#include <vector>

// The row-local steps, each giving the bytes its whole-image step gives.

// A step that maps each row in place: a point step (grayscale, sepia,
// colorize, adjustment), which leaves RGB rows, or one that keeps the
// rows' layout (a horizontal flip).
class PointStage : public RowStage {
public:
    enum class Layout { Rgb, Kept };
    explicit PointStage(PixelRowMap map, Layout layout = Layout::Rgb)
        : m_map(std::move(map)), m_layout(layout)
    {
    }
    void start(const RowFormat &format) override;
    void row(uint8_t *rgba) override;
    void finish() override { next().finish(); }

protected:
    void setMap(PixelRowMap map) { m_map = std::move(map); }

private:
    PixelRowMap m_map;
    Layout m_layout;
    int m_width = 0;
};

// Contrast works around the means of the picture it receives: they are
// gathered in a first pass over the rows before the rows that are written
// come through.
class ContrastStage : public PointStage {
public:
    explicit ContrastStage(int contrast2) : PointStage({}), m_means(*this, contrast2) {}
    RowSink *firstPassSink() override { return &m_means; }

private:
    class MeansSink : public RowSink {
    public:
        MeansSink(ContrastStage &stage, int contrast2) : m_stage(stage), m_contrast2(contrast2) {}
        void start(const RowFormat &format) override { m_width = format.width; }
        void row(uint8_t *rgba) override { m_means.addRow(rgba, m_width); }
        void finish() override { m_stage.setMap(contrastRowMap(m_means, m_contrast2)); }

    private:
        ContrastStage &m_stage;
        int m_contrast2;
        ChannelMeans m_means;
        int m_width = 0;
    };

    MeansSink m_means;
};

// A row window and a column slice; what lies off the image is transparent black.
class CropStage : public RowStage {
public:
    CropStage(int x1, int y1, int x2, int y2) : m_x1(x1), m_y1(y1), m_x2(x2), m_y2(y2) {}
    void start(const RowFormat &format) override;
    void row(uint8_t *rgba) override;
    void finish() override;

private:
    void emitEmptyRowsUpTo(int outputRow);

    int m_x1, m_y1, m_x2, m_y2;
    bool m_passThrough = false;
    int m_inWidth = 0;
    int m_width = 0, m_height = 0;
    int m_left = 0, m_right = -1;  // the columns taken from the source
    int m_sourceRow = 0;
    int m_emitted = 0;
    std::vector<uint8_t> m_out;
    std::exception_ptr m_failure;  // the picture's, raised at the end
};

class RoundCornersStage : public RowStage {
public:
    RoundCornersStage(int a, int b) : m_a(a), m_b(b) {}
    void start(const RowFormat &format) override;
    void row(uint8_t *rgba) override;
    void finish() override { next().finish(); }

private:
    int m_a, m_b;
    std::optional<RoundCornerMask> m_mask;
    int m_y = 0;
};

// Holds one row back: a row is written once the row below it is known.
class FilterStage : public RowStage {
public:
    explicit FilterStage(int preset) : m_preset(preset) {}
    void start(const RowFormat &format) override;
    void row(uint8_t *rgba) override;
    void finish() override;

private:
    int m_preset;
    std::optional<Filter3x3Window> m_window;
    std::vector<uint8_t> m_pending;
    bool m_havePending = false;
};

// A text watermark drawn on the image: the rows the text may touch are
// gathered into a band, the text is drawn on it as on the whole image, and
// the band goes on.
class WatermarkTextStage : public RowStage {
public:
    WatermarkTextStage(QString text, WatermarkFont font, const WatermarkSettings &settings);
    void start(const RowFormat &format) override;
    void row(uint8_t *rgba) override;
    void finish() override;

private:
    QString m_text;
    WatermarkFont m_font;
    WatermarkSettings m_settings;
    QPoint m_at;
    int m_y = 0;
    int m_bandTop = 0, m_bandBottom = 0;  // rows [top, bottom) go through the band
    Raster m_band;
};

// A watermark with a picture, merged row by row as the whole image's layers
// are: each row of the canvas is the background colour, the image's row, the
// picture's row with its opacity, then the text's (drawn once per image on a
// transparent band of the rows it may touch). The canvas takes in a picture
// that lies partly off the image, as the whole image's does; only the
// picture, that band and one row are held.
class WatermarkPictureStage : public RowStage {
public:
    // The picture is read (with the engine's loader) when the image starts.
    WatermarkPictureStage(const WatermarkSettings &settings, QString text, WatermarkFont font,
                          const QColor &background);
    void start(const RowFormat &format) override;
    void row(uint8_t *rgba) override;
    void finish() override;

private:
    // Writes canvas rows up to (not including) `canvasRow` that hold no image row.
    void emitRowsWithoutImageUpTo(int canvasRow);
    void emitRow(const uint8_t *imageRow, int imageY);
    void prepare(const RowFormat &format);

    Raster m_picture;
    WatermarkSettings m_settings;
    QString m_text;
    WatermarkFont m_font;
    QColor m_background;
    bool m_passThrough = false;
    RowFormat m_in;
    int m_width = 0, m_height = 0;        // the canvas
    int m_imageLeft = 0, m_imageTop = 0;  // the image's corner on the canvas
    int m_pictureLeft = 0, m_pictureTop = 0, m_opacity = 255;
    int m_bandTop = 0, m_bandBottom = 0;  // image rows with text
    Raster m_band;
    int m_imageY = 0, m_canvasY = 0;
    std::vector<uint8_t> m_out;
    std::exception_ptr m_failure;  // the picture's, raised at the end
};
