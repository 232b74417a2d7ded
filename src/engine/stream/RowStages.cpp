/*
 * Runs the image steps on one row at a time, as links in a chain: a stage takes a row, changes or
 * holds it, and hands rows to next(). start goes down the chain first and carries the format each
 * stage will send, so size and alpha are settled before any row. It also resets the row counters a
 * stage keeps, since the same chain can be run over the source more than once. A stage that holds
 * rows back or adds rows of its own has sent them all before it passes finish on.
 */
#include "engine/stream/RowStages.h"

#include "engine/LayerBlend.h"
#include "engine/Watermark.h"
#include "engine/base/ImageLimits.h"
#include "engine/steps/Crop.h"

#include <QFontMetrics>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>
#include <tuple>
#include <utility>

void PointStage::start(const RowFormat &format)
{
    m_width = format.width;
    RowFormat out = format;
    // A grey row may leave the map coloured, and the encoder at the end picks grey samples by this
    // layout.
    if (m_layout == Layout::Rgb)
        out.layout = PixelLayout::Rgb;
    next().start(out);
}

void PointStage::row(uint8_t *rgba)
{
    m_map(reinterpret_cast<uint32_t *>(rgba), size_t(m_width));
    next().row(rgba);
}

// Settles the output size and the part of the window that lies on the image. The corners are
// inclusive and may lie outside: x1 = -3 and x2 = 5 on an image 100 wide copy columns 0 to 5.
void CropStage::start(const RowFormat &format)
{
    const std::optional<QSize> size = croppedSize(QSize(format.width, format.height), m_x1, m_y1, m_x2, m_y2);
    m_passThrough = !size;
    if (m_passThrough) {
        next().start(format);
        return;
    }
    m_inWidth = format.width;
    m_width = size->width();
    m_height = size->height();
    m_left = std::max(m_x1, 0);
    m_right = int(std::min<qint64>(m_x2, format.width - 1));
    const int top = std::max(m_y1, 0);
    const int bottom = int(std::min<qint64>(m_y2, format.height - 1));
    // A side that had to be clamped leaves transparent pixels in the output, so alpha is announced
    // even for an opaque source.
    const bool covered = m_left == m_x1 && top == m_y1 && m_right == m_x2 && bottom == m_y2;
    m_sourceRow = 0;
    m_emitted = 0;
    m_out.assign(size_t(m_width) * 4, 0);
    RowFormat out = format;
    out.width = m_width;
    out.height = m_height;
    out.hasAlpha = format.hasAlpha || !covered;
    next().start(out);
}

void CropStage::emitEmptyRowsUpTo(int outputRow)
{
    while (m_emitted < outputRow) {
        // Cleared for each row, as the next stage may have written into the buffer it was handed.
        std::fill(m_out.begin(), m_out.end(), uint8_t(0));
        next().row(m_out.data());
        ++m_emitted;
    }
}

void CropStage::row(uint8_t *rgba)
{
    if (m_passThrough) {
        next().row(rgba);
        return;
    }
    // Taken in 64 bits, as y1 may be far below zero. With y1 = -2 source row 0 is output row 2, so
    // two empty rows go out first; with y1 = 5 source rows 0 to 4 are dropped.
    const qint64 outputRow = qint64(m_sourceRow++) - m_y1;
    if (outputRow < 0 || outputRow >= m_height)
        return;
    emitEmptyRowsUpTo(int(outputRow));
    std::fill(m_out.begin(), m_out.end(), uint8_t(0));
    // A window wholly beside the image has m_left above m_right, for example 200 and 99, which
    // would make the copy length negative; its rows stay empty. With x1 = -3, source column 0
    // lands at byte 12.
    if (m_left <= m_right)
        std::memcpy(m_out.data() + (qint64(m_left) - m_x1) * 4, rgba + size_t(m_left) * 4,
                    size_t(m_right - m_left + 1) * 4);
    next().row(m_out.data());
    ++m_emitted;
}

void CropStage::finish()
{
    // Window rows below the image's last row have no source row to trigger them, and the next
    // stage was promised m_height rows.
    if (!m_passThrough)
        emitEmptyRowsUpTo(m_height);
    next().finish();
}

void RoundCornersStage::start(const RowFormat &format)
{
    m_mask.emplace(format.width, format.height, m_a, m_b);
    m_y = 0;
    RowFormat out = format;
    if (!m_mask->isEmpty()) {
        out.layout = PixelLayout::Rgb;
        out.hasAlpha = true;
    }
    next().start(out);
}

void RoundCornersStage::row(uint8_t *rgba)
{
    if (!m_mask->isEmpty())
        m_mask->apply(rgba, m_y++);
    next().row(rgba);
}

