/*
 * Places a picture and a text over an image and merges them into it. applyWatermark is the whole
 * step: it adds the picture as a layer, draws the text above it or straight onto the image, and
 * flattens if there is more than one layer. The smaller functions give the same rectangles, sizes
 * and layers without running the step. Picture and text share the nine-position arithmetic, but
 * the picture's runs in int and the text's in wrapping 16-bit.
 */
#include "engine/Watermark.h"

#include "engine/ImageError.h"
#include "engine/ImageIO.h"
#include "engine/base/ImageLimits.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <climits>

namespace {
// Windows line ends are replaced first; otherwise each would count as two breaks. Empty text still
// gives one empty line, so it measures one line high.
QStringList textLines(const QString &text)
{
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t.split(QLatin1Char('\n'));
}

// With a reference width of 1000, a size of 200 and a margin of 10, centreX is 500 - 110 = 390 and
// right is 1000 - 210 = 790. In the 16-bit variant a width of 40000 becomes -25536, so right comes
// out as -25746.
template <typename Int> std::optional<QPoint> place(int position, QSize ref, QSize size, Int mx, Int my)
{
    const Int rw = Int(ref.width()), rh = Int(ref.height()), w = Int(size.width()), h = Int(size.height());
    // Each partial result is kept in Int, which wraps the 16-bit variant.
    const auto half = [](Int v) { return Int(v / 2); };
    const Int left = mx;
    const Int centreX = Int(half(rw) - Int(half(w) + mx));
    const Int right = Int(rw - Int(w + mx));
    const Int top = my;
    const Int middleY = Int(half(rh) - Int(half(h) + my));
    const Int bottom = Int(rh - Int(h + my));
    switch (position) {
    case 0:
        return QPoint(left, top);
    case 1:
        return QPoint(centreX, top);
    case 2:
        return QPoint(right, top);
    case 3:
        return QPoint(left, middleY);
    case 4:
        return QPoint(centreX, middleY);
    case 5:
        return QPoint(right, middleY);
    case 6:
        return QPoint(left, bottom);
    case 7:
        return QPoint(centreX, bottom);
    case 8:
        return QPoint(right, bottom);
    default:
        return std::nullopt;
    }
}
}  // namespace

Raster loadWatermarkPicture(const QString &path)
{
    // Every error names the picture: the image in hand is not what failed.
    const QString what = QStringLiteral("The watermark picture %1").arg(path);
    try {
        // Its size is checked before a pixel is decoded.
        if (const auto params = readImageParameters(path))
            requireRasterSize(params->width, params->height, what);
        return loadImage(path).raster;
    } catch (const ImageError &e) {
        // A message that already holds the path passes unchanged, so the user does not read it
        // twice; others get the picture's name in front.
        if (e.message().contains(path))
            throw;
        throw ImageError(what + QStringLiteral(": ") + e.message());
    }
}

std::optional<QPoint> watermarkPlacement(int position, QSize reference, QSize size, int marginX, int marginY,
                                         bool sixteenBit)
{
    // Both variants narrow the margins, so a margin of 40000 acts as -25536 even where the rest is
    // done in int.
    const auto mx = int16_t(marginX), my = int16_t(marginY);
    if (sixteenBit)
        return place<int16_t>(position, reference, size, mx, my);
    return place<int>(position, reference, size, mx, my);
}

QSize measureWatermarkText(const QString &text, const QFont &font)
{
    const QFontMetrics metrics(font);
    const QStringList lines = textLines(text);
    int width = 0;
    for (const QString &line : lines)
        width = std::max(width, metrics.horizontalAdvance(line));
    // Uses the same line step as drawWatermarkText, metrics.height() per line. Change both
    // together, or the placed block and the drawn one differ in height.
    return {width, int(lines.size()) * metrics.height()};
}

void drawWatermarkText(Raster &target, const QString &text, const WatermarkFont &font, QPoint at, int degrees)
{
    if (target.isEmpty())
        return;
    // The painter works on the raster's own pixels through this wrapper; nothing is copied back
    // afterwards.
    QImage canvas = target.wrapAsQImage();
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setRenderHint(QPainter::Antialiasing, true);
    QFont f = font.font;
    f.setStyleStrategy(QFont::PreferAntialias);
    painter.setFont(f);
    painter.setPen(font.color);
    // The shift comes before the turn, which makes `at` the pivot. In the other order the block
    // would swing around the canvas origin.
    painter.translate(at);
    painter.rotate(-double(degrees));  // Qt turns clockwise on a y-down canvas
    const QFontMetrics metrics(f);
    const QStringList lines = textLines(text);
    // drawText takes the baseline, not the top, hence the ascent. With a height of 20 and an
    // ascent of 16 the baselines lie at 16, 36 and 56.
    for (int i = 0; i < lines.size(); ++i)
        painter.drawText(QPoint(0, i * metrics.height() + metrics.ascent()), lines[i]);
}

