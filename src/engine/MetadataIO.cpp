/*
 * Reads and rewrites metadata blocks through Exiv2, and turns images upright with Qt. The EXIF
 * editors share one path: withExif decodes the raw bytes, hands the tags to a lambda, and the
 * lambda encodes them again in the byte order they came in, or returns the input when nothing
 * changed. The fallback passed to withExif decides what failure means: the unchanged block for
 * cosmetic edits, an empty one where keeping the data would leak a location. Exiv2 needs its
 * one-time setup first, so each entry point that uses it runs initExiv2, directly or through
 * withExif.
 */
#include "engine/MetadataIO.h"

#include "engine/base/FileBytes.h"

#include <QBuffer>
#include <QFile>
#include <QTransform>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <exiv2/exiv2.hpp>
#include <mutex>

namespace {

// Workers and the thumbnail pool read and write XMP at once; the XMP
// toolkit's namespace registry is only safe under a lock it is given.
void lockXmp(void *mutex, bool lock)
{
    auto *m = static_cast<std::recursive_mutex *>(mutex);
    if (lock)
        m->lock();
    else
        m->unlock();
}

void initExiv2()
{
    // Static because the XMP toolkit keeps this address and locks through it long after the call
    // returns. The call_once lets several threads arrive here together while the setup runs a
    // single time.
    static std::recursive_mutex xmpMutex;
    static std::once_flag once;
    std::call_once(once, [] {
        Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
        Exiv2::LogMsg::setHandler(nullptr);
        Exiv2::XmpParser::initialize(lockXmp, &xmpMutex);
    });
}

bool decodeExif(Exiv2::ExifData &data, const QByteArray &exif, Exiv2::ByteOrder *order = nullptr)
{
    // A TIFF header alone takes 8 bytes: byte order, magic number and the offset of the first
    // directory.
    if (exif.size() < 8)
        return false;
    const auto bo = Exiv2::ExifParser::decode(data, reinterpret_cast<const Exiv2::byte *>(exif.constData()),
                                              uint32_t(exif.size()));
    // Handed back so that the caller can encode in the same order; an unrecognised order becomes
    // little endian.
    if (order)
        *order = bo == Exiv2::invalidByteOrder ? Exiv2::littleEndian : bo;
    return true;
}

QByteArray encodeExif(const Exiv2::ExifData &data, Exiv2::ByteOrder order)
{
    // No tags give no block at all, so hasExif() stays false for the result.
    if (data.empty())
        return {};
    Exiv2::Blob blob;
    Exiv2::ExifParser::encode(blob, order, data);
    return QByteArray(reinterpret_cast<const char *>(blob.data()), qsizetype(blob.size()));
}

// Image structure tags of a TIFF that describe the file itself, not the
// picture; they must not travel into another file's EXIF block.
bool isTiffStructureTag(const Exiv2::Exifdatum &d)
{
    const std::string group = d.groupName();
    if (group != "Image") {
        // rfind with position 0 is a prefix test, so "Image2" or "SubImage1" match here: these
        // groups describe further pages, reduced copies and the preview.
        return group.rfind("Image", 0) == 0 || group.rfind("SubImage", 0) == 0 ||
               group.rfind("SubThumb", 0) == 0 || group == "Thumbnail";
    }
    static const char *const keep[] = {"ImageDescription", "Make",        "Model",           "Orientation",
                                       "XResolution",      "YResolution", "ResolutionUnit",  "Software",
                                       "DateTime",         "Artist",      "Copyright",       "HostComputer",
                                       "ExifTag",          "GPSTag",      "YCbCrPositioning"};
    // In the main group only the listed tags may travel. "Model" gives false, while "StripOffsets"
    // gives true because it holds positions in the source file.
    for (const char *k : keep) {
        if (d.tagName() == k)
            return false;
    }
    return true;
}

// Stores picture as the EXIF preview: a baseline JPEG at quality 80.
void setExifThumbnail(Exiv2::ExifData &data, const QImage &picture)
{
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    // JPEG has no alpha channel, so the picture is brought to plain RGB before saving.
    picture.convertToFormat(QImage::Format_RGB888).save(&buffer, "JPG", 80);
    if (!jpeg.isEmpty())
        Exiv2::ExifThumb(data).setJpegThumbnail(reinterpret_cast<const Exiv2::byte *>(jpeg.constData()),
                                                long(jpeg.size()));
}
// Runs `use` on the decoded EXIF block. Damaged metadata never stops an
// image: a block too short to decode, or one Exiv2 throws on, gives
// `fallback`.
template <typename Result, typename Use> Result withExif(const QByteArray &exif, Result fallback, Use use)
{
    // The try covers `use` as well, so an exception in the middle of an edit gives the fallback
    // and never a half-changed block.
    try {
        initExiv2();
        Exiv2::ExifData data;
        Exiv2::ByteOrder order = Exiv2::littleEndian;
        if (!decodeExif(data, exif, &order))
            return fallback;
        return use(data, order);
    } catch (...) {
        return fallback;
    }
}
}  // namespace

