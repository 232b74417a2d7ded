/*
 * Opens HEIF containers through libheif and returns the primary picture, its parameters alone, or
 * a suitable thumbnail. HeifFile owns the libheif objects and is what the other functions build
 * on: decodeHeif() and probeHeif() open bytes already in memory, while heifThumbnail() lets
 * libheif fetch parts of the file through QFile. paramsOf() gathers size and metadata without
 * decoding pixels, and decodeHeif() runs it first so that the size is checked before the picture
 * is allocated. heifFamilyOf() needs no libheif and reads only the brands at the start of a file.
 */
#include "engine/codecs/HeifDecoding.h"

#include "engine/ImageError.h"
#include "engine/MetadataIO.h"
#include "engine/base/FileBytes.h"
#include "engine/codecs/Codec.h"

#include <QFile>
#include <QImage>

#include <algorithm>
#include <cstring>
#include <libheif/heif.h>
#include <memory>
#include <mutex>
#include <vector>

namespace {

// Bound for each EXIF, XMP or ICC block, because its size comes from the file and is allocated
// before the block is read.
constexpr size_t kMaxMetadataBytes = 32 * 1024 * 1024;

// Runs heif_init once per process, even when several threads open their first file together.
void initLibheif()
{
    static std::once_flag once;
    std::call_once(once, [] { heif_init(nullptr); });
}

// Turns a libheif error into an ImageError, with the family's name in front of libheif's own text.
void check(const heif_error &error, const QString &format)
{
    if (error.code != heif_error_Ok)
        throw ImageError(QStringLiteral("%1: %2").arg(format, QString::fromUtf8(error.message)));
}

// Owns the context and the primary image's handle from the moment each is
// allocated: a file that fails to open must not leak them.
class HeifFile {
public:
    // libheif reads straight from data without copying it, so the bytes must stay alive and
    // unchanged as long as this object.
    HeifFile(const QByteArray &data, const QString &format) : m_format(format)
    {
        allocate();
        check(heif_context_read_from_memory_without_copy(m_context.get(), data.constData(),
                                                         size_t(data.size()), nullptr),
              format);
        openPrimary();
    }
    // Reads the file's parts as they are needed: its boxes, then only the
    // items decoded (a thumbnail costs kilobytes, not the whole photo).
    HeifFile(const QString &path, const QString &format) : m_format(format)
    {
        openForReading(m_file, path);
        allocate();
        // libheif keeps the address of m_file and reads through it again when an item is decoded.
        // QFile cannot be copied or moved, so neither can this object, and the address stays
        // valid.
        check(heif_context_read_from_reader(m_context.get(), &kFileReader, &m_file, nullptr), format);
        openPrimary();
    }
    heif_image_handle *handle() const { return m_handle.get(); }

    // Decodes an image of this file at the size its header declares. A
    // derived image (an overlay or a grid) names its own canvas, which
    // libheif allocates before it composes anything: a canvas larger than
    // the declared size is refused before it is allocated.
    struct ReleaseImage {
        void operator()(heif_image *i) const { heif_image_release(i); }
    };
    using Image = std::unique_ptr<heif_image, ReleaseImage>;
    Image decode(heif_image_handle *image, heif_chroma chroma) const
    {
        // Upright and stored sizes differ when the container turns the picture, and the limit must
        // admit both. A photo of 4000x3000 gives a side of 4000 and a limit of 4001. The limit
        // stays on the context until the next decode sets its own.
        const int side = std::max({heif_image_handle_get_width(image), heif_image_handle_get_height(image),
                                   heif_image_handle_get_ispe_width(image),
                                   heif_image_handle_get_ispe_height(image)});
        // libheif refuses a side at or above the limit.
        heif_context_set_maximum_image_size_limit(m_context.get(), std::min(side, kMaxImageSide) + 1);
        struct FreeOptions {
            void operator()(heif_decoding_options *o) const { heif_decoding_options_free(o); }
        };
        const std::unique_ptr<heif_decoding_options, FreeOptions> options(heif_decoding_options_alloc());
        if (!options)
            throw ImageError(QStringLiteral("%1: out of memory").arg(m_format));
        // Brings 10 and 12 bit pictures down to 8 bits per channel, the depth that both callers'
        // pixel layouts expect.
        options->convert_hdr_to_8bit = 1;
        heif_image *decoded = nullptr;
        const heif_error error = heif_decode_image(image, &decoded, heif_colorspace_RGB, chroma, options.get());
        // Takes ownership before the error is looked at, so that the throws below cannot leak a
        // picture.
        Image owned(decoded);
        // Tested ahead of the general check, which would report the same error in libheif's words
        // without the declared size.
        if (error.code == heif_error_Memory_allocation_error &&
            error.subcode == heif_suberror_Security_limit_exceeded)
            throw ImageError(QStringLiteral("%1: the file declares %2x%3 pixels but composes a larger picture")
                                 .arg(m_format)
                                 .arg(heif_image_handle_get_width(image))
                                 .arg(heif_image_handle_get_height(image)));
        check(error, m_format);
        return owned;
    }

