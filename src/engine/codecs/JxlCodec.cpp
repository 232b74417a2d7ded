/*
 * Decodes JPEG XL data held in memory with libjxl, giving header facts, full pixels or a
 * thumbnail. Probing and full decoding share the event loop in run, which answers each decoder
 * event it needs by filling parameters, metadata or pixels, and reports trouble by throwing
 * through fail. The thumbnail path probes first for a checked size, then drives a decoder of its
 * own in two passes. The codec class adds file reading on top.
 */
#include "engine/codecs/JxlCodec.h"

#include "engine/ImageError.h"
#include "engine/MetadataIO.h"
#include "engine/base/FileBytes.h"

#include <QImage>

#include <cstring>
#include <jxl/decode.h>
#include <memory>

namespace {

const QString kWhat = QStringLiteral("JXL");
constexpr size_t kMaxBoxBytes = 32 * 1024 * 1024;

bool isJxl(const QByteArray &head)
{
    // Matches either the mark of a bare codestream or the signature of the container form. The
    // length 12 is given because the signature starts with zero bytes, where a C string would end.
    return head.startsWith("\xFF\x0A") || head.startsWith(QByteArray("\0\0\0\x0CJXL \r\n\x87\n", 12));
}

[[noreturn]] void fail(const char *what)
{
    throw ImageError(QStringLiteral("JXL: %1").arg(QLatin1String(what)));
}

// Gray has no primaries to compare, so they are skipped there. When this holds, run leaves the ICC
// field empty.
bool isSrgb(const JxlColorEncoding &c)
{
    return c.color_space != JXL_COLOR_SPACE_XYB && c.color_space != JXL_COLOR_SPACE_UNKNOWN &&
           c.white_point == JXL_WHITE_POINT_D65 && c.transfer_function == JXL_TRANSFER_FUNCTION_SRGB &&
           (c.color_space == JXL_COLOR_SPACE_GRAY || c.primaries == JXL_PRIMARIES_SRGB);
}

// A box being collected: the decoder fills the buffer, which grows on demand.
struct BoxSink {
    // Null while no box is being collected, which makes finish harmless to call at every box
    // boundary.
    QByteArray *target = nullptr;
    QByteArray buffer;

