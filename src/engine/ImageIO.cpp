/*
 * Picks a codec for a path and uses it to load, probe, save or encode an image. Reading starts
 * with the file's extension and can fall back to its first bytes; writing goes by the extension
 * alone. Files are written through AtomicWrite and committed as the last step, and standard
 * exceptions on the writing side leave as ImageError.
 */
#include "engine/ImageIO.h"

#include "engine/ImageError.h"
#include "engine/base/FileBytes.h"
#include "engine/codecs/CodecRegistry.h"
#include "support/AtomicWrite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
constexpr qint64 kSniffBytes = 256;

// A file that cannot be opened gives an empty array, and one shorter than the limit gives what it
// has.
QByteArray readHead(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.read(kSniffBytes);
}
}  // namespace

LoadedImage loadImage(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isFile())
        throw ImageError(QStringLiteral("Cannot open %1").arg(path));
    const auto &registry = CodecRegistry::instance();
    const Codec *byExt = registry.byExtension(info.suffix());
    if (byExt) {
        try {
            return byExt->load(path);
        } catch (const ImageError &) {
            // A wrong extension: try the format the content says.
            const Codec *sniffed = registry.bySniffing(readHead(path));
            // With no other codec to try, the bare throw passes on the first codec's own error.
            // Only an ImageError leads to this second attempt.
            if (!sniffed || sniffed == byExt)
                throw;
            return sniffed->load(path);
        }
    }
    const Codec *sniffed = registry.bySniffing(readHead(path));
    if (!sniffed)
        throw ImageError(QStringLiteral("Unknown image format: %1").arg(path));
    return sniffed->load(path);
}

// Failure of any kind becomes an empty result, so callers need no exception handling;
// readImageRow() turns it into an unreadable row.
std::optional<ImageParams> readImageParameters(const QString &path)
{
    try {
        const auto &registry = CodecRegistry::instance();
        // Raw formats built on TIFF look like TIFF to sniffing: let the
        // extension's codec try first, then the content decide.
        const Codec *byExt = registry.byExtension(QFileInfo(path).suffix());
        if (byExt) {
            if (auto params = byExt->probe(path))
                return params;
        }
        const Codec *sniffed = registry.bySniffing(readHead(path));
        if (!sniffed || sniffed == byExt)
            return std::nullopt;
        return sniffed->probe(path);
    } catch (...) {
        return std::nullopt;
    }
}

bool hasEncoderFor(const QString &extension)
{
    const Codec *c = CodecRegistry::instance().byExtension(extension);
    return c && c->canWrite();
}

// False means only that no codec can write this extension, and nothing has been touched by then.
// Failures after that point are thrown.
bool saveImage(const QString &path, const Raster &raster, const ImageParams &params)
{
    const QFileInfo info(path);
    const Codec *codec = CodecRegistry::instance().byExtension(info.suffix());
    if (!codec || !codec->canWrite())
        return false;
    if (raster.isEmpty())
        throw ImageError(QStringLiteral("Nothing to save to %1").arg(path));

    try {
        AtomicWrite write(path);
        try {
            // The codec writes to the temporary path, and commit() is reached only if it returns
            // normally.
            codec->save(write.tempPath(), raster, params);
        } catch (const std::exception &e) {
            // The user asked for path: the hidden temporary file means nothing to them.
            throw ImageError(QString::fromStdString(e.what()).replace(write.tempPath(), path));
        }
        // ImageError is itself a std::exception, so its handler below must come first to let the
        // message with the final path through unchanged.
        write.commit();
    } catch (const ImageError &) {
        throw;
    } catch (const std::exception &e) {
        throw ImageError(QString::fromStdString(e.what()));
    }
    return true;
}

// Makes the bytes in memory without touching a file; writeEncodedImage() can store them later. As
// in saveImage(), a missing encoder is a plain result and an empty raster an error.
std::optional<QByteArray> encodeImage(const QString &extension, const Raster &raster,
                                      const ImageParams &params)
{
    const Codec *codec = CodecRegistry::instance().byExtension(extension);
    if (!codec || !codec->canWrite())
        return std::nullopt;
    if (raster.isEmpty())
        throw ImageError(QStringLiteral("Nothing to save"));
    try {
        return codec->encode(raster, params);
    } catch (const ImageError &) {
        throw;
    } catch (const std::exception &e) {
        throw ImageError(QString::fromStdString(e.what()));
    }
}

void writeEncodedImage(const QString &path, const QByteArray &bytes)
{
    try {
        AtomicWrite write(path);
        write.write(bytes);
        write.commit();
    } catch (const ImageError &) {
        throw;
    } catch (const std::exception &e) {
        throw ImageError(QString::fromStdString(e.what()));
    }
}