void FilterStage::start(const RowFormat &format)
{
    m_window.emplace(m_preset, format.width);
    m_havePending = false;
    RowFormat out = format;
    if (m_window->isActive()) {
        out.layout = PixelLayout::Rgb;
        m_pending.resize(size_t(format.width) * 4);
    }
    next().start(out);
}

// Output runs one row behind input: of three rows, the first sends nothing, the second sends row
// 0, the third sends row 1, and finish sends row 2.
void FilterStage::row(uint8_t *rgba)
{
    if (!m_window->isActive()) {
        next().row(rgba);
        return;
    }
    if (!m_havePending) {
        m_window->first(rgba);
    } else {
        m_window->next(rgba);
        // m_pending still holds the unfiltered copy of the row above, the one filtered now. The
        // new row may be copied over it only after that row has been sent.
        m_window->filterInto(m_pending.data());
        next().row(m_pending.data());
    }
    std::memcpy(m_pending.data(), rgba, m_pending.size());
    m_havePending = true;
}

void FilterStage::finish()
{
    if (m_window->isActive() && m_havePending) {
        m_window->last();
        m_window->filterInto(m_pending.data());
        next().row(m_pending.data());
    }
    next().finish();
}

namespace {
// The image rows [first, second) the text block may touch once turned, with
// room for glyphs that reach beyond the font's box.
std::pair<int, int> textBandRows(QPoint at, QSize block, int degrees, const QFont &font, int imageHeight)
{
    // The block is turned about its top left corner and then moved to its place. The minus makes
    // positive degrees turn counterclockwise, as y points down.
    QTransform turn;
    turn.translate(at.x(), at.y());
    turn.rotate(-double(degrees));
    const QRectF covered = turn.mapRect(QRectF(0, 0, block.width(), block.height()));
    // For a font 20 high the margin is 48, so an unturned block from y 100 to 120 gives the band
    // [52, 168) in a tall enough image.
    const qint64 margin = 2 * qint64(QFontMetrics(font).height()) + 8;
    const int top = int(std::clamp<qint64>(qint64(std::floor(covered.top())) - margin, 0, imageHeight));
    // With top as the lower limit, a block wholly off the image gives an empty band, not one of
    // negative height.
    const int bottom =
        int(std::clamp<qint64>(qint64(std::ceil(covered.bottom())) + margin, top, imageHeight));
    return {top, bottom};
}
}  // namespace

WatermarkTextStage::WatermarkTextStage(QString text, WatermarkFont font, const WatermarkSettings &settings)
    : m_text(std::move(text)), m_font(std::move(font)), m_settings(settings)
{
}

void WatermarkTextStage::start(const RowFormat &format)
{
    const QSize block = measureWatermarkText(m_text, m_font.font);
    m_at = watermarkTextPlacement(m_settings, QSize(format.width, format.height), block);
    std::tie(m_bandTop, m_bandBottom) =
        textBandRows(m_at, block, m_settings.textRotation, m_font.font, format.height);
    m_band = Raster(format.width, m_bandBottom - m_bandTop, format.hasAlpha);
    m_y = 0;
    RowFormat out = format;
    out.layout = PixelLayout::Rgb;
    next().start(out);
}

void WatermarkTextStage::row(uint8_t *rgba)
{
    const int y = m_y++;
    if (y < m_bandTop || y >= m_bandBottom) {
        next().row(rgba);
        return;
    }
    std::memcpy(m_band.row(y - m_bandTop), rgba, m_band.stride());
    // The band is clamped to the image, so its last row comes before finish, which has no held
    // rows to send.
    if (y + 1 < m_bandBottom)
        return;
    // The text's place is moved to the band's own rows: y 100 in a band from row 52 becomes y 48.
    drawWatermarkText(m_band, m_text, m_font, m_at - QPoint(0, m_bandTop), m_settings.textRotation);
    for (int i = 0; i < m_band.height; ++i)
        next().row(m_band.row(i));
}

void WatermarkTextStage::finish()
{
    next().finish();
}

WatermarkPictureStage::WatermarkPictureStage(const WatermarkSettings &settings, QString text,
                                             WatermarkFont font, const QColor &background)
    : m_settings(settings), m_text(std::move(text)), m_font(std::move(font)), m_background(background)
{
}

