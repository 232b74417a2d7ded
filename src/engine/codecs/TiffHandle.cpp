/*
 * Wraps a libtiff handle over a file, over bytes to read or over a growing buffer to write, and
 * collects libtiff's messages per handle instead of in its global handlers. The state object
 * serves both as error store and as the client data behind the read, write and seek callbacks. The
 * free functions below take an open handle and read the current directory: parameters and
 * metadata, pixel layout, alpha, and whether the file can hold as much data as its dimensions
 * claim.
 */
#include "engine/codecs/TiffHandle.h"

#include "engine/ImageError.h"
#include "engine/MetadataIO.h"
#include "engine/base/ImageLimits.h"
#include "engine/codecs/CodecSupport.h"

#include <QFile>

#include <algorithm>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <utility>

namespace {

// Handed to libtiff as the limit for one allocation, 1 GiB, so damaged tags cannot ask for more at
// once.
constexpr tmsize_t kMaxSingleAllocation = tmsize_t(1) << 30;

// The first message usually names the cause and explains a failed open; the last one belongs to
// the most recent failure during reading. The count also covers errors whose text could not be
// stored.
struct TiffErrors {
    QString first;
    QString last;
    int count = 0;
};

QString tiffMessage(const char *module, const char *fmt, va_list ap)
{
    // vsnprintf cuts longer messages to 511 characters and still ends them with a zero.
    char buffer[512];
    std::vsnprintf(buffer, sizeof buffer, fmt, ap);
    return QStringLiteral("TIFF: %1%2")
        .arg(module ? QString::fromLatin1(module) + QStringLiteral(": ") : QString(),
             QString::fromLatin1(buffer));
}

// A message that cannot be kept still counts: the error is libtiff's return
// value, the text only explains it.
int onError(TIFF *, void *user, const char *module, const char *fmt, va_list ap) noexcept
{
    auto *errors = static_cast<TiffErrors *>(user);
    if (errors) {
        succeedsInCallback([&] {
            errors->last = tiffMessage(module, fmt, ap);
            if (errors->first.isEmpty())
                errors->first = errors->last;
        });
        ++errors->count;
    }
    // A nonzero return tells libtiff the message is handled, so it goes no further.
    return 1;
}

// Codecs inside TIFF (JPEG, fax) report data that ends early ("Premature
// end", "Premature EOF/EOL") only as a warning; it counts as an error, like
// a short strip.
int onWarning(TIFF *tif, void *user, const char *module, const char *fmt, va_list ap) noexcept
{
    va_list copy;
    // Formatting uses up a va_list, and onError may need the original afterwards, so the test for
    // the word works on a copy.
    va_copy(copy, ap);
    char buffer[512];
    std::vsnprintf(buffer, sizeof buffer, fmt, copy);
    va_end(copy);
    if (strcasestr(buffer, "premature"))
        return onError(tif, user, module, fmt, ap);
    return 1;
}

}  // namespace

// The bytes a client handle reads or writes, with its position.
struct TiffFile::State {
    // A set input means reading, a null one means writing to output. The input is not owned.
    TiffErrors errors;
    const QByteArray *input = nullptr;
    QByteArray output;
    qint64 size = 0;  // of the written file; output may be larger
    qint64 pos = 0;

    qint64 length() const { return input ? input->size() : size; }