    // Returns the first block of this type that can be read, or an empty array. The content type
    // tells apart items that share a type, as XMP is one of several kinds of "mime" item.
    QByteArray metadataBlock(const char *type, const char *contentType = nullptr) const
    {
        const int count = heif_image_handle_get_number_of_metadata_blocks(handle(), type);
        std::vector<heif_item_id> ids(size_t(std::max(count, 0)));
        heif_image_handle_get_list_of_metadata_block_IDs(handle(), type, ids.data(), count);
        for (const heif_item_id id : ids) {
            if (contentType &&
                std::strcmp(heif_image_handle_get_metadata_content_type(handle(), id), contentType) != 0)
                continue;
            const size_t size = heif_image_handle_get_metadata_size(handle(), id);
            // An unusable block is passed over and not reported, so bad metadata does not keep the
            // picture from loading.
            if (size == 0 || size > kMaxMetadataBytes)
                continue;
            QByteArray block(qsizetype(size), '\0');
            if (heif_image_handle_get_metadata(handle(), id, block.data()).code == heif_error_Ok)
                return block;
        }
        return {};
    }

private:
    // Must run before anything is read, so that the side limit is already in force while libheif
    // parses the file.
    void allocate()
    {
        initLibheif();
        m_context.reset(heif_context_alloc());
        if (!m_context)
            throw ImageError(QStringLiteral("%1: out of memory").arg(m_format));
        heif_context_set_maximum_image_size_limit(m_context.get(), kMaxImageSide);
    }
    void openPrimary()
    {
        heif_image_handle *handle = nullptr;
        const heif_error error = heif_context_get_primary_image_handle(m_context.get(), &handle);
        // Stored before the check, so the handle has an owner if the check throws.
        m_handle.reset(handle);
        check(error, m_format);
    }

    struct FreeContext {
        void operator()(heif_context *c) const { heif_context_free(c); }
    };
    struct ReleaseHandle {
        void operator()(heif_image_handle *h) const { heif_image_handle_release(h); }
    };
    // libheif's view of a file it reads a part at a time.
    static constexpr heif_reader kFileReader{
        1,
        [](void *file) -> int64_t { return static_cast<QFile *>(file)->pos(); },
        [](void *data, size_t size, void *file) {
            // libheif takes 0 as success. A short read counts as failure, since it expects the
            // full size.
            return static_cast<QFile *>(file)->read(static_cast<char *>(data), qint64(size)) == qint64(size) ? 0
                                                                                                             : 1;
        },
        [](int64_t position, void *file) { return static_cast<QFile *>(file)->seek(position) ? 0 : 1; },
        [](int64_t size, void *file) {
            // Asks whether the file has grown to a given size. A local file is complete from the
            // start, so the answer is immediate and nothing waits.
            return size <= static_cast<QFile *>(file)->size() ? heif_reader_grow_status_size_reached
                                                              : heif_reader_grow_status_size_beyond_eof;
        },
    };