    void start(JxlDecoder *dec, QByteArray *into)
    {
        target = into;
        buffer = QByteArray(65536, '\0');
        if (JxlDecoderSetBoxBuffer(dec, reinterpret_cast<uint8_t *>(buffer.data()), size_t(buffer.size())) !=
            JXL_DEC_SUCCESS)
            fail("cannot read a metadata box");
    }
    // Doubling from 65536 bytes reaches the limit of 32 MiB after nine steps; a box that needs a
    // tenth is refused.
    void grow(JxlDecoder *dec)
    {
        // The buffer is taken back before the resize, which may move the bytes while libjxl still
        // holds the old address. The result counts unwritten bytes: with 0 of 65536 left, writing
        // resumes at 65536 in a buffer of 131072.
        const size_t unused = JxlDecoderReleaseBoxBuffer(dec);
        const qsizetype used = buffer.size() - qsizetype(unused);
        if (size_t(buffer.size()) * 2 > kMaxBoxBytes)
            fail("metadata box too large");
        buffer.resize(buffer.size() * 2);
        if (JxlDecoderSetBoxBuffer(dec, reinterpret_cast<uint8_t *>(buffer.data()) + used,
                                   size_t(buffer.size() - used)) != JXL_DEC_SUCCESS)
            fail("cannot read a metadata box");
    }
    // Runs when the next box begins and once more after the loop, which is how the last box gets
    // stored. A later box of the same type replaces the earlier one.
    void finish(JxlDecoder *dec)
    {
        if (!target)
            return;
        const size_t unused = JxlDecoderReleaseBoxBuffer(dec);
        buffer.truncate(buffer.size() - qsizetype(unused));
        *target = buffer;
        target = nullptr;
    }
};

// The EXIF box starts with the offset of the TIFF header within it.
QByteArray tiffStructureOf(const QByteArray &box)
{
    if (box.size() < 4)
        return {};
    const auto *p = reinterpret_cast<const uchar *>(box.constData());
    // Big-endian, counted from the byte after these four. In a box of 20 bytes, offset 6 gives the
    // bytes from 10 on, while one above 16 points outside and gives an empty result.
    const quint32 offset = quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | p[3];
    return offset > quint32(box.size() - 4) ? QByteArray() : box.mid(4 + qsizetype(offset));
}

// A decoder freed on every way out.
using OwnedDecoder = std::unique_ptr<JxlDecoder, decltype(&JxlDecoderDestroy)>;

OwnedDecoder newDecoder()
{
    OwnedDecoder decoder(JxlDecoderCreate(nullptr), &JxlDecoderDestroy);
    if (!decoder)
        fail("out of memory");
    return decoder;
}

// Loops until the decoder reports success or a second frame asks for a buffer. With headerOnly no
// pixels are requested, but the loop still goes on past the header, so a probe also collects the
// profile, EXIF and XMP.
LoadedImage run(const QByteArray &data, bool headerOnly)
{
    if (!isJxl(data))
        fail("not a JPEG XL file");
    const OwnedDecoder holder = newDecoder();
    JxlDecoder *dec = holder.get();
    int events = JXL_DEC_BASIC_INFO | JXL_DEC_COLOR_ENCODING | JXL_DEC_BOX;
    if (!headerOnly)
        events |= JXL_DEC_FULL_IMAGE;
    if (JxlDecoderSubscribeEvents(dec, events) != JXL_DEC_SUCCESS)
        fail("decoder set-up failed");
    // Has Brotli-compressed boxes delivered unpacked. The JXL_TRUE passed to JxlDecoderGetBoxType
    // goes with it: the type is then that of the content, not of the wrapper.
    JxlDecoderSetDecompressBoxes(dec, JXL_TRUE);
    JxlDecoderSetInput(dec, reinterpret_cast<const uint8_t *>(data.constData()), size_t(data.size()));
    JxlDecoderCloseInput(dec);

    // Four channels of 8 bits; alignment 0 means rows without padding, which the exact size
    // comparison below relies on.
    const JxlPixelFormat format{4, JXL_TYPE_UINT8, JXL_NATIVE_ENDIAN, 0};
    LoadedImage out;
    ImageParams &p = out.params;
    p.format = kWhat;
    QByteArray exifBox;
    BoxSink box;
    bool haveInfo = false;
    bool havePixels = false;
    for (;;) {
        const JxlDecoderStatus status = JxlDecoderProcessInput(dec);
        if (status == JXL_DEC_ERROR)
            fail("damaged file");
        if (status == JXL_DEC_NEED_MORE_INPUT)
            fail("the file is cut short");
        if (status == JXL_DEC_SUCCESS)
            break;
        if (status == JXL_DEC_BASIC_INFO) {
            JxlBasicInfo info;
            if (JxlDecoderGetBasicInfo(dec, &info) != JXL_DEC_SUCCESS)
                fail("damaged header");
            // Clamped so that the cast cannot turn negative: 3000000000 becomes 2147483647, which
            // checkImageSize then judges before pixel memory is allocated.
            p.width = int(std::min<uint32_t>(info.xsize, INT_MAX));
            p.height = int(std::min<uint32_t>(info.ysize, INT_MAX));
            // Alpha counts as one more channel at the colour depth: 8-bit RGB with alpha gives 8 *
            // (3 + 1) = 32.
            p.bitsPerPixel =
                int(info.bits_per_sample) * (info.num_color_channels + (info.alpha_bits ? 1 : 0));
            p.pageCount = 1;
            checkImageSize(p.width, p.height, kWhat);
            out.raster.hasAlpha = info.alpha_bits > 0;
            haveInfo = true;
        } else if (status == JXL_DEC_COLOR_ENCODING) {
            JxlColorEncoding encoding;
            const bool plainSrgb =
                JxlDecoderGetColorAsEncodedProfile(dec, nullptr, JXL_COLOR_PROFILE_TARGET_DATA, &encoding) ==
                    JXL_DEC_SUCCESS &&
                isSrgb(encoding);
            size_t size = 0;
            // A profile that is missing, empty or above 32 MiB is passed over without failing the
            // image, and a failed read clears the array again.
            if (!plainSrgb &&
                JxlDecoderGetICCProfileSize(dec, &format, JXL_COLOR_PROFILE_TARGET_DATA, &size) ==
                    JXL_DEC_SUCCESS &&
                size > 0 && size <= kMaxBoxBytes) {
                p.metadata.icc = QByteArray(qsizetype(size), '\0');
                if (JxlDecoderGetColorAsICCProfile(dec, &format, JXL_COLOR_PROFILE_TARGET_DATA,
                                                   reinterpret_cast<uint8_t *>(p.metadata.icc.data()),
                                                   size) != JXL_DEC_SUCCESS)
                    p.metadata.icc.clear();
            }
        } else if (status == JXL_DEC_NEED_IMAGE_OUT_BUFFER) {
            if (havePixels)
                break;  // the frames after the first are not wanted
            if (!haveInfo)
                fail("damaged file");
            const bool alpha = out.raster.hasAlpha;
            out.raster = Raster(p.width, p.height, alpha);
            size_t needed = 0;
            if (JxlDecoderImageOutBufferSize(dec, &format, &needed) != JXL_DEC_SUCCESS ||
                needed != out.raster.pixels.size())
                fail("unexpected image layout");
            if (JxlDecoderSetImageOutBuffer(dec, &format, out.raster.pixels.data(), needed) !=
                JXL_DEC_SUCCESS)
                fail("cannot decode the image");
        } else if (status == JXL_DEC_FULL_IMAGE) {
            havePixels = true;
        } else if (status == JXL_DEC_BOX) {
            // The previous box must be stored before start reuses the sink. Boxes of other types
            // get no buffer, so their contents are skipped.
            box.finish(dec);
            JxlBoxType type;
            if (JxlDecoderGetBoxType(dec, type, JXL_TRUE) != JXL_DEC_SUCCESS)
                fail("damaged box");
            if (std::memcmp(type, "Exif", 4) == 0)
                box.start(dec, &exifBox);
            else if (std::memcmp(type, "xml ", 4) == 0)
                box.start(dec, &p.metadata.xmp);
        } else if (status == JXL_DEC_BOX_NEED_MORE_OUTPUT) {
            box.grow(dec);
        }
    }
    box.finish(dec);
    if (!haveInfo || (!headerOnly && !havePixels))
        fail("no image in the file");
    p.metadata.exif = tiffStructureOf(exifBox);
    // The decoder has turned the pixels upright already.
    if (exifOrientation(p.metadata.exif) != 1)
        p.metadata.exif = exifAfterRotation(p.metadata.exif, QImage());
    // Alpha is the last of each pixel's four bytes, at indexes 3, 7, 11 and so on.
    if (!out.raster.hasAlpha && !headerOnly) {
        for (size_t i = 3; i < out.raster.pixels.size(); i += 4)
            out.raster.pixels[i] = 255;
    }
    return out;
}

class JxlCodec : public Codec {
public:
    QString name() const override { return kWhat; }
    bool sniff(const QByteArray &head) const override { return isJxl(head); }
    std::optional<ImageParams> probe(const QString &path) const override
    {
        // An ImageError turns into an empty result here, whereas load lets it reach the caller.
        try {
            return probeJxl(readWholeFile(path));
        } catch (const ImageError &) {
            return std::nullopt;
        }
    }
    LoadedImage load(const QString &path) const override { return decodeJxl(readWholeFile(path)); }
};

}  // namespace

