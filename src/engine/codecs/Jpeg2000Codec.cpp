/*
 * Decodes JPEG 2000 files, boxed (JP2) or bare codestreams, from memory through OpenJPEG. A
 * Session feeds the bytes to the library through callbacks and checks the header on construction;
 * probing stops there, while decodeJpeg2000 goes on to Session::decode and then builds four-byte
 * pixels, using sampleAt to find each component's sample and to8Bit to scale it. Failures inside a
 * Session surface as ImageError, with the library's first message attached if there is one.
 */
#include "engine/codecs/Jpeg2000Codec.h"

#include "engine/base/FileBytes.h"
#include "engine/codecs/ByteReader.h"
#include "engine/codecs/Codec.h"
#include "engine/codecs/CodecSupport.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <openjpeg.h>

namespace {

// The length is given because the signature begins with zero bytes, which would end a plain C
// string at once.
const QByteArray kJp2Signature("\0\0\0\x0cjP  \r\n\x87\n", 12);
const QByteArray kCodestreamStart("\xff\x4f\xff\x51", 4);
// Probing reads at most this much: the main header sits at the start.
constexpr qint64 kProbeBytes = 1 << 20;
constexpr int kMaxComponents = 16384;

bool isJp2(const QByteArray &d)
{
    return d.startsWith(kJp2Signature);
}
bool isCodestream(const QByteArray &d)
{
    return d.startsWith(kCodestreamStart);
}

// OpenJPEG reads through callbacks; this one serves a byte array.
struct MemorySource {
    // Borrowed: the array must outlive the Session that reads from it.
    const QByteArray *data;
    qint64 pos = 0;
};

OPJ_SIZE_T readBytes(void *buffer, OPJ_SIZE_T n, void *user) noexcept
{
    auto *src = static_cast<MemorySource *>(user);
    const qint64 left = src->data->size() - src->pos;
    // OpenJPEG takes -1, not 0, as the end of the stream.
    if (left <= 0)
        return OPJ_SIZE_T(-1);
    const qint64 count = std::min<qint64>(left, qint64(n));
    memcpy(buffer, src->data->constData() + src->pos, size_t(count));
    src->pos += count;
    return OPJ_SIZE_T(count);
}

OPJ_OFF_T skipBytes(OPJ_OFF_T n, void *user) noexcept
{
    auto *src = static_cast<MemorySource *>(user);
    // Stops at either end of the data. With 10 bytes left, a skip of 20 moves and returns 10; a
    // further skip of 5 cannot move and returns -1.
    const qint64 target = std::clamp<qint64>(src->pos + n, 0, src->data->size());
    const qint64 moved = target - src->pos;
    src->pos = target;
    return moved == n ? n : (moved == 0 && n != 0 ? -1 : moved);
}

OPJ_BOOL seekBytes(OPJ_OFF_T to, void *user) noexcept
{
    auto *src = static_cast<MemorySource *>(user);
    // The position just past the last byte is allowed; a refused seek leaves the position as it
    // was.
    if (to < 0 || to > src->data->size())
        return OPJ_FALSE;
    src->pos = to;
    return OPJ_TRUE;
}

void quiet(const char *, void *) noexcept {}
// The decoder's failure is its return value; a message that cannot be kept
// only makes the error text more general.
void keepError(const char *msg, void *user) noexcept
{
    auto *last = static_cast<QString *>(user);
    // Keeps the first message and ignores later ones.
    if (last->isEmpty())
        succeedsInCallback([&] { *last = QString::fromUtf8(msg).trimmed(); });
}

struct CodecDeleter {
    void operator()(opj_codec_t *c) const { opj_destroy_codec(c); }
};
struct StreamDeleter {
    void operator()(opj_stream_t *s) const { opj_stream_destroy(s); }
};
struct ImageDeleter {
    void operator()(opj_image_t *i) const { opj_image_destroy(i); }
};

// One decoding session over a byte array: header read on construction.
class Session {
public:
    // OpenJPEG keeps the addresses of m_source and m_error, so a Session must stay where it was
    // built and not be moved or copied.
    explicit Session(const QByteArray &data) : m_source{&data}
    {
        if (!isJp2(data) && !isCodestream(data))
            throw ImageError(QStringLiteral("JPEG 2000: not a JPEG 2000 file"));
        m_format = isJp2(data) ? QStringLiteral("JP2") : QStringLiteral("J2K");
        m_codec.reset(opj_create_decompress(isJp2(data) ? OPJ_CODEC_JP2 : OPJ_CODEC_J2K));
        if (!m_codec)
            throw ImageError(QStringLiteral("JPEG 2000: decoder not available"));
        opj_set_info_handler(m_codec.get(), quiet, nullptr);
        opj_set_warning_handler(m_codec.get(), quiet, nullptr);
        opj_set_error_handler(m_codec.get(), keepError, &m_error);
        opj_dparameters_t parameters;
        opj_set_default_decoder_parameters(&parameters);
        if (!opj_setup_decoder(m_codec.get(), &parameters))
            fail(QStringLiteral("cannot set up the decoder"));

        m_stream.reset(opj_stream_create(OPJ_J2K_STREAM_CHUNK_SIZE, OPJ_TRUE));
        // No free function is passed, since m_source belongs to the Session and not to the stream.
        opj_stream_set_user_data(m_stream.get(), &m_source, nullptr);
        opj_stream_set_user_data_length(m_stream.get(), OPJ_UINT64(data.size()));
        opj_stream_set_read_function(m_stream.get(), readBytes);
        opj_stream_set_skip_function(m_stream.get(), skipBytes);
        opj_stream_set_seek_function(m_stream.get(), seekBytes);

        opj_image_t *image = nullptr;
        if (!opj_read_header(m_stream.get(), m_codec.get(), &image) || !image) {
            // The image is not yet in m_image, so it has to be released by hand before fail()
            // throws; a null image is accepted.
            opj_image_destroy(image);
            fail(QStringLiteral("cannot read the header"));
        }
        // Owned from here on, so the checks below can throw without leaking it.
        m_image.reset(image);
        if (image->numcomps == 0 || image->numcomps > kMaxComponents || !image->comps)
            fail(QStringLiteral("no image components"));
        // Checked before decode() produces any samples. The corners are unsigned; widening first
        // makes x1 < x0 a negative width instead of a huge wrapped one.
        checkImageSize(qint64(image->x1) - image->x0, qint64(image->y1) - image->y0,
                       QStringLiteral("JPEG 2000"));
        for (OPJ_UINT32 i = 0; i < image->numcomps; ++i) {
            const opj_image_comp_t &c = image->comps[i];
            // sampleAt divides by dx and dy, and to8Bit shifts by prec - 1 and divides by a
            // maximum that would be 0 at zero precision.
            if (c.dx == 0 || c.dy == 0 || c.prec == 0 || c.prec > 31)
                fail(QStringLiteral("unsupported component"));
        }
    }

