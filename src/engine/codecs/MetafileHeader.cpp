/*
 * Recognises WMF and EMF data by its first bytes and works out the picture size in pixels without
 * drawing. The size functions check the length, read fields at fixed offsets and pass them to
 * toPixels, which returns nothing when no usable size results. The last two functions write and
 * read the text line that carries a size ahead of the data.
 */
#include "engine/codecs/MetafileHeader.h"

#include "engine/ImageError.h"
#include "engine/codecs/ByteReader.h"

#include <QList>

#include <cmath>
#include <cstdlib>

namespace {

constexpr uint32_t kPlaceableKey = 0x9AC6CDD7;
constexpr uint32_t kEmrHeader = 1;
constexpr int kEmfHeaderMin = 88;  // up to and including szlMillimeters

int16_t i16(const QByteArray &d, int at)
{
    return int16_t(peekU16le(d, at));
}
int32_t i32(const QByteArray &d, int at)
{
    return int32_t(peekU32le(d, at));
}

// Truncates like libwmf's own display size, so probe and render agree.
std::optional<QSize> toPixels(double width, double height, double unitsPerInch)
{
    // Phrased as a negation so that NaN is refused along with zero and negative values.
    if (!(unitsPerInch > 0))
        return std::nullopt;
    // At 96 dpi, 1000 units at 1440 per inch come to 66.67 and are cut to 66.
    const double w = std::floor(width * kMetafileDpi / unitsPerInch);
    const double h = std::floor(height * kMetafileDpi / unitsPerInch);
    // Beyond int range the size check refuses the picture; keep it representable.
    if (!(w >= 1) || !(h >= 1) || w > 1e9 || h > 1e9)
        return std::nullopt;
    return QSize(int(w), int(h));
}

}  // namespace

bool isPlaceableWmf(const QByteArray &head)
{
    return head.size() >= 22 && peekU32le(head, 0) == kPlaceableKey;
}

bool looksLikeWmf(const QByteArray &head)
{
    if (isPlaceableWmf(head))
        return true;
    // Standard header: memory (1) or disk (2) metafile, 9-word header,
    // Windows 2.x or 3.x version.
    if (head.size() < 18)
        return false;
    const uint16_t type = peekU16le(head, 0), headerWords = peekU16le(head, 2), version = peekU16le(head, 4);
    return (type == 1 || type == 2) && headerWords == 9 && (version == 0x0100 || version == 0x0300);
}

bool looksLikeEmf(const QByteArray &head)
{
    // The signature occupies bytes 40 to 43, hence the minimum of 44.
    return head.size() >= 44 && peekU32le(head, 0) == kEmrHeader && head.mid(40, 4) == " EMF";
}

std::optional<QSize> placeableWmfSize(const QByteArray &head)
{
    if (!isPlaceableWmf(head))
        return std::nullopt;
    // The absolute value accepts boxes with swapped corners: left 1440 and right 0 still give a
    // width of 1440.
    const int width = std::abs(int(i16(head, 10)) - int(i16(head, 6)));
    const int height = std::abs(int(i16(head, 12)) - int(i16(head, 8)));
    return toPixels(width, height, peekU16le(head, 14));
}

std::optional<QSize> emfSize(const QByteArray &head)
{
    if (!looksLikeEmf(head) || head.size() < kEmfHeaderMin)
        return std::nullopt;
    // Frame: inclusive rectangle in 0.01 mm.
    const double frameW = double(i32(head, 32)) - i32(head, 24);
    const double frameH = double(i32(head, 36)) - i32(head, 28);
    // An inch is 2540 hundredths of a millimetre, so at 96 dpi a frame 5080 wide gives 192 pixels.
    // The bounds below serve only when a frame side is not positive.
    if (frameW > 0 && frameH > 0)
        return toPixels(frameW, frameH, 2540.0);
    // Bounds: inclusive rectangle in reference-device pixels.
    const double boundsW = double(i32(head, 16)) - i32(head, 8) + 1;
    const double boundsH = double(i32(head, 20)) - i32(head, 12) + 1;
    // Together these give the device resolution: 1920 pixels over 508 mm is about 96 per inch.
    const double devicePx = i32(head, 72), deviceMm = i32(head, 80);
    if (boundsW > 0 && boundsH > 0 && devicePx > 0 && deviceMm > 0)
        return toPixels(boundsW, boundsH, devicePx / deviceMm * 25.4);
    return std::nullopt;
}

QByteArray withSize(QSize size, const QByteArray &data)
{
    return QByteArray::number(size.width()) + ' ' + QByteArray::number(size.height()) + '\n' + data;
}

QSize takeSize(QByteArray &bytes, const QString &what)
{
    const qsizetype eol = bytes.indexOf('\n');
    // Without a newline this splits empty text into a single part, which ends in the throw below.
    // From "640 480\n<svg" the size is 640 x 480 and "<svg" remains.
    const QList<QByteArray> parts = bytes.left(eol < 0 ? 0 : eol).split(' ');
    bool okW = false, okH = false;
    const QSize size = parts.size() == 2 ? QSize(parts[0].toInt(&okW), parts[1].toInt(&okH)) : QSize();
    if (!okW || !okH)
        throw ImageError(QStringLiteral("%1: the converter gave no size").arg(what));
    bytes.remove(0, eol + 1);
    return size;
}