void WatermarkPictureStage::start(const RowFormat &format)
{
    m_in = format;
    m_passThrough = format.width <= 0 || format.height <= 0;  // nothing to mark
    if (m_passThrough) {
        next().start(format);
        return;
    }
    // A source that turns out broken further down must be what is reported,
    // as when the whole image is decoded before its steps run: a fault of
    // the picture waits until the source has been read to its end.
    try {
        prepare(format);
    } catch (...) {
        // next() may not have been started, so row then sends nothing on and finish throws before
        // it reaches next().
        m_failure = std::current_exception();
    }
}

void WatermarkPictureStage::prepare(const RowFormat &format)
{
    const QSize imageSize(format.width, format.height);
    // Read once, as the whole image's step reads it: its faults are the loader's.
    Raster picture = m_picture.isEmpty() ? loadWatermarkPicture(m_settings.imagePath) : std::move(m_picture);
    Layer layer = watermarkPictureLayer(std::move(picture), m_settings, imageSize);
    m_picture = std::move(layer.image);
    m_opacity = std::clamp(layer.opacity, 0, 255);
    // The canvas is the smallest box around image and picture. A picture 50 wide at x = -20 on an
    // image 100 wide gives left -20 and right 100: a canvas 120 wide, with the image at column 20
    // and the picture at column 0.
    const int left = std::min(0, layer.x), top = std::min(0, layer.y);
    const int right = std::max(format.width, layer.x + m_picture.width);
    const int bottom = std::max(format.height, layer.y + m_picture.height);
    requireRasterSize(qint64(right) - left, qint64(bottom) - top,
                      QStringLiteral("The merged watermark image"));
    m_width = right - left;
    m_height = bottom - top;
    m_imageLeft = -left;
    m_imageTop = -top;
    m_pictureLeft = layer.x - left;
    m_pictureTop = layer.y - top;

    m_band = Raster();
    m_bandTop = m_bandBottom = 0;
    if (!m_text.isEmpty()) {
        // The text lies on a layer of its own, so it can be drawn before any row comes.
        const QSize block = measureWatermarkText(m_text, m_font.font);
        const QPoint at = watermarkTextPlacement(m_settings, imageSize, block);
        std::tie(m_bandTop, m_bandBottom) =
            textBandRows(at, block, m_settings.textRotation, m_font.font, format.height);
        m_band = Raster(format.width, m_bandBottom - m_bandTop, true);
        drawWatermarkText(m_band, m_text, m_font, at - QPoint(0, m_bandTop), m_settings.textRotation);
    }
    m_imageY = 0;
    m_canvasY = 0;
    m_out.resize(size_t(m_width) * 4);
    next().start({m_width, m_height, false, PixelLayout::Rgb});
}

// Builds one canvas row from the bottom layer up, so the order of the blends decides what covers
// what. A null imageRow means a canvas row above or below the image: it gets the background and
// perhaps the picture, but no text.
void WatermarkPictureStage::emitRow(const uint8_t *imageRow, int imageY)
{
    const uint8_t background[4] = {uint8_t(m_background.red()), uint8_t(m_background.green()),
                                   uint8_t(m_background.blue()), 255};
    for (size_t i = 0; i < m_out.size(); i += 4)
        std::memcpy(m_out.data() + i, background, 4);
    uint8_t *image = m_out.data() + size_t(m_imageLeft) * 4;
    if (imageRow)
        blendLayerRow(image, imageRow, m_in.width, m_in.hasAlpha, 255);
    const int pictureY = m_canvasY - m_pictureTop;
    if (pictureY >= 0 && pictureY < m_picture.height)
        blendLayerRow(m_out.data() + size_t(m_pictureLeft) * 4, m_picture.row(pictureY), m_picture.width,
                      m_picture.hasAlpha, m_opacity);
    if (imageRow && imageY >= m_bandTop && imageY < m_bandBottom)
        blendLayerRow(image, m_band.row(imageY - m_bandTop), m_band.width, true, 255);
    next().row(m_out.data());
    ++m_canvasY;
}

void WatermarkPictureStage::emitRowsWithoutImageUpTo(int canvasRow)
{
    while (m_canvasY < canvasRow)
        emitRow(nullptr, -1);
}

void WatermarkPictureStage::row(uint8_t *rgba)
{
    if (m_passThrough) {
        next().row(rgba);
        return;
    }
    if (m_failure)
        return;
    // Adds rows only ahead of the first image row: with m_imageTop = 10, ten rows go out, and from
    // then on both counters advance together.
    emitRowsWithoutImageUpTo(m_imageTop + m_imageY);
    emitRow(rgba, m_imageY++);
}

void WatermarkPictureStage::finish()
{
    if (m_failure)
        std::rethrow_exception(std::exchange(m_failure, nullptr));
    if (!m_passThrough)
        emitRowsWithoutImageUpTo(m_height);
    next().finish();
}