    opj_image_t *image() const { return m_image.get(); }
    const QString &format() const { return m_format; }

    // Fills in the sample arrays that sampleAt reads; the header alone leaves only the geometry to
    // rely on.
    void decode()
    {
        if (!opj_decode(m_codec.get(), m_stream.get(), m_image.get()) ||
            !opj_end_decompress(m_codec.get(), m_stream.get()))
            fail(QStringLiteral("cannot decode the image"));
        for (OPJ_UINT32 i = 0; i < m_image->numcomps; ++i) {
            const opj_image_comp_t &c = m_image->comps[i];
            // sampleAt clamps to w - 1 and h - 1, which needs at least one column and one row.
            if (!c.data || c.w == 0 || c.h == 0)
                fail(QStringLiteral("image data missing"));
        }
    }

    [[noreturn]] void fail(const QString &what) const
    {
        // The library's message, if one was kept, follows in brackets.
        throw ImageError(
            QStringLiteral("JPEG 2000: %1%2")
                .arg(what, m_error.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(m_error)));
    }

private:
    // Members are destroyed in reverse order, so the image, stream and codec go before the source
    // and error text that they point to.
    MemorySource m_source;
    QString m_format;
    QString m_error;
    std::unique_ptr<opj_codec_t, CodecDeleter> m_codec;
    std::unique_ptr<opj_stream_t, StreamDeleter> m_stream;
    std::unique_ptr<opj_image_t, ImageDeleter> m_image;
};

// A component's sample as 8 bits, whatever its precision and sign.
uint8_t to8Bit(int value, const opj_image_comp_t &c)
{
    qint64 v = value;
    // Moves a signed range up to start at 0: at 8 bits, -128 becomes 0 and 127 becomes 255.
    if (c.sgnd)
        v += qint64(1) << (c.prec - 1);
    const qint64 max = (qint64(1) << c.prec) - 1;
    v = std::clamp<qint64>(v, 0, max);
    // High precisions keep their top 8 bits: the 12-bit sample 2048 becomes 2048 >> 4 = 128.
    if (c.prec >= 8)
        return uint8_t(v >> (c.prec - 8));
    // Low precisions are stretched to the full range with rounding: the 4-bit sample 7 gives (1785
    // + 7) / 15 = 119, and 15 gives 255.
    return uint8_t((v * 255 + max / 2) / max);
}

// The sample of component c that covers reference-grid pixel (x, y).
int sampleAt(const opj_image_t *img, const opj_image_comp_t &c, int x, int y)
{
    // Subsampled components repeat samples: with dx = 2 and both origins 0, x = 4 and x = 5 both
    // give column 2.
    qint64 cx = (qint64(img->x0) + x) / c.dx - c.x0;
    qint64 cy = (qint64(img->y0) + y) / c.dy - c.y0;
    // The division rounds down, so it can land before the component's origin: img->x0 = 1, dx = 2
    // and c.x0 = 1 give 0 - 1 = -1 at x = 0, which becomes column 0.
    cx = std::clamp<qint64>(cx, 0, c.w - 1);
    cy = std::clamp<qint64>(cy, 0, c.h - 1);
    return c.data[cy * c.w + cx];
}

// Needs only the header, so it works before decode(). The narrowing to int relies on the size
// check in the Session constructor.
ImageParams paramsOf(const Session &s)
{
    const opj_image_t *img = s.image();
    ImageParams p;
    p.format = s.format();
    p.width = int(img->x1 - img->x0);
    p.height = int(img->y1 - img->y0);
    // Sums the precisions of at most four components, so three of 8 bits give 24 and extra planes
    // are not counted.
    int bits = 0;
    for (OPJ_UINT32 i = 0; i < std::min<OPJ_UINT32>(img->numcomps, 4); ++i)
        bits += int(img->comps[i].prec);
    p.bitsPerPixel = bits;
    return p;
}

class Jpeg2000Codec : public Codec {
public:
    QString name() const override { return QStringLiteral("JPEG 2000"); }
    bool sniff(const QByteArray &head) const override { return isJp2(head) || isCodestream(head); }
    std::optional<ImageParams> probe(const QString &path) const override
    {
        // An unreadable header becomes nullopt here, while load() lets the ImageError through.
        try {
            return probeJpeg2000(readFileHead(path, kProbeBytes));
        } catch (const ImageError &) {
            return std::nullopt;
        }
    }
    LoadedImage load(const QString &path) const override { return decodeJpeg2000(readWholeFile(path)); }
};

}  // namespace