Metadata readMetadataFromFile(const QString &path)
{
    Metadata md;
    // The fields are filled one after another, so what was read before an exception stays in the
    // result.
    try {
        initExiv2();
        // The image below reads from this buffer, so the buffer has to outlive it.
        const QByteArray data = readWholeFile(path);
        auto image = Exiv2::ImageFactory::open(reinterpret_cast<const Exiv2::byte *>(data.constData()),
                                               long(data.size()));
        if (!image.get())
            return md;
        image->readMetadata();
        Exiv2::ExifData exif = image->exifData();
        if (!exif.empty()) {
            const bool tiffLike = image->mimeType() == "image/tiff";
            if (tiffLike) {
                bool exifProper = false;
                for (auto it = exif.begin(); it != exif.end();) {
                    if (isTiffStructureTag(*it)) {
                        // erase returns the entry after the removed one, so the loop must not
                        // advance again.
                        it = exif.erase(it);
                        continue;
                    }
                    // Looks for at least one surviving tag outside the main group. A scan with
                    // only Make and DateTime ends with no EXIF block; one that also has
                    // Exif.Photo.ExposureTime keeps all three.
                    exifProper = exifProper || it->groupName() != "Image";
                    ++it;
                }
                // A plain TIFF's own tags are no EXIF block.
                if (!exifProper)
                    exif.clear();
            }
            const Exiv2::ByteOrder order =
                image->byteOrder() == Exiv2::invalidByteOrder ? Exiv2::littleEndian : image->byteOrder();
            md.exif = encodeExif(exif, order);
        }
        if (!image->iptcData().empty()) {
            const Exiv2::DataBuf buf = Exiv2::IptcParser::encode(image->iptcData());
            md.iptc = QByteArray(reinterpret_cast<const char *>(buf.pData_), int(buf.size_));
        }
        if (!image->xmpPacket().empty())
            md.xmp = QByteArray::fromStdString(image->xmpPacket());
        if (image->iccProfileDefined()) {
            const Exiv2::DataBuf *icc = image->iccProfile();
            md.icc = QByteArray(reinterpret_cast<const char *>(icc->pData_), int(icc->size_));
        }
        md.comment = QString::fromStdString(image->comment());
    } catch (...) {
        // Unreadable metadata: the image loads without it.
    }
    return md;
}

int exifOrientation(const QByteArray &exif)
{
    return withExif(exif, 1, [&](Exiv2::ExifData &data, Exiv2::ByteOrder) {
        const auto it = data.findKey(Exiv2::ExifKey("Exif.Image.Orientation"));
        // A tag can be present without a value, so the count is checked before reading it. Values
        // outside 1..8, such as 0 or 9, count as normal.
        if (it == data.end() || it->count() < 1)
            return 1;
        const long v = it->toLong();
        return v >= 1 && v <= 8 ? int(v) : 1;
    });
}

QString exifValue(const QByteArray &exif, const char *key)
{
    return withExif(exif, QString(), [&](Exiv2::ExifData &data, Exiv2::ByteOrder) {
        // A malformed key makes ExifKey throw, which withExif turns into an empty string.
        const auto it = data.findKey(Exiv2::ExifKey(key));
        return it == data.end() ? QString() : QString::fromStdString(it->toString());
    });
}

