#pragma once

#include "engine/ImageIO.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

// Largest image a decoder accepts; a header promising more is refused before
// anything is allocated.
constexpr qint64 kMaxImagePixels = qint64(1) << 28;  // 268 megapixels
constexpr int kMaxImageSide = 1 << 16;

// One format family. Codecs are stateless and shared between threads.
class Codec {
public:
    virtual ~Codec() = default;
    virtual QString name() const = 0;
    // Lower-case extensions without dot this family owns.
    virtual QStringList extensions() const = 0;
    // True when the first bytes of a file look like this format.
    virtual bool sniff(const QByteArray &head) const = 0;
    // Header-only read; nothing when the data is not this format.
    virtual std::optional<ImageParams> probe(const QString &path) const = 0;
    // Full decode of the first page; throws ImageError.
    virtual LoadedImage load(const QString &path) const = 0;
    virtual bool canWrite() const { return false; }
    // The whole file in memory, for encoders that can build it there;
    // nothing from those that write only to a path. Throws ImageError.
    virtual std::optional<QByteArray> encode(const Raster &, const ImageParams &) const
    {
        return std::nullopt;
    }
    // Writes to an already opened temporary path; throws ImageError. By
    // default the bytes of encode().
    virtual void save(const QString &path, const Raster &raster, const ImageParams &params) const;
};

// All codecs, each family registered once in CodecRegistry.cpp.
class CodecRegistry {
public:
    static const CodecRegistry &instance();
    const Codec *byExtension(const QString &extension) const;
    const Codec *bySniffing(const QByteArray &head) const;
    const std::vector<std::unique_ptr<Codec>> &codecs() const { return m_codecs; }

private:
    CodecRegistry();
    std::vector<std::unique_ptr<Codec>> m_codecs;
};

// Guard used by every decoder before allocating pixels.
void checkImageSize(qint64 width, qint64 height, const QString &what);
