#pragma once

#include "engine/ImageParams.h"
#include "engine/Raster.h"
#include "engine/TextTokens.h"

#include <QColor>
#include <QStringList>

#include <vector>

struct Layer {
    Raster image;
    int x = 0;  // position of the layer's top left corner over layer 0
    int y = 0;
    int opacity = 255;  // 0 transparent .. 255 opaque
};

// The image being processed: layer 0 is the picture, further layers lie over
// it. Used by one thread at a time.
class WorkingView {
public:
    WorkingView();

    Raster &image() { return m_layers[0].image; }
    const Raster &image() const { return m_layers[0].image; }
    ImageParams &params() { return m_params; }
    const ImageParams &params() const { return m_params; }

    int layerCount() const { return int(m_layers.size()); }
    Layer &layer(int i) { return m_layers.at(size_t(i)); }
    const Layer &layer(int i) const { return m_layers.at(size_t(i)); }
    int currentLayer() const { return m_current; }
    void setCurrentLayer(int i);
    Layer &current() { return m_layers.at(size_t(m_current)); }

    // What {date}, {camera}, ... in a watermark text stand for: the source's
    // values, taken before any step.
    const TextTokens &textTokens() const { return m_tokens; }
    void setTextTokens(TextTokens tokens) { m_tokens = std::move(tokens); }

    QColor background() const { return m_background; }
    void setBackground(const QColor &c) { m_background = c; }

    // A new empty layer on top, which becomes current.
    Layer &addLayer();
    // Merges every layer into layer 0 over the background colour; afterwards
    // layer 0 has no transparency left and is the only layer.
    void flatten();
    // Only layer 0 left, emptied; parameters and notes reset.
    void clear();

    // What a step wants the log to say about this image beyond its outcome
    // (a watermark picture that is missing, say); one detail line each.
    QStringList &notes() { return m_notes; }
    const QStringList &notes() const { return m_notes; }

private:
    std::vector<Layer> m_layers;
    int m_current = 0;
    QColor m_background = Qt::white;
    ImageParams m_params;
    TextTokens m_tokens;
    QStringList m_notes;
};