QByteArray exifWithoutGps(const QByteArray &exif)
{
    if (exif.isEmpty())
        return exif;
    return withExif(exif, QByteArray(), [&](Exiv2::ExifData &data, Exiv2::ByteOrder order) {
        bool found = false;
        for (auto it = data.begin(); it != data.end();) {
            // The GPS entries and the main directory's pointer to them go together, or the block
            // would still announce a GPS directory.
            if (it->groupName() == "GPSInfo" || it->key() == "Exif.Image.GPSTag") {
                it = data.erase(it);
                found = true;
            } else {
                ++it;
            }
        }
        // When nothing was found the original bytes go back, which avoids a needless re-encoding.
        return found ? encodeExif(data, order) : exif;
    });
}

QByteArray xmpWithoutLocation(const QByteArray &xmp)
{
    if (xmp.isEmpty())
        return xmp;
    // These are prefixes, compared with the start of each key. "Xmp.exif.GPS" covers
    // Xmp.exif.GPSLatitude and its relatives, and the location entries also cover the nested
    // fields of a structure, whose keys begin with the name of their parent.
    static const char *const locationKeys[] = {
        "Xmp.exif.GPS",          "Xmp.photoshop.City",          "Xmp.photoshop.State",
        "Xmp.photoshop.Country", "Xmp.iptc.Location",           "Xmp.iptc.CountryCode",
        "Xmp.iptcExt.Location",  "Xmp.iptcExt.LocationCreated", "Xmp.iptcExt.LocationShown",
    };
    try {
        initExiv2();
        Exiv2::XmpData data;
        // A packet that cannot be parsed is dropped, since its location could not be taken out.
        if (Exiv2::XmpParser::decode(data, xmp.toStdString()) != 0)
            return {};
        bool found = false;
        for (auto it = data.begin(); it != data.end();) {
            const std::string key = it->key();
            bool location = false;
            for (const char *prefix : locationKeys)
                location = location || key.rfind(prefix, 0) == 0;
            if (location) {
                it = data.erase(it);
                found = true;
            } else {
                ++it;
            }
        }
        // Without a match the packet keeps its exact bytes and formatting.
        if (!found)
            return xmp;
        std::string packet;
        if (Exiv2::XmpParser::encode(packet, data, Exiv2::XmpParser::useCompactFormat) != 0)
            return {};
        return QByteArray::fromStdString(packet);
    } catch (...) {
        return {};
    }
}

QByteArray exifWithNormalOrientation(const QByteArray &exif)
{
    const int orientation = exifOrientation(exif);
    // A missing, invalid or undecodable orientation also arrives as 1, so such blocks are returned
    // untouched.
    if (orientation == 1)
        return exif;
    return withExif(exif, exif, [&](Exiv2::ExifData &data, Exiv2::ByteOrder order) {
        data["Exif.Image.Orientation"] = uint16_t(1);
        const auto xDim = data.findKey(Exiv2::ExifKey("Exif.Photo.PixelXDimension"));
        const auto yDim = data.findKey(Exiv2::ExifKey("Exif.Photo.PixelYDimension"));
        // Orientations 5 to 8 include a quarter turn, which swaps width and height: 4000 x 3000
        // with orientation 6 becomes 3000 x 4000. Values 2 to 4 keep the size.
        if (orientation >= 5 && xDim != data.end() && yDim != data.end()) {
            // Both numbers are copied before either is written, because the iterators refer to the
            // entries being changed.
            const uint32_t w = uint32_t(xDim->toLong()), h = uint32_t(yDim->toLong());
            data["Exif.Photo.PixelXDimension"] = h;
            data["Exif.Photo.PixelYDimension"] = w;
        }
        // The embedded preview turns with the picture, or viewers show it sideways.
        const Exiv2::DataBuf thumb = Exiv2::ExifThumbC(data).copy();
        if (thumb.size_ > 0) {
            const QImage stored = QImage::fromData(
                QByteArray(reinterpret_cast<const char *>(thumb.pData_), int(thumb.size_)), "JPG");
            // The old preview is removed even when Qt cannot decode it: with the tag now at 1,
            // nothing would tell a viewer to turn it.
            Exiv2::ExifThumb(data).erase();
            if (!stored.isNull())
                setExifThumbnail(data, applyExifOrientation(stored, orientation));
        }
        return encodeExif(data, order);
    });
}