    QString m_format;
    QFile m_file;  // outlives the context that reads it
    std::unique_ptr<heif_context, FreeContext> m_context;
    // Declared after the context, so it is released before it.
    std::unique_ptr<heif_image_handle, ReleaseHandle> m_handle;
};

// The EXIF item starts with the offset of the TIFF header within it.
QByteArray tiffStructureOf(const QByteArray &item)
{
    // Too short to hold the offset itself.
    if (item.size() < 4)
        return {};
    const auto *p = reinterpret_cast<const uchar *>(item.constData());
    const quint32 offset = quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | p[3];
    // The offset counts from behind its own four bytes. An item of 20 bytes with offset 6 yields
    // the 10 bytes from position 10; an offset above 16 would point past the end and gives an
    // empty result.
    if (offset > quint32(item.size() - 4))
        return {};
    return item.mid(4 + qsizetype(offset));
}

// Reads only headers and metadata. Width and height are those of the upright picture, after the
// container's rotation.
ImageParams paramsOf(const HeifFile &file, const QString &format)
{
    heif_image_handle *h = file.handle();
    ImageParams p;
    p.format = format;
    p.width = heif_image_handle_get_width(h);
    p.height = heif_image_handle_get_height(h);
    const bool alpha = heif_image_handle_has_alpha_channel(h);
    // Counts all channels: 10 bit luma with alpha gives 40, 8 bit without alpha gives 24. libheif
    // reports a negative depth when it does not know it, which becomes 8 here.
    p.bitsPerPixel = std::max(8, heif_image_handle_get_luma_bits_per_pixel(h)) * (alpha ? 4 : 3);
    Metadata &md = p.metadata;
    md.exif = tiffStructureOf(file.metadataBlock("Exif"));
    if (const int tagged = exifOrientation(md.exif); tagged != 1) {
        // The container's own rotation has turned the picture (a quarter turn
        // swaps the stored size); a tag asking for a quarter turn the
        // container does not make is ignored, as the format says, but said.
        const bool containerTurned = heif_image_handle_get_ispe_width(h) != p.width;
        // Orientations 5 to 8 are the ones that include a quarter turn; 2 to 4 are reset without a
        // note.
        if (tagged >= 5 && tagged <= 8 && !containerTurned)
            p.readerNote = QStringLiteral("EXIF orientation %1 ignored: a HEIF picture turns only by its own "
                                          "rotation, which this file does not give")
                               .arg(tagged);
        md.exif = exifAfterRotation(md.exif, QImage());
    }
    md.xmp = file.metadataBlock("mime", "application/rdf+xml");
    const heif_color_profile_type profile = heif_image_handle_get_color_profile_type(h);
    // Only these two kinds carry an ICC profile as bytes. A profile given as code numbers (nclx)
    // leaves icc empty.
    if (profile == heif_color_profile_type_prof || profile == heif_color_profile_type_rICC) {
        const size_t size = heif_image_handle_get_raw_color_profile_size(h);
        if (size > 0 && size <= kMaxMetadataBytes) {
            md.icc = QByteArray(qsizetype(size), '\0');
            // Otherwise a block of zeros would be passed on as a profile.
            if (heif_image_handle_get_raw_color_profile(h, md.icc.data()).code != heif_error_Ok)
                md.icc.clear();
        }
    }
    return p;
}

bool isBrand(const QByteArray &brand, std::initializer_list<const char *> brands)
{
    for (const char *b : brands) {
        if (brand == b)
            return true;
    }
    return false;
}

}  // namespace

QString heifFamilyOf(const QByteArray &head)
{
    // Sixteen bytes hold the box size, "ftyp", the major brand and the minor version, so the fixed
    // positions below are inside head.
    if (head.size() < 16 || head.mid(4, 4) != "ftyp")
        return {};
    const auto *p = reinterpret_cast<const uchar *>(head.constData());
    const qsizetype boxSize =
        qsizetype(quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | p[3]);
    // The major brand, then the compatible brands after the minor version.
    QList<QByteArray> brands{head.mid(8, 4)};
    // Stops at the end of the box or of head, whichever comes first. A box of 24 bytes has
    // compatible brands at 16 and 20.
    for (qsizetype at = 16; at + 4 <= std::min(boxSize, head.size()); at += 4)
        brands << head.mid(at, 4);
    // All brands are searched for AVIF before any is tried as HEIF, because AVIF files commonly
    // list the general brand mif1 as well, which the second loop would accept.
    for (const QByteArray &b : brands) {
        if (isBrand(b, {"avif", "avis"}))
            return QStringLiteral("AVIF");
    }
    for (const QByteArray &b : brands) {
        if (isBrand(b, {"heic", "heix", "heim", "heis", "hevc", "hevx", "mif1", "msf1"}))
            return QStringLiteral("HEIF");
    }
    return {};
}

ImageParams probeHeif(const QByteArray &data, const QString &format)
{
    const HeifFile file(data, format);
    return paramsOf(file, format);
}

