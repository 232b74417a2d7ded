/*
 * Adapts the free JPEG functions to the Codec interface: sniffing looks at the leading bytes,
 * loading and probing hand on the file's bytes, and encoding passes straight through. Probing
 * reports failure as an empty result, while load and encode let an ImageError reach the caller.
 */
#include "engine/codecs/JpegCodec.h"

#include "engine/ImageError.h"
#include "engine/base/FileBytes.h"

#include <QFile>

namespace {

constexpr qint64 kProbeBytes = 256 * 1024;

class JpegCodec : public Codec {
public:
    QString name() const override { return QStringLiteral("JPEG"); }
    bool sniff(const QByteArray &head) const override { return looksLikeJpeg(head); }
    std::optional<ImageParams> probe(const QString &path) const override
    {
        // The markers before the frame sit at the start: read only that
        // much, and the whole file only when they reach further.
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return std::nullopt;
        try {
            return probeJpeg(f.read(kProbeBytes));
        } catch (const ImageError &) {
        }
        // A file of up to 262144 bytes has already been read whole, so a second attempt would fail
        // the same way; in a longer one the headers may run past that point.
        if (f.size() <= kProbeBytes)
            return std::nullopt;
        try {
            return probeJpeg(readWholeFile(path));
        } catch (const ImageError &) {
            return std::nullopt;
        }
    }
    LoadedImage load(const QString &path) const override { return decodeJpeg(readWholeFile(path)); }
    bool canWrite() const override { return true; }
    std::optional<QByteArray> encode(const Raster &raster, const ImageParams &params) const override
    {
        return encodeJpeg(raster, params);
    }
};

}  // namespace

bool looksLikeJpeg(const QByteArray &head)
{
    return head.size() >= 3 && uchar(head[0]) == 0xFF && uchar(head[1]) == 0xD8 && uchar(head[2]) == 0xFF;
}

std::unique_ptr<Codec> makeJpegCodec()
{
    return std::make_unique<JpegCodec>();
}
