/*
 * Turns WMF and EMF files into rasters by way of SVG. Decoding checks the signature, takes the
 * size from the header where there is one, gets the SVG through runIsolated and draws it with
 * renderSvg. The data sent for conversion and the reply both start with a text line holding the
 * size, so withSize and takeSize must stay in step. The two codec classes add file reading and
 * turn an ImageError during a probe into an empty result.
 */
#include "engine/codecs/MetafileCodec.h"

#include "engine/base/FileBytes.h"
#include "engine/codecs/ByteReader.h"
#include "engine/codecs/Codec.h"
#include "engine/codecs/DecoderJobs.h"
#include "engine/codecs/IsolatedCall.h"
#include "engine/codecs/MetafileHeader.h"
#include "engine/codecs/SvgRaster.h"

namespace {

// A hostile file may send a library into a very long loop or swell it;
// past its time (growing with the file) or memory the conversion is
// stopped and the file reported as damaged.
constexpr int kConversionMaxSeconds = 20;

IsolationLimits conversionLimits(const QByteArray &data)
{
    return {isolationSecondsFor(data.size(), kConversionMaxSeconds), kIsolatedMemoryBytes};
}
constexpr qint64 kMaxMetafileBytes = qint64(256) << 20;
// Must not drop below the 22 bytes isPlaceableWmf asks for: a shorter head would never pass as
// placeable, and each probe would read the whole file.
constexpr int kPlaceableHeaderBytes = 22;
constexpr int kEmfHeaderBytes = 88;

ImageParams paramsOf(const QString &format, QSize size)
{
    ImageParams p;
    p.format = format;
    p.width = size.width();
    p.height = size.height();
    p.bitsPerPixel = 32;
    p.dpiX = p.dpiY = kMetafileDpi;
    return p;
}

// Size of a WMF without placeable header, from libwmf's scan of the records.
QSize scannedWmfSize(const QByteArray &data)
{
    QByteArray reply = runIsolated({kWmfSizeJob, data}, QStringLiteral("WMF"), conversionLimits(data));
    return takeSize(reply, QStringLiteral("WMF"));
}

class WmfCodec : public Codec {
public:
    QString name() const override { return QStringLiteral("WMF"); }
    bool sniff(const QByteArray &head) const override { return looksLikeWmf(head); }
    std::optional<ImageParams> probe(const QString &path) const override
    {
        try {
            const QByteArray head = readFileHead(path, kPlaceableHeaderBytes);
            return probeWmf(isPlaceableWmf(head) ? head : readWholeFile(path, kMaxMetafileBytes));
        } catch (const ImageError &) {
            return std::nullopt;
        }
    }
    LoadedImage load(const QString &path) const override
    {
        return decodeWmf(readWholeFile(path, kMaxMetafileBytes));
    }
};

class EmfCodec : public Codec {
public:
    QString name() const override { return QStringLiteral("EMF"); }
    bool sniff(const QByteArray &head) const override { return looksLikeEmf(head); }
    std::optional<ImageParams> probe(const QString &path) const override
    {
        try {
            // These 88 bytes cover the fields emfSize reads, so an EMF probe never needs the rest
            // of the file.
            return probeEmf(readFileHead(path, kEmfHeaderBytes));
        } catch (const ImageError &) {
            return std::nullopt;
        }
    }
    LoadedImage load(const QString &path) const override
    {
        return decodeEmf(readWholeFile(path, kMaxMetafileBytes));
    }
};

}  // namespace

ImageParams probeWmf(const QByteArray &data)
{
    if (!looksLikeWmf(data))
        throw ImageError(QStringLiteral("WMF: not a Windows metafile"));
    if (isPlaceableWmf(data)) {
        const auto size = placeableWmfSize(data);
        if (!size)
            throw ImageError(QStringLiteral("WMF: the placeable header gives no size"));
        return paramsOf(QStringLiteral("WMF"), *size);
    }
    // Unlike the placeable branch, this costs an isolated run over all the data, and may throw
    // when that fails.
    return paramsOf(QStringLiteral("WMF"), scannedWmfSize(data));
}

ImageParams probeEmf(const QByteArray &head)
{
    if (!looksLikeEmf(head))
        throw ImageError(QStringLiteral("EMF: not an enhanced metafile"));
    const auto size = emfSize(head);
    if (!size)
        throw ImageError(QStringLiteral("EMF: the header gives no size"));
    return paramsOf(QStringLiteral("EMF"), *size);
}

LoadedImage decodeWmf(const QByteArray &data)
{
    if (!looksLikeWmf(data))
        throw ImageError(QStringLiteral("WMF: not a Windows metafile"));
    // A placeable header fixes the size; check it before any work.
    QSize size;
    if (isPlaceableWmf(data)) {
        const ImageParams header = probeWmf(data);
        size = QSize(header.width, header.height);
        checkImageSize(size.width(), size.height(), QStringLiteral("WMF"));
    }
    // Without a placeable header size is still the default QSize, so the data goes out headed by
    // "-1 -1" and the actual size is learned from the reply.
    QByteArray reply =
        runIsolated({kWmfSvgJob, withSize(size, data)}, QStringLiteral("WMF"), conversionLimits(data));
    // Also cuts the size line off the reply, so it has to run before renderSvg, which is to get
    // only the SVG.
    size = takeSize(reply, QStringLiteral("WMF"));
    LoadedImage result;
    result.raster = renderSvg(reply, size, QStringLiteral("WMF"));
    result.params = paramsOf(QStringLiteral("WMF"), size);
    return result;
}

LoadedImage decodeEmf(const QByteArray &data)
{
    const ImageParams header = probeEmf(data);
    const QSize size(header.width, header.height);
    // Done before the conversion, so that a picture of refused size does not cost an isolated run.
    checkImageSize(size.width(), size.height(), QStringLiteral("EMF"));
    QByteArray svg =
        runIsolated({kEmfSvgJob, withSize(size, data)}, QStringLiteral("EMF"), conversionLimits(data));
    // Called to strip the size line and to throw if it is malformed. The returned size is dropped,
    // as the header's own size is used for drawing.
    takeSize(svg, QStringLiteral("EMF"));
    LoadedImage result;
    result.raster = renderSvg(svg, size, QStringLiteral("EMF"));
    result.params = header;
    return result;
}

std::unique_ptr<Codec> makeWmfCodec()
{
    return std::make_unique<WmfCodec>();
}

std::unique_ptr<Codec> makeEmfCodec()
{
    return std::make_unique<EmfCodec>();
}
