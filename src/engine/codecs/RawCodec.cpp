/*
 * Decodes camera raw files through LibRaw, and also reads their size or embedded preview without a
 * full decode. Each entry point opens the path in a Processor of its own, so no state is shared
 * between calls. Loading then unpacks the sensor data, processes it, asks LibRaw for an 8-bit RGB
 * image and copies that into the RGBA raster; this order is required by LibRaw. Loading reports
 * failure as ImageError, while the probe and the preview swallow every exception and return an
 * empty result.
 */
#include "engine/codecs/RawCodec.h"

#include "engine/ImageError.h"
#include "engine/codecs/Codec.h"

#include <QFile>
#include <QTransform>

#include <libraw/libraw.h>
#include <memory>

namespace {

// LibRaw reports damaged pixel data through this callback and still
// returns success; the flag turns that into a failure.
void noteDataError(void *user, const char *, const int)
{
    *static_cast<bool *>(user) = true;
}

// LibRaw keeps the address of dataError, so a Processor must stay where it was built. The
// unique_ptr member and the declared destructor rule out copying and moving.
struct Processor {
    std::unique_ptr<LibRaw> raw = std::make_unique<LibRaw>();
    bool dataError = false;

    Processor() { raw->set_dataerror_handler(noteDataError, &dataError); }
    ~Processor() { raw->recycle(); }

    void open(const QString &path)
    {
        // Reads the metadata only; pixels and thumbnail wait for their own unpack calls. The
        // encoded name is a temporary that lives until the call returns.
        const int rc = raw->open_file(QFile::encodeName(path).constData());
        if (rc != LIBRAW_SUCCESS)
            throw ImageError(QStringLiteral("RAW: %1").arg(QString::fromUtf8(libraw_strerror(rc))));
    }
    // Output size, turned as the camera's orientation says.
    QSize outputSize() const
    {
        const auto &s = raw->imgdata.sizes;
        // Bit 4 of flip means the axes are swapped. Values 5 and 6 have it, so 6000 x 4000 becomes
        // 4000 x 6000; the half turn, 3, does not.
        return (s.flip & 4) ? QSize(s.height, s.width) : QSize(s.width, s.height);
    }
};

struct MemImageDeleter {
    // LibRaw allocates these images itself, so they must go back through its own function, not
    // delete.
    void operator()(libraw_processed_image_t *p) const { LibRaw::dcraw_clear_mem(p); }
};
using MemImage = std::unique_ptr<libraw_processed_image_t, MemImageDeleter>;

ImageParams paramsOf(const Processor &p)
{
    ImageParams params;
    params.format = QStringLiteral("RAW");
    const QSize size = p.outputSize();
    params.width = size.width();
    params.height = size.height();
    // Describes the decoded picture, three channels of 8 bits, not the sensor's depth.
    params.bitsPerPixel = 24;
    return params;
}

// True when every byte of the picture is the same: what LibRaw hands back
// for a file whose pixel data are missing.
bool isBlank(const libraw_processed_image_t *img)
{
    const unsigned char *d = img->data;
    // Stops at the first differing byte, so only a uniform picture is scanned to the end.
    for (unsigned int i = 1; i < img->data_size; ++i)
        if (d[i] != d[0])
            return false;
    return true;
}

class RawCodec : public Codec {
public:
    QString name() const override { return QStringLiteral("RAW"); }
    // Only the raw formats with a signature of their own; the TIFF-based
    // ones are found by extension.
    bool sniff(const QByteArray &head) const override
    {
        // A short head is harmless: mid() then yields fewer bytes, which match nothing. The
        // explicit length 4 is needed because the signature begins with a zero byte, where a plain
        // C string would end.
        return head.mid(6, 8) == "HEAPCCDR" || head.startsWith("FUJIFILMCCD-RAW") ||
               head.startsWith(QByteArray("\0MRM", 4)) || head.startsWith("FOVb") ||
               head.startsWith("IIRO") || head.startsWith("IIRS") || head.startsWith("MMOR");
    }
    std::optional<ImageParams> probe(const QString &path) const override { return probeRaw(path); }
    LoadedImage load(const QString &path) const override { return loadRaw(path); }
};

}  // namespace

std::optional<ImageParams> probeRaw(const QString &path)
{
    try {
        Processor p;
        p.open(path);
        const ImageParams params = paramsOf(p);
        checkImageSize(params.width, params.height, QStringLiteral("RAW"));
        return params;
    } catch (...) {
        return std::nullopt;
    }
}

