#include "engine/ImageError.h"
#include "engine/codecs/Codec.h"
#include "engine/codecs/CodecFactories.h"
#include "engine/codecs/CodecSupport.h"

const CodecRegistry &CodecRegistry::instance()
{
    static const CodecRegistry registry;
    return registry;
}

CodecRegistry::CodecRegistry()
{
    // Order matters only for sniffing: the first codec that recognises the
    // header wins.
    for (auto make : allCodecFactories()) {
        if (auto codec = make())
            m_codecs.push_back(std::move(codec));
    }
}

const Codec *CodecRegistry::byExtension(const QString &extension) const
{
    const QString ext = extension.toLower();
    for (const auto &c : m_codecs) {
        if (c->extensions().contains(ext))
            return c.get();
    }
    return nullptr;
}

const Codec *CodecRegistry::bySniffing(const QByteArray &head) const
{
    for (const auto &c : m_codecs) {
        if (c->sniff(head))
            return c.get();
    }
    return nullptr;
}

void checkImageSize(qint64 width, qint64 height, const QString &what)
{
    if (width <= 0 || height <= 0)
        throw ImageError(QStringLiteral("%1: invalid image size %2x%3").arg(what).arg(width).arg(height));
    if (width > kMaxImageSide || height > kMaxImageSide || width * height > kMaxImagePixels)
        throw ImageError(
            QStringLiteral("%1: image of %2x%3 pixels exceeds the limit").arg(what).arg(width).arg(height));
}

void Codec::save(const QString &path, const Raster &raster, const ImageParams &params) const
{
    if (const auto bytes = encode(raster, params))
        writeWholeFile(path, *bytes);
}