// Never calls decode(), so the start of a file is enough as long as it holds the main header.
ImageParams probeJpeg2000(const QByteArray &head)
{
    Session s(head);
    return paramsOf(s);
}

LoadedImage decodeJpeg2000(const QByteArray &data)
{
    Session s(data);
    s.decode();
    // Owned by s, and valid only while s lives.
    const opj_image_t *img = s.image();
    const int n = int(img->numcomps);
    // Three or more components are colour (the JP2 reader has already applied
    // any palette); one or two are grey. A fourth or second is alpha.
    const bool colour = n >= 3;
    // Two components are grey and alpha only when the second is marked so or
    // covers the same grid (two unrelated planes show the first alone).
    const opj_image_comp_t &c0 = img->comps[0];
    const bool alpha =
        n >= 4 ||
        (n == 2 && (img->comps[1].alpha || (img->comps[1].dx == c0.dx && img->comps[1].dy == c0.dy)));
    // Converted only when the file declares sYCC; three components in any other colour space are
    // taken as RGB unchanged.
    const bool ycc = colour && img->color_space == OPJ_CLRSPC_SYCC;

    LoadedImage result;
    result.params = paramsOf(s);
    Raster &r = result.raster;
    r = Raster(result.params.width, result.params.height, alpha);
    for (int y = 0; y < r.height; ++y) {
        uint8_t *dst = r.row(y);
        for (int x = 0; x < r.width; ++x, dst += 4) {
            if (colour) {
                int v[3];
                for (int c = 0; c < 3; ++c)
                    v[c] = to8Bit(sampleAt(img, img->comps[c], x, y), img->comps[c]);
                if (ycc) {
                    // Chroma is centred on 128 after to8Bit, whether it was stored signed or
                    // unsigned. Y = 100, Cb = 128, Cr = 228 gives cb = 0, cr = 100 and so R 240, G
                    // 29, B 100.
                    const double yy = v[0], cb = v[1] - 128.0, cr = v[2] - 128.0;
                    v[0] = int(std::lround(yy + 1.402 * cr));
                    v[1] = int(std::lround(yy - 0.344136 * cb - 0.714136 * cr));
                    v[2] = int(std::lround(yy + 1.772 * cb));
                }
                // The conversion can leave the byte range: Y = 255 with Cr = 255 puts red at 433,
                // which a bare cast would wrap.
                for (int c = 0; c < 3; ++c)
                    dst[c] = uint8_t(std::clamp(v[c], 0, 255));
            } else {
                dst[0] = dst[1] = dst[2] = to8Bit(sampleAt(img, img->comps[0], x, y), img->comps[0]);
            }
            // Alpha follows the colour components: index 3 after three of them, index 1 after
            // grey.
            const int a = colour ? 3 : 1;
            dst[3] = alpha ? to8Bit(sampleAt(img, img->comps[a], x, y), img->comps[a]) : 255;
        }
    }
    // The first component alone decides this. The raster holds 8-bit values either way, and depth
    // takes precedence over the colour or grey layout.
    const bool deep = img->comps[0].prec > 8;
    r.layout = deep ? PixelLayout::Deep16 : colour ? PixelLayout::Rgb : PixelLayout::Grey;
    return result;
}

std::unique_ptr<Codec> makeJpeg2000Codec()
{
    return std::make_unique<Jpeg2000Codec>();
}
