#include "engine/stream/RowStages.h"

#include "engine/Watermark.h"
#include "engine/base/ImageLimits.h"

#include <QFontMetrics>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstring>

void PointStage::start(const RowFormat &format)
{
    m_width = format.width;
    RowFormat out = format;
    out.layout = PixelLayout::Rgb;
    next().start(out);
}

void PointStage::row(uint8_t *rgba)
{
    m_map(reinterpret_cast<uint32_t *>(rgba), size_t(m_width));
    next().row(rgba);
}

void ContrastStage::start(const RowFormat &format)
{
    m_width = format.width;
    RowFormat out = format;
    out.layout = PixelLayout::Rgb;
    next().start(out);
}

void ContrastStage::row(uint8_t *rgba)
{
    m_map(reinterpret_cast<uint32_t *>(rgba), size_t(m_width));
    next().row(rgba);
}

void FlipHorizontalStage::start(const RowFormat &format)
{
    m_width = format.width;
    next().start(format);
}

void FlipHorizontalStage::row(uint8_t *rgba)
{
    auto *px = reinterpret_cast<uint32_t *>(rgba);  // one RGBA pixel per word
    std::reverse(px, px + m_width);
    next().row(rgba);
}

void CropStage::start(const RowFormat &format)
{
    m_passThrough = m_x2 < m_x1 || m_y2 < m_y1 ||
                    (m_x1 == 0 && m_y1 == 0 && m_x2 == format.width - 1 && m_y2 == format.height - 1);
    if (m_passThrough) {
        next().start(format);
        return;
    }
    const qint64 w = qint64(m_x2) - m_x1 + 1;
    const qint64 h = qint64(m_y2) - m_y1 + 1;
    requireRasterSize(w, h);
    m_inWidth = format.width;
    m_width = int(w);
    m_height = int(h);
    m_left = std::max(m_x1, 0);
    m_right = int(std::min<qint64>(m_x2, format.width - 1));
    const int top = std::max(m_y1, 0);
    const int bottom = int(std::min<qint64>(m_y2, format.height - 1));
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
    const qint64 outputRow = qint64(m_sourceRow++) - m_y1;
    if (outputRow < 0 || outputRow >= m_height)
        return;
    emitEmptyRowsUpTo(int(outputRow));
    std::fill(m_out.begin(), m_out.end(), uint8_t(0));
    if (m_left <= m_right)
        std::memcpy(m_out.data() + (qint64(m_left) - m_x1) * 4, rgba + size_t(m_left) * 4,
                    size_t(m_right - m_left + 1) * 4);
    next().row(m_out.data());
    ++m_emitted;
}

void CropStage::finish()
{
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

WatermarkTextStage::WatermarkTextStage(QString text, WatermarkFont font, const TWatermark &settings)
    : m_text(std::move(text)), m_font(std::move(font)), m_position(settings.TextPosition),
      m_marginX(settings.TextX), m_marginY(settings.TextY), m_degrees(settings.TextRotate)
{
}

void WatermarkTextStage::start(const RowFormat &format)
{
    const QSize block = measureWatermarkText(m_text, m_font.font);
    m_at =
        watermarkPlacement(m_position, QSize(format.width, format.height), block, m_marginX, m_marginY, true)
            .value_or(QPoint(int16_t(m_marginX), int16_t(m_marginY)));
    // The rows the block covers once turned, with room for glyphs that
    // reach beyond the font's box.
    QTransform turn;
    turn.translate(m_at.x(), m_at.y());
    turn.rotate(-double(m_degrees));
    const QRectF covered = turn.mapRect(QRectF(0, 0, block.width(), block.height()));
    const qint64 margin = 2 * qint64(QFontMetrics(m_font.font).height()) + 8;
    m_bandTop = int(std::clamp<qint64>(qint64(std::floor(covered.top())) - margin, 0, format.height));
    m_bandBottom =
        int(std::clamp<qint64>(qint64(std::ceil(covered.bottom())) + margin, m_bandTop, format.height));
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
    if (y + 1 < m_bandBottom)
        return;
    drawWatermarkText(m_band, m_text, m_font, m_at - QPoint(0, m_bandTop), m_degrees);
    for (int i = 0; i < m_band.height; ++i)
        next().row(m_band.row(i));
}

void WatermarkTextStage::finish()
{
    next().finish();
}
