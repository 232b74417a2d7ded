#pragma once

#include "engine/base/ImageLimits.h"
#include "engine/base/LoadedImage.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

// One format family. Codecs are stateless and shared between threads.
class Codec {
public:
    virtual ~Codec() = default;
    virtual QString name() const = 0;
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

// Makes a codec; nothing when the family cannot work here.
using CodecFactory = std::unique_ptr<Codec> (*)();