    // libtiff's client callbacks: failures are its error returns.
    static tmsize_t read(thandle_t h, void *buf, tmsize_t n) noexcept
    {
        auto *s = static_cast<State *>(h);
        // Reading at or past the end gives 0 bytes, and near the end a short count, which libtiff
        // treats as its own read error.
        const qint64 count = std::clamp<qint64>(s->length() - s->pos, 0, n);
        const char *from = s->input ? s->input->constData() : s->output.constData();
        if (count > 0)
            std::memcpy(buf, from + s->pos, size_t(count));
        s->pos += count;
        return tmsize_t(count);
    }
    // Grows the buffer by half again; a file past the size limit is refused.
    static tmsize_t write(thandle_t h, void *buf, tmsize_t n) noexcept
    {
        auto *s = static_cast<State *>(h);
        // Refuses writes to a read handle and checks the limit before the buffer grows.
        if (s->input || n < 0 || s->pos + n > kMaxImageFileBytes - 1)
            return -1;
        const qint64 end = s->pos + n;
        if (end > s->output.size()) {
            // Growing in proportion keeps many small writes from copying the whole buffer each
            // time. A full buffer of 1,000,000 bytes that needs one more grows to 1,565,536.
            const qint64 grown = std::min<qint64>(
                kMaxImageFileBytes - 1, std::max<qint64>(end, qint64(s->output.size()) * 3 / 2 + 65536));
            if (!succeedsInCallback([&] { s->output.resize(qsizetype(grown), '\0'); }))
                return -1;
        }
        std::memcpy(s->output.data() + s->pos, buf, size_t(n));
        s->pos = end;
        // libtiff goes back to fill in offsets it wrote earlier; taking the maximum keeps such a
        // write from shortening the file.
        s->size = std::max(s->size, end);
        return n;
    }
    static toff_t seek(thandle_t h, toff_t offset, int whence) noexcept
    {
        auto *s = static_cast<State *>(h);
        const qint64 base = whence == SEEK_CUR ? s->pos : whence == SEEK_END ? s->length() : 0;
        // toff_t is unsigned, so a step backwards arrives as a huge number; the cast makes it
        // negative again.
        const qint64 to = base + qint64(offset);
        if (to < 0 || to > kMaxImageFileBytes)
            return toff_t(-1);
        // Writing past the end leaves zeros in the gap.
        if (!s->input && to > s->size) {
            if (to > s->output.size() && !succeedsInCallback([&] { s->output.resize(qsizetype(to), '\0'); }))
                return toff_t(-1);
            std::memset(s->output.data() + s->size, 0, size_t(to - s->size));
            s->size = to;
        }
        s->pos = to;
        return toff_t(to);
    }
    // The buffer belongs to the state, not to the libtiff handle, so the written bytes are still
    // there after closing.
    static int close(thandle_t) noexcept { return 0; }
    static toff_t sizeOf(thandle_t h) noexcept { return toff_t(static_cast<State *>(h)->length()); }
    // Bytes read are mapped, as libtiff maps a file it opens itself: its
    // checks of damaged strips differ between mapped and read data.
    static int map(thandle_t h, void **base, toff_t *size) noexcept
    {
        auto *s = static_cast<State *>(h);
        // A buffer being written may move when it grows, so it is not mapped; returning 0 makes
        // libtiff use the read callback.
        if (!s->input)
            return 0;
        *base = const_cast<char *>(s->input->constData());
        *size = toff_t(s->input->size());
        return 1;
    }
    // Nothing to release: the mapped bytes are the caller's.
    static void unmap(thandle_t, void *, toff_t) noexcept {}
};

// If opening fails, the constructor throws while m_tif is null, so no libtiff handle is left
// behind although the destructor does not run.
TiffFile::TiffFile(const QString &path, const char *mode) : d(std::make_unique<State>())
{
    open(QFile::encodeName(path).constData(), mode, false);
    if (!m_tif)
        throw ImageError(d->errors.first.isEmpty() ? QStringLiteral("TIFF: cannot open %1").arg(path)
                                                   : d->errors.first);
}

// Keeps a pointer to data, which must therefore stay alive and unchanged as long as this handle is
// open.
TiffFile::TiffFile(const QByteArray &data, const QString &name) : d(std::make_unique<State>())
{
    d->input = &data;
    open(QFile::encodeName(name).constData(), "r", true);
    if (!m_tif)
        throw ImageError(d->errors.first.isEmpty() ? QStringLiteral("TIFF: cannot read the image")
                                                   : d->errors.first);
}

// Opens for writing into memory. The name serves libtiff's messages; no file is created.
TiffFile::TiffFile() : d(std::make_unique<State>())
{
    open("memory", "w", true);
    if (!m_tif)
        throw ImageError(d->errors.first.isEmpty() ? QStringLiteral("TIFF: cannot write the image")
                                                   : d->errors.first);
}

TiffFile::~TiffFile()
{
    close();
}

void TiffFile::open(const char *name, const char *mode, bool client)
{
    static std::once_flag once;
    // The global handlers belong to the whole process, so they are switched off once, under a flag
    // that also holds when several threads open files.
    std::call_once(once, [] {
        TIFFSetErrorHandler(nullptr);
        TIFFSetWarningHandler(nullptr);
    });
    // The options are needed just for the open call and can be freed whether it succeeds or not.
    // The handlers get a pointer into the state, which therefore has to outlive the libtiff
    // handle.
    TIFFOpenOptions *opts = TIFFOpenOptionsAlloc();
    TIFFOpenOptionsSetMaxSingleMemAlloc(opts, kMaxSingleAllocation);
    TIFFOpenOptionsSetErrorHandlerExtR(opts, onError, &d->errors);
    TIFFOpenOptionsSetWarningHandlerExtR(opts, onWarning, &d->errors);
    m_tif = client ? TIFFClientOpenExt(name, mode, d.get(), State::read, State::write, State::seek,
                                       State::close, State::sizeOf, State::map, State::unmap, opts)
                   : TIFFOpenExt(name, mode, opts);
    TIFFOpenOptionsFree(opts);
}

