/*
 * Keeps a source picture and a copy of it scaled to the current zoom, and paints one of the two.
 * Changes of image, fit flag or zoom go through updateScaled(), which rebuilds the copy, then sets
 * the scroll ranges and asks for a repaint. A message and a picture exclude each other: setting
 * one drops the other. The scroll bars hold the only record of the scroll position, and
 * paintEvent() reads it from them.
 */
#include "ui/ZoomImageView.h"

#include "engine/resample/Resampler.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {
constexpr double kMinZoom = 1.0 / 64;
constexpr double kMaxZoom = 32.0;
constexpr int kHermite = 4;
// Above this many pixels the scaled picture is drawn by the painter rather
// than resampled in full.
constexpr qint64 kMaxResampledPixels = qint64(40) * 1000 * 1000;
}  // namespace

ZoomImageView::ZoomImageView(QWidget *parent) : QAbstractScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    viewport()->setAutoFillBackground(true);
    QPalette pal = viewport()->palette();
    pal.setColor(QPalette::Window, Qt::white);
    viewport()->setPalette(pal);
    setFocusPolicy(Qt::StrongFocus);
}

void ZoomImageView::setImage(const Raster &image)
{
    m_image = image;
    m_message.clear();
    // The fit flag survives a new image, while a zoom set by the wheel does not.
    m_zoom = 1.0;
    updateScaled();
}

void ZoomImageView::clearImage()
{
    m_image = Raster();
    m_scaled = QImage();
    m_message.clear();
    updateScrollBars();
    viewport()->update();
}

void ZoomImageView::setMessage(const QString &text)
{
    m_image = Raster();
    m_scaled = QImage();
    m_message = text;
    updateScrollBars();
    viewport()->update();
}

void ZoomImageView::setFit(bool fit)
{
    if (fit == m_fit)
        return;
    m_fit = fit;
    m_zoom = 1.0;
    updateScaled();
}

double ZoomImageView::fitZoom() const
{
    if (m_image.isEmpty())
        return 1.0;
    const QSize area = viewport()->size();
    // The leading 1.0 keeps small pictures from being enlarged. A 2000 x 1000 picture in an 800 x
    // 600 view gives min(1, 0.4, 0.6) = 0.4.
    return std::min({1.0, double(area.width()) / m_image.width, double(area.height()) / m_image.height});
}

double ZoomImageView::zoom() const
{
    return m_fit ? fitZoom() : m_zoom;
}

void ZoomImageView::zoomBy(double factor, QPointF anchor)
{
    if (m_image.isEmpty())
        return;
    // The image point under the anchor stays under it.
    const double old = zoom();
    const QPointF offset(horizontalScrollBar()->value(), verticalScrollBar()->value());
    const QPointF imagePoint = (anchor + offset) / old;
    // Zooming leaves fit mode, but starts from the fitted scale read above, so the picture does
    // not jump.
    m_fit = false;
    m_zoom = std::clamp(old * factor, kMinZoom, kMaxZoom);
    // The scroll ranges must fit the new zoom before the values are set, or setValue() would clamp
    // them to the old range. With zoom 1, offset 100, anchor 50 and factor 1.25, the image point
    // is 150 and the new offset 187.5 - 50 = 137.5, rounded to 138.
    updateScaled();
    const QPointF newOffset = imagePoint * m_zoom - anchor;
    horizontalScrollBar()->setValue(int(std::lround(newOffset.x())));
    verticalScrollBar()->setValue(int(std::lround(newOffset.y())));
}

void ZoomImageView::updateScaled()
{
    m_scaled = QImage();
    if (!m_image.isEmpty()) {
        const double z = zoom();
        // A thin picture could round to 0 pixels: 20 wide at 1/64 is 0.31.
        const int w = std::max(1, int(std::lround(m_image.width * z)));
        const int h = std::max(1, int(std::lround(m_image.height * z)));
        if (w == m_image.width && h == m_image.height)
            m_scaled = m_image.toQImage();
        else if (qint64(w) * h <= kMaxResampledPixels)
            m_scaled = resample(m_image, w, h, kHermite).toQImage();
    }
    updateScrollBars();
    viewport()->update();
}

void ZoomImageView::updateScrollBars()
{
    const double z = zoom();
    const QSize content =
        m_image.isEmpty() ? QSize()
                          : QSize(int(std::lround(m_image.width * z)), int(std::lround(m_image.height * z)));
    const QSize area = viewport()->size();
    horizontalScrollBar()->setRange(0, std::max(0, content.width() - area.width()));
    verticalScrollBar()->setRange(0, std::max(0, content.height() - area.height()));
    horizontalScrollBar()->setPageStep(area.width());
    verticalScrollBar()->setPageStep(area.height());
}

void ZoomImageView::paintEvent(QPaintEvent *)
{
    QPainter p(viewport());
    if (!m_message.isEmpty()) {
        p.drawText(viewport()->rect().adjusted(12, 12, -12, -12), Qt::AlignCenter | Qt::TextWordWrap,
                   m_message);
        return;
    }
    if (m_image.isEmpty())
        return;
    const double z = zoom();
    const QSize content(int(std::lround(m_image.width * z)), int(std::lround(m_image.height * z)));
    const QSize area = viewport()->size();
    // Centred when smaller than the view, scrolled otherwise.
    const int x = content.width() < area.width() ? (area.width() - content.width()) / 2
                                                 : -horizontalScrollBar()->value();
    const int y = content.height() < area.height() ? (area.height() - content.height()) / 2
                                                   : -verticalScrollBar()->value();
    if (!m_scaled.isNull()) {
        p.drawImage(QPoint(x, y), m_scaled);
    } else {
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(QRect(QPoint(x, y), content), m_image.toQImage());
    }
}

void ZoomImageView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    if (m_fit)
        updateScaled();
    else
        updateScrollBars();
}

void ZoomImageView::wheelEvent(QWheelEvent *event)
{
    // One wheel notch reports 120, so 240 gives two steps and a factor of 1.5625; less than 120
    // divides to 0 and leaves the zoom alone.
    const int steps = event->angleDelta().y() / 120;
    if (steps != 0)
        zoomBy(std::pow(1.25, steps), event->position());
    event->accept();
}

void ZoomImageView::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton;
}

void ZoomImageView::mouseReleaseEvent(QMouseEvent *event)
{
    // A click needs the left button pressed and released inside the viewport. Pressing another
    // button in between clears m_pressed and cancels it.
    if (m_pressed && event->button() == Qt::LeftButton &&
        viewport()->rect().contains(event->position().toPoint()))
        emit clicked();
    m_pressed = false;
}

void ZoomImageView::scrollContentsBy(int, int)
{
    // Repainting is enough, since paintEvent() takes the offset from the scroll bars.
    viewport()->update();
}
