/*
 * Keeps a stack of layers over a picture and can merge them down into one. The layer vector has at
 * least one element from construction on, because clear and flatten both leave exactly one, so the
 * header's image() can index element 0 unchecked.
 */
#include "engine/WorkingView.h"

#include "engine/LayerBlend.h"
#include "engine/base/ImageLimits.h"

#include <algorithm>

WorkingView::WorkingView() : m_layers(1) {}

void WorkingView::setCurrentLayer(int i)
{
    if (i >= 0 && i < layerCount())
        m_current = i;
}

Layer &WorkingView::addLayer()
{
    // Growing the vector may move the layers, so references taken earlier from image() or layer()
    // must not be used after this.
    m_layers.emplace_back();
    m_current = layerCount() - 1;
    return m_layers.back();
}

void WorkingView::flatten()
{
    // The canvas covers the union of all layer rectangles (layer 0 at 0,0).
    int left = 0, top = 0, right = image().width, bottom = image().height;
    // For a 100x80 picture and a 30x90 layer at (-10, 5), left becomes -10 and bottom 95, giving a
    // 110x95 canvas.
    for (const Layer &l : m_layers) {
        if (&l == &m_layers[0])
            continue;
        left = std::min(left, l.x);
        top = std::min(top, l.y);
        right = std::max(right, l.x + l.image.width);
        bottom = std::max(bottom, l.y + l.image.height);
    }
    // Far-off layers (a picture with wide margins) make a large canvas.
    requireRasterSize(qint64(right) - left, qint64(bottom) - top,
                      QStringLiteral("The merged watermark image"));
    Raster canvas(right - left, bottom - top, false);
    canvas.fill(uint8_t(m_background.red()), uint8_t(m_background.green()), uint8_t(m_background.blue()));

    for (size_t i = 0; i < m_layers.size(); ++i) {
        // Layer 0 is drawn at the origin and fully opaque, whatever its own x, y and opacity say.
        const Layer &l = m_layers[i];
        const int ox = (i == 0 ? 0 : l.x) - left;
        const int oy = (i == 0 ? 0 : l.y) - top;
        const int opacity = i == 0 ? 255 : std::clamp(l.opacity, 0, 255);
        for (int y = 0; y < l.image.height; ++y)
            blendLayerRow(canvas.at(ox, oy + y), l.image.row(y), l.image.width, l.image.hasAlpha, opacity);
    }
    canvas.layout = PixelLayout::Rgb;
    m_layers.resize(1);
    m_layers[0] = Layer{std::move(canvas), 0, 0, 255};
    m_current = 0;
}

void WorkingView::clear()
{
    m_layers.assign(1, Layer{});
    m_current = 0;
    m_params = ImageParams();
    m_tokens.clear();
    m_notes.clear();
}