LoadedImage loadRaw(const QString &path)
{
    Processor p;
    p.open(path);
    LoadedImage result;
    result.params = paramsOf(p);
    // Checked before unpacking, so an oversized picture is refused before its pixels are decoded.
    checkImageSize(result.params.width, result.params.height, QStringLiteral("RAW"));
    try {
        int rc = p.raw->unpack();
        if (rc == LIBRAW_SUCCESS && p.dataError)
            throw ImageError(QStringLiteral("RAW: the pixel data are damaged or missing"));
        // Processing runs only after a successful unpack, and rc then carries whichever error came
        // first to the single test below.
        if (rc == LIBRAW_SUCCESS)
            rc = p.raw->dcraw_process();
        if (rc != LIBRAW_SUCCESS)
            throw ImageError(QStringLiteral("RAW: %1").arg(QString::fromUtf8(libraw_strerror(rc))));
        // Tested a second time so that damage reported during processing fails the load as well.
        if (p.dataError)
            throw ImageError(QStringLiteral("RAW: the pixel data are damaged or missing"));
        MemImage img(p.raw->dcraw_make_mem_image(&rc));
        if (!img || rc != LIBRAW_SUCCESS)
            throw ImageError(QStringLiteral("RAW: %1").arg(QString::fromUtf8(libraw_strerror(rc))));
        // The copy below reads width * height * 3 bytes, so the layout and length must be
        // confirmed first.
        if (img->type != LIBRAW_IMAGE_BITMAP || img->colors != 3 || img->bits != 8 ||
            img->data_size < unsigned(img->width) * img->height * 3)
            throw ImageError(QStringLiteral("RAW: unexpected decoder output"));
        if (isBlank(img.get()))
            throw ImageError(QStringLiteral("RAW: the file holds no picture data"));
        Raster &r = result.raster;
        // Sized from the image LibRaw delivered, which may differ from the size worked out from
        // the metadata; params are brought into line after the copy.
        r = Raster(img->width, img->height);
        for (int y = 0; y < r.height; ++y) {
            const unsigned char *src = img->data + size_t(y) * img->width * 3;
            uint8_t *dst = r.row(y);
            for (int x = 0; x < r.width; ++x, src += 3, dst += 4)
                std::copy_n(src, 3, dst);
        }
        result.params.width = r.width;
        result.params.height = r.height;
    } catch (const ImageError &) {
        // Passed on unchanged, so the handler below cannot wrap it and prefix the message twice.
        throw;
    } catch (const std::exception &e) {
        // LibRaw signals out-of-memory and similar through exceptions.
        throw ImageError(QStringLiteral("RAW: %1").arg(QString::fromLocal8Bit(e.what())));
    }
    return result;
}

QImage rawEmbeddedPreview(const QString &path)
{
    try {
        Processor p;
        p.open(path);
        if (p.raw->unpack_thumb() != LIBRAW_SUCCESS)
            return {};
        int rc = 0;
        MemImage thumb(p.raw->dcraw_make_mem_thumb(&rc));
        if (!thumb || rc != LIBRAW_SUCCESS)
            return {};
        // The bitmap branch needs a deep copy: a QImage built over outside memory does not own it,
        // and thumb frees that memory on return.
        QImage preview;
        if (thumb->type == LIBRAW_IMAGE_JPEG)
            preview = QImage::fromData(thumb->data, int(thumb->data_size), "JPEG");
        else if (thumb->type == LIBRAW_IMAGE_BITMAP && thumb->colors == 3 && thumb->bits == 8 &&
                 thumb->data_size >= unsigned(thumb->width) * thumb->height * 3)
            preview =
                QImage(thumb->data, thumb->width, thumb->height, thumb->width * 3, QImage::Format_RGB888)
                    .copy();
        // The camera stores it as the sensor lies; LibRaw's flip turns it.
        switch (p.raw->imgdata.sizes.flip) {
        case 3:
            return preview.transformed(QTransform().rotate(180));
        // Positive angles turn clockwise in image coordinates, so this is a quarter turn
        // counter-clockwise.
        case 5:
            return preview.transformed(QTransform().rotate(-90));
        case 6:
            return preview.transformed(QTransform().rotate(90));
        default:
            return preview;
        }
    } catch (...) {
    }
    return {};
}

std::unique_ptr<Codec> makeRawCodec()
{
    return std::make_unique<RawCodec>();
}
