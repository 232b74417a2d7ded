/*
 * Parses the SVG, paints it onto a transparent canvas and converts that to an RGBA raster, whose
 * pixels are then walked once to settle hidden colours and the alpha flag.
 */
#include "engine/codecs/SvgRaster.h"

#include "engine/ImageError.h"
#include "engine/codecs/Codec.h"

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

Raster renderSvg(const QByteArray &svg, QSize size, const QString &what)
{
    checkImageSize(size.width(), size.height(), what);
    QSvgRenderer renderer(svg);
    if (!renderer.isValid())
        throw ImageError(QStringLiteral("%1: the converted picture cannot be drawn").arg(what));
    QImage canvas(size, QImage::Format_ARGB32_Premultiplied);
    if (canvas.isNull())
        throw ImageError(QStringLiteral("%1: not enough memory for %2x%3 pixels")
                             .arg(what)
                             .arg(size.width())
                             .arg(size.height()));
    canvas.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the canvas is converted, so its drawing is
        // finished by then.
        QPainter painter(&canvas);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform |
                               QPainter::TextAntialiasing);
        renderer.render(&painter, QRectF(0, 0, size.width(), size.height()));
    }
    Raster raster = Raster::fromQImage(canvas);
    bool anyTransparent = false;
    for (size_t i = 0; i < raster.pixels.size(); i += 4) {
        uint8_t *px = raster.pixels.data() + i;
        if (px[3] == 0)
            px[0] = px[1] = px[2] = 255;
        // The flag follows the painted result: one pixel with alpha below 255 sets it, and a fully
        // covered canvas gives an opaque raster.
        anyTransparent = anyTransparent || px[3] != 255;
    }
    raster.hasAlpha = anyTransparent;
    return raster;
}
