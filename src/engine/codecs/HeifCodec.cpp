/*
 * Connects HEIF files to the shared libheif functions: one name serves to match the sniffed family
 * and to label results and errors, and an ImageError becomes an empty result in probe() but passes
 * through load().
 */
#include "engine/codecs/HeifCodec.h"

#include "engine/ImageError.h"
#include "engine/base/FileBytes.h"
#include "engine/codecs/HeifDecoding.h"

namespace {

const QString kWhat = QStringLiteral("HEIF");

class HeifCodec : public Codec {
public:
    QString name() const override { return kWhat; }
    bool sniff(const QByteArray &head) const override { return heifFamilyOf(head) == kWhat; }
    std::optional<ImageParams> probe(const QString &path) const override
    {
        try {
            return probeHeif(readWholeFile(path), kWhat);
        } catch (const ImageError &) {
            return std::nullopt;
        }
    }
    LoadedImage load(const QString &path) const override { return decodeHeif(readWholeFile(path), kWhat); }
};

}  // namespace

std::unique_ptr<Codec> makeHeifCodec()
{
    return std::make_unique<HeifCodec>();
}