// A folder at that path does not count as a picture.
bool watermarkPictureExists(const WatermarkSettings &s)
{
    return !s.imagePath.isEmpty() && QFileInfo(s.imagePath).isFile();
}

QString missingWatermarkPictureNote(const WatermarkSettings &s)
{
    return QCoreApplication::translate("Watermark", "Watermark picture not found: %1").arg(s.imagePath);
}

QRect watermarkPictureRect(const WatermarkSettings &s, QSize imageSize, QSize pictureSize)
{
    const auto at = watermarkPlacement(s.imagePosition, imageSize, pictureSize, s.imageX, s.imageY, false);
    return {at.value_or(QPoint(0, 0)), pictureSize};
}

QSize watermarkedSize(const WatermarkSettings &s, QSize imageSize, QSize pictureSize)
{
    if (!pictureSize.isValid() || imageSize.isEmpty())
        return imageSize;
    const QRect picture = watermarkPictureRect(s, imageSize, pictureSize);
    // The canvas is the union of both rectangles. A 300x100 picture at (-50, 750) on a 1000x800
    // image spans -50 to 1000 and 0 to 850, giving 1050x850. The sums are 64-bit so a far-off
    // picture cannot overflow them, and the result is capped at INT_MAX.
    const qint64 left = std::min(0, picture.x()), top = std::min(0, picture.y());
    const qint64 right = std::max<qint64>(imageSize.width(), qint64(picture.x()) + pictureSize.width());
    const qint64 bottom = std::max<qint64>(imageSize.height(), qint64(picture.y()) + pictureSize.height());
    return {int(std::min<qint64>(right - left, INT_MAX)), int(std::min<qint64>(bottom - top, INT_MAX))};
}

QString watermarkText(const WatermarkSettings &s, const TextTokens &tokens, const QString &fileNameText)
{
    // The values are not made fit for file names here, so an exposure keeps its slash as "1/250".
    return s.textIsFileName ? fileNameText : expandTextTokens(s.text, tokens, false);
}

Layer watermarkPictureLayer(Raster picture, const WatermarkSettings &s, QSize imageSize)
{
    Layer layer;
    // Taken before the picture is moved into the layer, because its width and height are read
    // here.
    const QRect rect = watermarkPictureRect(s, imageSize, QSize(picture.width, picture.height));
    layer.image = std::move(picture);
    layer.opacity = std::clamp(s.imageOpacity, 0, 255);
    layer.x = rect.x();
    layer.y = rect.y();
    return layer;
}

QPoint watermarkTextPlacement(const WatermarkSettings &s, QSize imageSize, QSize blockSize)
{
    return watermarkPlacement(s.textPosition, imageSize, blockSize, s.textX, s.textY, true)
        .value_or(QPoint(int16_t(s.textX), int16_t(s.textY)));
}

void applyWatermark(WorkingView &view, const WatermarkSettings &s, const WatermarkFont &font,
                    const QString &outputName, const QColor &background, const PictureLoader &loader)
{
    if (view.image().isEmpty())
        return;
    // Fixed before any layer is added, so picture and text are both placed against the image
    // alone.
    const QSize imageSize(view.image().width, view.image().height);

    // A missing file only leaves a note, and the text is still drawn.
    if (!s.imagePath.isEmpty() && !watermarkPictureExists(s))
        view.notes().append(missingWatermarkPictureNote(s));
    if (watermarkPictureExists(s)) {
        // Loading comes before addLayer, so a loader that throws leaves no unfilled layer in the
        // view.
        Raster picture = loader ? loader(s.imagePath) : loadWatermarkPicture(s.imagePath);
        view.addLayer() = watermarkPictureLayer(std::move(picture), s, imageSize);
    }

    // The settings' text is drawn as it stands; braces appear literally unless they were filled in
    // before the call.
    const QString text = s.textIsFileName ? outputName : s.text;
    if (!text.isEmpty()) {
        const QPoint at = watermarkTextPlacement(s, imageSize, measureWatermarkText(text, font.font));
        if (view.layerCount() > 1) {
            // Above the picture, over the image's rectangle only.
            Layer &textLayer = view.addLayer();
            // As large as the image, so the text is cut at the image's edges even where the
            // picture reaches beyond them.
            textLayer.image = Raster(imageSize.width(), imageSize.height(), true);
            drawWatermarkText(textLayer.image, text, font, at, s.textRotation);
        } else {
            // Must come before drawing, so that the pixels can take the pen's colour.
            view.image().promoteToRgb();
            drawWatermarkText(view.image(), text, font, at, s.textRotation);
        }
    }

    // Text alone adds no layer, so in a single-layer view the background is left unset and nothing
    // is flattened.
    if (view.layerCount() > 1) {
        view.setBackground(background);
        view.flatten();
    }
}
