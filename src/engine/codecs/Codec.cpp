/*
 * Saves by writing the bytes of encode() to the path; without bytes, nothing is written.
 */
#include "engine/codecs/Codec.h"

#include "engine/base/FileBytes.h"

void Codec::save(const QString &path, const Raster &raster, const ImageParams &params) const
{
    if (const auto bytes = encode(raster, params))
        writeWholeFile(path, *bytes);
}