LoadedImage decodeHeif(const QByteArray &data, const QString &format)
{
    const HeifFile file(data, format);
    LoadedImage out;
    out.params = paramsOf(file, format);
    // Must come before decode(), which allocates the full picture.
    checkImageSize(out.params.width, out.params.height, format);
    heif_image_handle *h = file.handle();
    const bool alpha = heif_image_handle_has_alpha_channel(h);

    const HeifFile::Image owned =
        file.decode(h, alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB);
    const heif_image *image = owned.get();

    const int width = heif_image_get_width(image, heif_channel_interleaved);
    const int height = heif_image_get_height(image, heif_channel_interleaved);
    int stride = 0;
    const uint8_t *plane = heif_image_get_plane_readonly(image, heif_channel_interleaved, &stride);
    // The copy below relies on this width, height and pixel size, so a picture that differs from
    // what the header promised is refused.
    if (!plane || width != out.params.width || height != out.params.height ||
        heif_image_get_bits_per_pixel(image, heif_channel_interleaved) != (alpha ? 32 : 24))
        throw ImageError(QStringLiteral("%1: unexpected decoded image").arg(format));

    Raster &r = out.raster;
    r = Raster(width, height, alpha);
    for (int y = 0; y < height; ++y) {
        // Rows may be padded, so each one is located by the stride and not by width times pixel
        // size.
        const uint8_t *in = plane + size_t(y) * size_t(stride);
        uint8_t *o = r.row(y);
        if (alpha) {
            std::memcpy(o, in, size_t(width) * 4);
            continue;
        }
        // Without alpha the source has 3 bytes per pixel and the raster 4, so the opaque fourth
        // byte is added.
        for (int x = 0; x < width; ++x, in += 3, o += 4) {
            o[0] = in[0];
            o[1] = in[1];
            o[2] = in[2];
            o[3] = 255;
        }
    }
    return out;
}

// Opens only the parts of the file it needs. The primary's size is filled in before the callback
// asks for it, and it is returned even when no thumbnail fits. A file that does not open throws,
// but a thumbnail that does not decode only leaves the picture empty.
HeifThumbnail heifThumbnail(const QString &path, const std::function<QSize(QSize primary)> &atLeastFor)
{
    const HeifFile file(path, QStringLiteral("HEIF"));
    heif_image_handle *primary = file.handle();
    HeifThumbnail found;
    found.primary = QSize(heif_image_handle_get_width(primary), heif_image_handle_get_height(primary));
    const QSize atLeast = atLeastFor(found.primary);
    const int count = heif_image_handle_get_number_of_thumbnails(primary);
    if (count <= 0)
        return found;
    // At most 16 thumbnails are considered, which bounds the list whatever count the file states.
    std::vector<heif_item_id> ids(size_t(std::min(count, 16)));
    const int listed = heif_image_handle_get_list_of_thumbnail_IDs(primary, ids.data(), int(ids.size()));
    // The smallest one large enough.
    heif_image_handle *best = nullptr;
    for (int i = 0; i < listed; ++i) {
        heif_image_handle *thumb = nullptr;
        if (heif_image_handle_get_thumbnail(primary, ids[size_t(i)], &thumb).code != heif_error_Ok)
            continue;
        const int w = heif_image_handle_get_width(thumb), h = heif_image_handle_get_height(thumb);
        const bool largeEnough = w >= atLeast.width() && h >= atLeast.height();
        // Picks the smallest area among those large enough: for at least 200x150, out of 160x120,
        // 320x240 and 640x480 it keeps 320x240. Each handle is released as soon as it loses, so
        // only best remains open after the loop.
        if (largeEnough && w <= kMaxImageSide && h <= kMaxImageSide &&
            (!best || qint64(w) * h <
                          qint64(heif_image_handle_get_width(best)) * heif_image_handle_get_height(best))) {
            if (best)
                heif_image_handle_release(best);
            best = thumb;
        } else {
            heif_image_handle_release(thumb);
        }
    }
    if (!best)
        return found;
    // Releases the chosen handle on each return below. The decoded image is declared later and so
    // goes first.
    struct ReleaseHandle {
        heif_image_handle *handle;
        ~ReleaseHandle() { heif_image_handle_release(handle); }
    } releaseHandle{best};
    // Its own rotation and mirroring applied: upright like the primary image.
    HeifFile::Image owned;
    try {
        owned = file.decode(best, heif_chroma_interleaved_RGBA);
    } catch (const ImageError &) {
        return found;
    }
    const heif_image *image = owned.get();
    int stride = 0;
    const uint8_t *plane = heif_image_get_plane_readonly(image, heif_channel_interleaved, &stride);
    const int w = heif_image_get_width(image, heif_channel_interleaved);
    const int h = heif_image_get_height(image, heif_channel_interleaved);
    if (!plane || w <= 0 || h <= 0 || heif_image_get_bits_per_pixel(image, heif_channel_interleaved) != 32)
        return found;
    // The QImage only wraps libheif's memory, which is freed on return; copy() gives the result
    // its own pixels.
    found.picture = QImage(plane, w, h, stride, QImage::Format_RGBA8888).copy();
    return found;
}
