/*
 * Connects libtiff to the engine's codec interface. Loading reads the parameters, checks size and
 * data length, and then takes one of two routes: the sample reader for layouts it claims, or
 * libtiff's own RGBA reader for the rest. Both fill an 8-bit RGBA raster in stored pixel order.
 */
#include "engine/codecs/TiffCodec.h"

#include "engine/ImageError.h"
#include "engine/codecs/TiffCodecSamples.h"
#include "engine/codecs/TiffHandle.h"
#include "engine/codecs/TiffRowWriter.h"

#include <QFileInfo>

namespace {

class TiffCodec : public Codec {
public:
    QString name() const override { return QStringLiteral("TIFF"); }
    bool sniff(const QByteArray &head) const override
    {
        // The first pair is classic TIFF in little and big endian order, the second is BigTIFF,
        // whose version number is 43 ('+') instead of 42 ('*').
        return head.startsWith(QByteArray("II*\0", 4)) || head.startsWith(QByteArray("MM\0*", 4)) ||
               head.startsWith(QByteArray("II+\0", 4)) || head.startsWith(QByteArray("MM\0+", 4));
    }
    std::optional<ImageParams> probe(const QString &path) const override
    {
        try {
            TiffFile file(path, "r");
            return readTiffParams(file.get(), path);
        } catch (const ImageError &) {
            return std::nullopt;
        }
    }
    LoadedImage load(const QString &path) const override
    {
        TiffFile file(path, "r");
        TIFF *tif = file.get();
        LoadedImage out;
        out.params = readTiffParams(tif, path);
        // Both checks come before the raster is allocated, so a small file with huge claimed
        // dimensions fails early.
        checkImageSize(out.params.width, out.params.height, QStringLiteral("TIFF"));
        requireEnoughTiffData(tif, QFileInfo(path).size());
        Raster &r = out.raster;
        if (needsSampleReader(tif)) {
            r = Raster(out.params.width, out.params.height, false);
            r.layout = tiffLayout(tif);
            readTiffSamples(tif, r);
            return out;
        }
        // libtiff writes the reason for a refusal into this buffer, and it becomes the error text.
        char message[1024] = {};
        if (!TIFFRGBAImageOK(tif, message))
            throw ImageError(QStringLiteral("TIFF: %1").arg(QString::fromLatin1(message)));
        r = Raster(out.params.width, out.params.height, tiffHasAlpha(tif));
        r.layout = tiffLayout(tif);
        // Asking for the file's own orientation keeps the stored pixel order,
        // as every other format does; the orientation travels as metadata.
        uint16_t orientation = ORIENTATION_TOPLEFT;
        TIFFGetFieldDefaulted(tif, TIFFTAG_ORIENTATION, &orientation);
        // The tag is defined for 1 to 8; other values fall back to top-left.
        if (orientation < ORIENTATION_TOPLEFT || orientation > ORIENTATION_LEFTBOT)
            orientation = ORIENTATION_TOPLEFT;
        // A strip or tile that cannot be read (cut off, damaged) stops the
        // read: the picture would be partly made up.
        const int errorsBefore = file.errorCount();
        // The error count is compared as well as the return value, because warnings about
        // premature ends raise the count without failing the call.
        if (!TIFFReadRGBAImageOriented(tif, uint32_t(r.width), uint32_t(r.height),
                                       reinterpret_cast<uint32_t *>(r.pixels.data()), orientation, 1) ||
            file.errorCount() > errorsBefore)
            throw ImageError(file.errorCount() > errorsBefore
                                 ? file.lastError()
                                 : QStringLiteral("TIFF: cannot decode the image"));
        if (!r.hasAlpha) {
            for (size_t i = 3; i < r.pixels.size(); i += 4)
                r.pixels[i] = 255;
        }
        return out;
    }
    bool canWrite() const override { return true; }
    std::optional<QByteArray> encode(const Raster &raster, const ImageParams &params) const override
    {
        return encodeTiff(raster, params);
    }
};

}  // namespace

std::unique_ptr<Codec> makeTiffCodec()
{
    return std::make_unique<TiffCodec>();
}