// Closing a written file makes libtiff write what is still pending, through the callbacks.
// Clearing the pointer makes a second call, such as the destructor's, do nothing.
void TiffFile::close()
{
    if (m_tif)
        TIFFClose(m_tif);
    m_tif = nullptr;
}

const QString &TiffFile::error() const
{
    return d->errors.first;
}

const QString &TiffFile::lastError() const
{
    return d->errors.last;
}

int TiffFile::errorCount() const
{
    return d->errors.count;
}

// Call it after close, or the data libtiff still holds back is missing. It leaves an empty buffer
// and resets size and position to match.
QByteArray TiffFile::takeBytes()
{
    // Cut to the file's size in place, not copied.
    d->output.resize(qsizetype(d->size));
    d->output.squeeze();
    d->size = d->pos = 0;
    return std::exchange(d->output, QByteArray());
}

namespace {
QByteArray blobTag(TIFF *tif, ttag_t tag)
{
    uint32_t count = 0;
    void *data = nullptr;
    // The bytes are copied because libtiff owns them and may free them when the directory changes.
    if (TIFFGetField(tif, tag, &count, &data) && data && count > 0)
        return QByteArray(static_cast<const char *>(data), int(count));
    return {};
}
}  // namespace

// Asks libtiff which type it has registered for the tag, since that decides whether its count
// means bytes or groups of four: a count of 10 is then 40 bytes.
bool iptcCountedInLongs(TIFF *tif)
{
    const TIFFField *field = TIFFFieldWithTag(tif, TIFFTAG_RICHTIFFIPTC);
    return field && TIFFFieldDataType(field) == TIFF_LONG;
}

ImageParams readTiffParams(TIFF *tif, const QString &path)
{
    ImageParams p;
    p.format = QStringLiteral("TIFF");
    uint32_t w = 0, h = 0;
    uint16_t bps = 1, spp = 1;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &w);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &h);
    TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &bps);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &spp);
    if (w == 0 || h == 0)
        throw ImageError(QStringLiteral("TIFF: invalid image size"));
    // Capped so that a width above INT_MAX does not turn negative; the real size limit is left to
    // the caller.
    p.width = int(std::min<uint32_t>(w, INT_MAX));
    p.height = int(std::min<uint32_t>(h, INT_MAX));
    // Both may be up to 65535 in a damaged file: their product overflows an int.
    p.bitsPerPixel = int(std::min<qint64>(qint64(bps) * spp, INT_MAX));
    float xres = 0, yres = 0;
    uint16_t unit = RESUNIT_INCH;
    TIFFGetFieldDefaulted(tif, TIFFTAG_RESOLUTIONUNIT, &unit);
    if (TIFFGetField(tif, TIFFTAG_XRESOLUTION, &xres) && TIFFGetField(tif, TIFFTAG_YRESOLUTION, &yres) &&
        xres > 0 && yres > 0) {
        // Converts to dots per inch: 118.11 per centimetre is about 300. A file without an
        // absolute unit gives 0.
        const double factor = unit == RESUNIT_CENTIMETER ? 2.54 : unit == RESUNIT_INCH ? 1.0 : 0.0;
        p.dpiX = xres * factor;
        p.dpiY = yres * factor;
    }
    uint16_t compression = COMPRESSION_NONE;
    TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &compression);
    p.encoder.tiffCompression = compression;
    uint32_t g3 = 0;
    if (compression == COMPRESSION_CCITTFAX3 && TIFFGetField(tif, TIFFTAG_GROUP3OPTIONS, &g3))
        p.encoder.tiffG3TwoDimensional = (g3 & GROUP3OPT_2DENCODING) != 0;

    Metadata &md = p.metadata;
    md.icc = blobTag(tif, TIFFTAG_ICCPROFILE);
    md.xmp = blobTag(tif, TIFFTAG_XMLPACKET);
    {
        uint32_t count = 0;
        void *data = nullptr;
        if (TIFFGetField(tif, TIFFTAG_RICHTIFFIPTC, &count, &data) && data && count > 0) {
            const int bytes = iptcCountedInLongs(tif) ? int(count * 4) : int(count);
            md.iptc = QByteArray(static_cast<const char *>(data), bytes);
            // Data counted in groups of four is padded with zeros at the end, which are not part
            // of the IPTC records.
            while (md.iptc.endsWith('\0'))
                md.iptc.chop(1);
        }
    }
    char *description = nullptr;
    if (TIFFGetField(tif, TIFFTAG_IMAGEDESCRIPTION, &description) && description)
        md.comment = decodeText(QByteArray(description));
    // EXIF comes from a separate read of the file by path, not through this handle.
    md.exif = readMetadataFromFile(path).exif;
    p.exifOrientation = exifOrientation(md.exif);
    uint16_t orientation = ORIENTATION_TOPLEFT;
    // TIFF's own tag wins over the EXIF value when it holds 2 to 8. A missing tag or plain
    // top-left leaves the EXIF orientation in place.
    if (TIFFGetField(tif, TIFFTAG_ORIENTATION, &orientation) && orientation >= ORIENTATION_TOPRIGHT &&
        orientation <= ORIENTATION_LEFTBOT)
        p.exifOrientation = orientation;
    // The directory that was current is selected again after counting, because callers go on
    // reading tags and pixels from the same handle.
    const tdir_t current = TIFFCurrentDirectory(tif);
    p.pageCount = std::max(1, int(TIFFNumberOfDirectories(tif)));
    TIFFSetDirectory(tif, current);
    return p;
}