LoadedImage decodeJxl(const QByteArray &data)
{
    return run(data, false);
}

bool looksLikeJxl(const QByteArray &head)
{
    return isJxl(head);
}

ImageParams probeJxl(const QByteArray &data)
{
    return run(data, true).params;
}

// The first pass reads the basic info to choose between preview and first frame, the second
// decodes the choice. Probing beforehand puts the size through checkImageSize before the image is
// allocated.
QImage decodeJxlThumbnail(const QByteArray &data, QSize atLeast)
{
    const ImageParams header = probeJxl(data);
    const OwnedDecoder holder = newDecoder();
    JxlDecoder *dec = holder.get();
    if (JxlDecoderSubscribeEvents(dec, JXL_DEC_BASIC_INFO) != JXL_DEC_SUCCESS)
        fail("decoder set-up failed");
    JxlDecoderSetInput(dec, reinterpret_cast<const uint8_t *>(data.constData()), size_t(data.size()));
    JxlDecoderCloseInput(dec);
    JxlBasicInfo info;
    if (JxlDecoderProcessInput(dec) != JXL_DEC_BASIC_INFO ||
        JxlDecoderGetBasicInfo(dec, &info) != JXL_DEC_SUCCESS)
        fail("damaged header");
    // Sides as shown: the decoder turns the pixels by the orientation.
    const bool sideways = info.orientation > 4;
    // Orientations 5 to 8 swap the sides, so a stored preview of 120 x 80 counts as 80 x 120.
    const auto shown = [sideways](uint32_t w, uint32_t h) {
        return sideways ? QSize(int(h), int(w)) : QSize(int(w), int(h));
    };
    const QSize previewSize = shown(info.preview.xsize, info.preview.ysize);
    // The upper bounds matter too: a preview no larger than the picture stays within the size
    // already checked.
    const bool usePreview = info.have_preview && previewSize.width() >= atLeast.width() &&
                            previewSize.height() >= atLeast.height() && previewSize.width() <= header.width &&
                            previewSize.height() <= header.height;

    // Again from the start, for the pixels: the preview, or the first frame
    // as soon as its low-resolution (DC) pass is in, upsampled by libjxl.
    JxlDecoderRewind(dec);
    // After the rewind libjxl starts over, so both the events and the input have to be set again
    // before processing.
    int events = usePreview ? JXL_DEC_PREVIEW_IMAGE : JXL_DEC_FRAME_PROGRESSION | JXL_DEC_FULL_IMAGE;
    if (JxlDecoderSubscribeEvents(dec, events) != JXL_DEC_SUCCESS)
        fail("decoder set-up failed");
    if (!usePreview)
        JxlDecoderSetProgressiveDetail(dec, kDC);
    JxlDecoderSetInput(dec, reinterpret_cast<const uint8_t *>(data.constData()), size_t(data.size()));
    JxlDecoderCloseInput(dec);
    const JxlPixelFormat format{4, JXL_TYPE_UINT8, JXL_NATIVE_ENDIAN, 0};
    const QSize size = usePreview ? previewSize : QSize(header.width, header.height);
    QImage image(size, QImage::Format_RGBA8888);
    if (image.isNull())
        fail("out of memory");
    const size_t bytes = size_t(image.sizeInBytes());
    for (;;) {
        const JxlDecoderStatus status = JxlDecoderProcessInput(dec);
        size_t needed = 0;
        if (status == JXL_DEC_NEED_PREVIEW_OUT_BUFFER) {
            if (JxlDecoderPreviewOutBufferSize(dec, &format, &needed) != JXL_DEC_SUCCESS || needed != bytes ||
                JxlDecoderSetPreviewOutBuffer(dec, &format, image.bits(), bytes) != JXL_DEC_SUCCESS)
                fail("unexpected preview layout");
        } else if (status == JXL_DEC_NEED_IMAGE_OUT_BUFFER) {
            if (JxlDecoderImageOutBufferSize(dec, &format, &needed) != JXL_DEC_SUCCESS || needed != bytes ||
                JxlDecoderSetImageOutBuffer(dec, &format, image.bits(), bytes) != JXL_DEC_SUCCESS)
                fail("unexpected image layout");
        } else if (status == JXL_DEC_FRAME_PROGRESSION) {
            // Writes the coarse pass into the image. If that fails, the loop simply carries on
            // until the full frame arrives.
            if (JxlDecoderFlushImage(dec) == JXL_DEC_SUCCESS)
                break;
        } else if (status == JXL_DEC_PREVIEW_IMAGE || status == JXL_DEC_FULL_IMAGE) {
            break;
        } else if (status == JXL_DEC_ERROR || status == JXL_DEC_NEED_MORE_INPUT ||
                   status == JXL_DEC_SUCCESS) {
            fail("damaged file");
        }
    }
    // Gives callers a format without an alpha channel, where the fourth byte carries no meaning.
    if (!info.alpha_bits)
        return image.convertToFormat(QImage::Format_RGBX8888);
    return image;
}

std::unique_ptr<Codec> makeJxlCodec()
{
    return std::make_unique<JxlCodec>();
}
