#pragma once

#include "engine/Raster.h"

#include <QAbstractScrollArea>
#include <QImage>
#include <QString>

// Shows one image on white: at its natural size with scroll bars, or scaled
// down to fit when the fit flag is on. The wheel zooms about the pointer;
// scaled pictures use Hermite resampling. A click emits clicked().
class ZoomImageView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit ZoomImageView(QWidget *parent = nullptr);

    void setImage(const Raster &image);
    void clearImage();
    // A message shown instead of a picture (a file that cannot be shown).
    void setMessage(const QString &text);
    QSize imageSize() const { return QSize(m_image.width, m_image.height); }

    bool fit() const { return m_fit; }
    void setFit(bool fit);
    // The scale the picture is drawn at (1 = natural size).
    double zoom() const;
    void zoomBy(double factor, QPointF anchor);

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    double fitZoom() const;
    void updateScaled();
    void updateScrollBars();

    Raster m_image;
    QImage m_scaled;  // the picture at the current zoom
    QString m_message;
    bool m_fit = false;
    double m_zoom = 1.0;  // used when not fitting
    bool m_pressed = false;
};