// The order of the tests matters: a palette image is Palette at any depth, and 16-bit grey is
// Deep16 rather than Grey. Grey at depths such as 4 bits falls through to Rgb.
PixelLayout tiffLayout(TIFF *tif)
{
    uint16_t bps = 1, spp = 1, photometric = PHOTOMETRIC_MINISBLACK;
    TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &bps);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &spp);
    TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &photometric);
    if (photometric == PHOTOMETRIC_PALETTE)
        return PixelLayout::Palette;
    if (bps == 1 && spp == 1)
        return PixelLayout::OneBit;
    if (bps == 16)
        return PixelLayout::Deep16;
    if ((photometric == PHOTOMETRIC_MINISBLACK || photometric == PHOTOMETRIC_MINISWHITE) && bps == 8)
        return PixelLayout::Grey;
    return PixelLayout::Rgb;
}

bool tiffHasAlpha(TIFF *tif)
{
    uint16_t count = 0;
    uint16_t *types = nullptr;
    if (!TIFFGetField(tif, TIFFTAG_EXTRASAMPLES, &count, &types) || !types)
        return false;
    for (uint16_t i = 0; i < count; ++i) {
        if (types[i] == EXTRASAMPLE_ASSOCALPHA || types[i] == EXTRASAMPLE_UNASSALPHA)
            return true;
    }
    return false;
}

// Compares the raw size of the picture with the most the file could unpack to, before memory is
// spent on it. An uncompressed 10000 x 10000 RGB image at 8 bits needs 300,000,000 bytes, so a
// file of a few kilobytes is refused.
void requireEnoughTiffData(TIFF *tif, qint64 fileBytes)
{
    uint32_t w = 0, h = 0;
    uint16_t bps = 1, spp = 1, compression = COMPRESSION_NONE;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &w);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &h);
    TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &bps);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &spp);
    TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &compression);
    // Calculated as double because the product of four damaged tags can overflow 64-bit integers.
    const double rawBytes = double(w) * h * spp * bps / 8;
    double expansion = 0;  // 0: no bound known
    switch (compression) {
    case COMPRESSION_NONE:
        expansion = 1;
        break;
    case COMPRESSION_PACKBITS:
        expansion = 128;
        break;
    case COMPRESSION_ADOBE_DEFLATE:
    case COMPRESSION_DEFLATE:
        expansion = 1032;
        break;
    case COMPRESSION_LZW:
        expansion = 4096;
        break;
    case COMPRESSION_JPEG:
    case COMPRESSION_OJPEG:
        expansion = 64.0 * spp * bps;  // a bit for each block of 64 pixels at the least
        break;
    case COMPRESSION_CCITTRLE:
    case COMPRESSION_CCITTRLEW:
    case COMPRESSION_CCITTFAX3:
    case COMPRESSION_CCITTFAX4:
        // Fax coding can store a blank row in a single bit whatever its width, so rows are counted
        // instead of bytes: 1000 bytes hold at most 8000 rows. The -1 forces the error below.
        if (double(h) > double(fileBytes) * 8)
            expansion = -1;
        break;
    default:
        break;
    }
    // The extra 1024 bytes leave some tolerance for small files. Compressions without a known
    // bound keep 0 and skip the test.
    if (expansion < 0 || (expansion > 0 && rawBytes > (double(fileBytes) + 1024) * expansion))
        throw ImageError(
            QStringLiteral("TIFF: the file is truncated (too little image data for %1x%2 pixels)")
                .arg(w)
                .arg(h));
}