QByteArray exifThumbnail(const QByteArray &exif)
{
    return withExif(exif, QByteArray(), [&](Exiv2::ExifData &data, Exiv2::ByteOrder) {
        const Exiv2::ExifThumbC thumb(data);
        const Exiv2::DataBuf buf = thumb.copy();
        return QByteArray(reinterpret_cast<const char *>(buf.pData_), int(buf.size_));
    });
}

QByteArray exifAfterRotation(const QByteArray &exif, const QImage &upright)
{
    return withExif(exif, exif, [&](Exiv2::ExifData &data, Exiv2::ByteOrder order) {
        data["Exif.Image.Orientation"] = uint16_t(1);
        if (!upright.isNull()) {
            // The size is updated only where the block already records one.
            if (data.findKey(Exiv2::ExifKey("Exif.Photo.PixelXDimension")) != data.end()) {
                data["Exif.Photo.PixelXDimension"] = uint32_t(upright.width());
                data["Exif.Photo.PixelYDimension"] = uint32_t(upright.height());
            }
            // Asked before the erase, so that a block without a preview does not gain one.
            const bool hadThumbnail = Exiv2::ExifThumbC(data).copy().size_ != 0;
            Exiv2::ExifThumb(data).erase();
            // Scaling keeps the proportions within 160 x 160, so a 400 x 300 picture gives a 160 x
            // 120 preview.
            if (hadThumbnail)
                setExifThumbnail(data,
                                 upright.scaled(160, 160, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        }
        return encodeExif(data, order);
    });
}

QByteArray tiffWithExif(const QByteArray &tiff, const QByteArray &exif)
{
    return withExif(exif, tiff, [&](Exiv2::ExifData &data, Exiv2::ByteOrder) {
        Exiv2::ExifThumb(data).erase();
        auto image = Exiv2::ImageFactory::open(reinterpret_cast<const Exiv2::byte *>(tiff.constData()),
                                               long(tiff.size()));
        if (!image.get())
            return tiff;
        image->readMetadata();
        Exiv2::ExifData &target = image->exifData();
        // Tags are merged into those the TIFF already has. Its own strip, size and compression
        // tags must stay, as they describe the pixels stored in this file; other tags with the
        // same key are replaced.
        for (const auto &d : data) {
            if (isTiffStructureTag(d))
                continue;
            // The comment, stored as ImageDescription, wins over EXIF's copy.
            if (d.key() == "Exif.Image.ImageDescription" &&
                target.findKey(Exiv2::ExifKey(d.key())) != target.end())
                continue;
            target[d.key()] = d.value();
        }
        image->writeMetadata();
        // The TIFF was opened from memory, so writeMetadata changes the image's own buffer and the
        // result has to be read back from there. The buffer must be opened before reading.
        Exiv2::BasicIo &io = image->io();
        if (io.open() != 0)
            return tiff;
        const Exiv2::DataBuf written = io.read(long(io.size()));
        io.close();
        if (written.size_ <= 0)
            return tiff;
        return QByteArray(reinterpret_cast<const char *>(written.pData_), int(written.size_));
    });
}

QImage applyExifOrientation(const QImage &image, int orientation)
{
    // Qt's rotate turns clockwise, so 6 is a quarter turn right and 8 a quarter turn left.
    switch (orientation) {
    case 2:
        return image.mirrored(true, false);
    case 3:
        return image.transformed(QTransform().rotate(180));
    case 4:
        return image.mirrored(false, true);
    case 5:
        // The turn followed by the horizontal flip moves pixel (x, y) to (y, x), a mirror along
        // the main diagonal. Case 7 does the same along the other diagonal.
        return image.transformed(QTransform().rotate(90)).mirrored(true, false);
    case 6:
        return image.transformed(QTransform().rotate(90));
    case 7:
        return image.transformed(QTransform().rotate(270)).mirrored(true, false);
    case 8:
        return image.transformed(QTransform().rotate(270));
    default:
        return image;
    }
}

#pragma GCC diagnostic pop
