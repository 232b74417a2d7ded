// The DICOM decoder module: GDCM reads the file; the first frame comes back
// as 8-bit RGBA, grey images windowed to 8 bits by the file's window when it
// has one, else by the full range of the frame.

#include "engine/codecs/DicomDecoderApi.h"

#include <algorithm>
#include <cmath>
#include <gdcmImageApplyLookupTable.h>
#include <gdcmImageReader.h>
#include <gdcmReader.h>
#include <gdcmStringFilter.h>
#include <gdcmTrace.h>
#include <limits>
#include <optional>
#include <stdexcept>

namespace {

// Decoded pixel data larger than this (all frames together) is refused.
constexpr unsigned long kMaxBufferBytes = 1ul << 30;

// A failure with the message the program shows.
struct DicomFailure {
    QString message;
};

// Ends the decoding from any depth. DicomFailure doesn't derive from std::exception, so loadFrame
// catches it in a handler of its own and passes the message on unchanged.
[[noreturn]] void fail(const QString &message)
{
    throw DicomFailure{message};
}

// The tags kept with the image, as "gggg,eeee" -> value.
const std::vector<gdcm::Tag> &keptTags()
{
    // Built on the first call and shared afterwards. The order here is the order of the entries in
    // frame.tags. The last two are the window centre and width that decodeFirstFrame also reads.
    static const std::vector<gdcm::Tag> tags = {
        {0x0008, 0x0060}, {0x0008, 0x0020}, {0x0008, 0x0070}, {0x0008, 0x103E},
        {0x0010, 0x0010}, {0x0010, 0x0020}, {0x0028, 0x1050}, {0x0028, 0x1051},
    };
    return tags;
}

// The element's value as text, whatever its stored type, without the spaces that pad it. A missing
// element and an empty one both give an empty string, so callers can't tell them apart.
QString tagValue(const gdcm::File &file, const gdcm::Tag &tag)
{
    if (!file.GetDataSet().FindDataElement(tag))
        return {};
    gdcm::StringFilter filter;
    filter.SetFile(file);
    return QString::fromStdString(filter.ToString(tag)).trimmed();
}

// The first value of a multi-valued decimal string.
std::optional<double> firstNumber(const QString &text)
{
    bool ok = false;
    const double v = text.section(QLatin1Char('\\'), 0, 0).trimmed().toDouble(&ok);
    return ok && std::isfinite(v) ? std::optional(v) : std::nullopt;
}

void collectTags(const gdcm::File &file, QList<QPair<QString, QString>> &tags)
{
    for (const gdcm::Tag &tag : keptTags()) {
        const QString value = tagValue(file, tag);
        // Absent and empty elements leave no entry. Both halves of the key are padded to four hex
        // digits and put in upper case, so group 0x0008 with element 0x103E becomes "0008,103E";
        // the value keeps its case.
        if (!value.isEmpty())
            tags.append({QStringLiteral("%1,%2")
                             .arg(tag.GetGroup(), 4, 16, QLatin1Char('0'))
                             .arg(tag.GetElement(), 4, 16, QLatin1Char('0'))
                             .toUpper(),
                         value});
    }
}

// Sample i of the buffer as a number, honouring stored bits and sign.
class SampleReader {
public:
    // Keeps only a pointer into the buffer, which must outlive the reader.
    SampleReader(const char *data, const gdcm::PixelFormat &pf) : m_data(data), m_type(pf.GetScalarType())
    {
        const int stored = pf.GetBitsStored();
        const int allocated = pf.GetBitsAllocated();
        // Masking is needed only when a sample has fewer significant bits than its container. With
        // 16 of 16 bits stored, the typed read already gives the right value and sign.
        m_mask = stored > 0 && stored < 32 && stored < allocated;
        m_bits = stored;
        // The distance of the lowest stored bit from bit 0: 12 bits stored with high bit 15 give a
        // shift of 4, with high bit 11 a shift of 0.
        m_shift = std::max(0, int(pf.GetHighBit()) + 1 - stored);
        m_signed = pf.GetPixelRepresentation() == 1;
    }
    // The index counts samples, not bytes, and isn't checked: decodeFirstFrame first makes sure
    // that the buffer holds a whole frame.
    double operator()(size_t i) const
    {
        int64_t v = 0;
        switch (m_type) {
        case gdcm::PixelFormat::UINT8:
            v = reinterpret_cast<const uint8_t *>(m_data)[i];
            break;
        case gdcm::PixelFormat::INT8:
            v = reinterpret_cast<const int8_t *>(m_data)[i];
            break;
        case gdcm::PixelFormat::UINT16:
        case gdcm::PixelFormat::UINT12:
            v = reinterpret_cast<const uint16_t *>(m_data)[i];
            break;
        case gdcm::PixelFormat::INT16:
        case gdcm::PixelFormat::INT12:
            v = reinterpret_cast<const int16_t *>(m_data)[i];
            break;
        case gdcm::PixelFormat::UINT32:
            v = reinterpret_cast<const uint32_t *>(m_data)[i];
            break;
        case gdcm::PixelFormat::INT32:
            v = reinterpret_cast<const int32_t *>(m_data)[i];
            break;
        // Floating-point samples return at once, because the bit mask below has a meaning for
        // integers only.
        case gdcm::PixelFormat::FLOAT32:
            return reinterpret_cast<const float *>(m_data)[i];
        case gdcm::PixelFormat::FLOAT64:
            return reinterpret_cast<const double *>(m_data)[i];
        default:
            return 0;
        }
        if (m_mask) {
            // Drops the bits outside the stored ones, including copies of the sign that the typed
            // read or the shift brought in.
            v = (v >> m_shift) & ((int64_t(1) << m_bits) - 1);
            // Restores the sign from the top stored bit: with 12 bits, 0xFFF is read as 4095 and
            // becomes 4095 - 4096 = -1.
            if (m_signed && (v >> (m_bits - 1)) & 1)
                v -= int64_t(1) << m_bits;
        }
        return double(v);
    }
    // Must agree with the widths operator() reads, since the buffer check relies on it. 0 marks a
    // type that operator() can't read, and decodeFirstFrame refuses it.
    static int bytesPerSample(gdcm::PixelFormat::ScalarType t)
    {
        switch (t) {
        case gdcm::PixelFormat::UINT8:
        case gdcm::PixelFormat::INT8:
            return 1;
        case gdcm::PixelFormat::UINT12:
        case gdcm::PixelFormat::INT12:
        case gdcm::PixelFormat::UINT16:
        case gdcm::PixelFormat::INT16:
            return 2;
        case gdcm::PixelFormat::UINT32:
        case gdcm::PixelFormat::INT32:
        case gdcm::PixelFormat::FLOAT32:
            return 4;
        case gdcm::PixelFormat::FLOAT64:
            return 8;
        default:
            return 0;
        }
    }

private:
    const char *m_data;
    gdcm::PixelFormat::ScalarType m_type;
    bool m_mask = false;
    int m_bits = 0;
    int m_shift = 0;
    bool m_signed = false;
};

// Rounds before clamping: 254.6 gives 255, -3.2 gives 0 and 300 gives 255. Without the clamp the
// cast would wrap around.
uint8_t clampByte(double v)
{
    return uint8_t(std::clamp(std::lround(v), 0l, 255l));
}

void checkSize(int64_t width, int64_t height, const DicomLimits &limits)
{
    if (width <= 0 || height <= 0)
        fail(QStringLiteral("DICOM: invalid image size %1x%2").arg(width).arg(height));
    // The sides are tested first, so the product is formed only for sides within the limit. It is
    // computed in 64 bits.
    if (width > limits.maxSide || height > limits.maxSide || width * height > limits.maxPixels)
        fail(QStringLiteral("DICOM: image of %1x%2 pixels exceeds the limit").arg(width).arg(height));
}

// Checks run from cheap to costly: the size before the palette is applied, the sample format and
// buffer length before memory is taken for the pixels. Each failure leaves through fail().
void decodeFirstFrame(const char *path, const DicomLimits &limits, DicomFrame &frame)
{
    gdcm::ImageReader reader;
    reader.SetFileName(path);
    if (!reader.Read())
        fail(QStringLiteral("DICOM: the file holds no readable image"));
    // GDCM's filters keep reference-counted pointers to their input:
    // hand them the reader's own image, never a copy on the stack.
    const gdcm::Image *source = &reader.GetImage();
    const unsigned int *dims = source->GetDimensions();
    if (!dims || source->GetNumberOfDimensions() < 2)
        fail(QStringLiteral("DICOM: the file holds no image"));
    checkSize(dims[0], dims[1], limits);
    const int width = int(dims[0]), height = int(dims[1]);

    const gdcm::PhotometricInterpretation::PIType pi = source->GetPhotometricInterpretation();
    // Declared outside the branch because source may point at its output, which has to live until
    // the end of the function.
    gdcm::ImageApplyLookupTable lut;
    if (pi == gdcm::PhotometricInterpretation::PALETTE_COLOR) {
        lut.SetInput(reader.GetImage());
        if (!lut.Apply())
            fail(QStringLiteral("DICOM: cannot apply the colour palette"));
        source = &lut.GetOutput();
    }
    const gdcm::Image &image = *source;
    const gdcm::PixelFormat pf = image.GetPixelFormat();
    const int samples = pf.GetSamplesPerPixel();
    const int sampleBytes = SampleReader::bytesPerSample(pf.GetScalarType());
    // From here on there is either one grey sample or three colour samples a pixel; a palette
    // image is judged by the lookup's output.
    if ((samples != 1 && samples != 3) || sampleBytes == 0)
        fail(QStringLiteral("DICOM: unsupported pixel format"));
    const unsigned long length = image.GetBufferLength();
    // The bytes of one frame: 512 x 512 with one two-byte sample needs 524288. A shorter buffer
    // would let the loops below read past its end; a longer one is normal for several frames.
    const unsigned long frameBytes = (unsigned long)(width)*height * samples * sampleBytes;
    if (length > kMaxBufferBytes || length < frameBytes)
        fail(QStringLiteral("DICOM: pixel data missing or too large"));
    // Holds all frames, since GetBuffer delivers them together; the loops read only the first,
    // which lies at the start.
    std::vector<char> buffer(length);
    if (!image.GetBuffer(buffer.data()))
        fail(QStringLiteral("DICOM: cannot decode the pixel data"));
    const SampleReader sample(buffer.data(), pf);

    const size_t pixels = size_t(width) * height;
    // Filling with 255 sets the alpha of every pixel; the loops below write only the three colour
    // bytes.
    frame.rgba = QByteArray(qsizetype(pixels) * 4, char(255));
    uint8_t *rgba = reinterpret_cast<uint8_t *>(frame.rgba.data());
    if (samples == 3) {
        const bool planar = image.GetPlanarConfiguration() == 1;
        const bool ybr =
            image.GetPhotometricInterpretation() == gdcm::PhotometricInterpretation::YBR_FULL ||
            image.GetPhotometricInterpretation() == gdcm::PhotometricInterpretation::YBR_FULL_422;
        // Brings wider samples down to 0..255: with 12 bits stored the factor is 255 / 4095, so
        // 4095 becomes 255. One-byte samples stay as they are.
        const double scale =
            sampleBytes > 1 ? 255.0 / ((1 << std::min<int>(pf.GetBitsStored(), 16)) - 1) : 1.0;
        for (size_t i = 0; i < pixels; ++i) {
            double v[3];
            // Planar data holds all of one channel, then the next. In a frame of 100 pixels, green
            // of pixel 5 is sample 105 when planar and 16 when interleaved.
            for (int c = 0; c < 3; ++c)
                v[c] = sample(planar ? c * pixels + i : i * 3 + c) * scale;
            uint8_t *dst = rgba + i * 4;
            // Full-range YCbCr to RGB, with the colour differences centred on 128: Y 100, Cb 128
            // and Cr 228 give red 100 + 140.2, stored as 240.
            if (ybr) {
                dst[0] = clampByte(v[0] + 1.402 * (v[2] - 128));
                dst[1] = clampByte(v[0] - 0.344136 * (v[1] - 128) - 0.714136 * (v[2] - 128));
                dst[2] = clampByte(v[0] + 1.772 * (v[1] - 128));
            } else {
                for (int c = 0; c < 3; ++c)
                    dst[c] = clampByte(v[c]);
            }
        }
        // Decided by the file's own interpretation, because after the lookup the image itself no
        // longer tells that it had a palette.
        frame.kind = pi == gdcm::PhotometricInterpretation::PALETTE_COLOR ? DicomFrame::Kind::Palette
                                                                          : DicomFrame::Kind::Rgb;
    } else {
        // Grey: modality rescale, then the file's window or the full range.
        const double slope = image.GetSlope() != 0 ? image.GetSlope() : 1.0, intercept = image.GetIntercept();
        // Two passes over the samples rather than a copy of them as doubles
        // (eight bytes a pixel): the child's memory is limited.
        const auto value = [&](size_t i) { return sample(i) * slope + intercept; };
        double lo = std::numeric_limits<double>::max(), hi = std::numeric_limits<double>::lowest();
        for (size_t i = 0; i < pixels; ++i) {
            // The range is measured after the rescale, in the same units as the file's window. A
            // slope of 0 counts as 1, else every pixel would equal the intercept.
            const double v = value(i);
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
        const gdcm::File &file = reader.GetFile();
        const auto centre = firstNumber(tagValue(file, gdcm::Tag(0x0028, 0x1050)));
        const auto widthValue = firstNumber(tagValue(file, gdcm::Tag(0x0028, 0x1051)));
        double low = lo, high = hi;
        // The window needs both numbers and a width of at least 1; otherwise the frame's own range
        // stays in use.
        if (centre && widthValue && *widthValue >= 1) {
            // Centre 40 and width 400 give low = 39.5 - 199.5 = -160 and high = 39.5 + 199.5 =
            // 239.
            low = *centre - 0.5 - (*widthValue - 1) / 2;
            high = *centre - 0.5 + (*widthValue - 1) / 2;
        }
        // In MONOCHROME1 the lowest value is shown white, so the finished byte is inverted.
        const bool invert = pi == gdcm::PhotometricInterpretation::MONOCHROME1;
        // A flat frame or a window of width 1 has no extent; 1.0 avoids a division by zero. A flat
        // frame without a window comes out as 0, or as 255 when inverted.
        const double span = high > low ? high - low : 1.0;
        for (size_t i = 0; i < pixels; ++i) {
            // Values outside the window fall below 0 or above 255 here, and clampByte turns them
            // into black or white.
            double g = (value(i) - low) / span * 255.0;
            uint8_t v = clampByte(g);
            if (invert)
                v = 255 - v;
            uint8_t *dst = rgba + i * 4;
            dst[0] = dst[1] = dst[2] = v;
        }
        frame.kind = DicomFrame::Kind::Grey;
    }
    frame.width = width;
    frame.height = height;
    // Taken from the image after the palette lookup, and from allocated rather than stored bits: a
    // 12-bit grey image in 16-bit samples counts as 16.
    frame.bitsPerPixel = pf.GetBitsAllocated() * samples;
    // The third dimension is the number of frames; a two-dimensional image is one page.
    frame.pageCount = image.GetNumberOfDimensions() > 2 ? int(std::max(1u, dims[2])) : 1;
    collectTags(reader.GetFile(), frame.tags);
}

// Fills in size, depth, page count and tags from the header alone, leaving rgba and kind
// untouched. The limits of checkSize aren't applied, so the size is what the file claims.
bool probeHeader(const char *path, DicomFrame *frame)
{
    try {
        gdcm::Reader reader;
        reader.SetFileName(path);
        // Stops at the pixel data element, so the pixels of a large file aren't loaded just to
        // learn its size.
        if (!reader.ReadUpToTag(gdcm::Tag(0x7FE0, 0x0010)))
            return false;
        const gdcm::File &file = reader.GetFile();
        const auto rows = firstNumber(tagValue(file, gdcm::Tag(0x0028, 0x0010)));
        const auto columns = firstNumber(tagValue(file, gdcm::Tag(0x0028, 0x0011)));
        if (!rows || !columns || *rows < 1 || *columns < 1)
            return false;
        // Only rows and columns are required. Missing bits count as 8, missing samples and frames
        // as 1.
        const double bits = firstNumber(tagValue(file, gdcm::Tag(0x0028, 0x0100))).value_or(8);
        const double samples = firstNumber(tagValue(file, gdcm::Tag(0x0028, 0x0002))).value_or(1);
        // Bounded before the cast, because converting a double beyond the range of int is
        // undefined; 1e9 still fits.
        frame->width = int(std::min(*columns, 1e9));
        frame->height = int(std::min(*rows, 1e9));
        frame->bitsPerPixel = int(std::clamp(bits * samples, 1.0, 128.0));
        frame->pageCount =
            int(std::clamp(firstNumber(tagValue(file, gdcm::Tag(0x0028, 0x0008))).value_or(1), 1.0, 1e6));
        collectTags(file, frame->tags);
        return true;
    } catch (...) {
        return false;
    }
}

// Turns every exception into false and a message, so the caller needs only the result. All four
// pointers must be valid. On failure the frame may be partly filled and must not be used; on
// success the error is left alone.
bool loadFrame(const char *path, const DicomLimits *limits, DicomFrame *frame, QString *error)
{
    try {
        decodeFirstFrame(path, *limits, *frame);
        return true;
    } catch (const DicomFailure &f) {
        *error = f.message;
    } catch (const std::exception &e) {
        *error = QStringLiteral("DICOM: %1").arg(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        *error = QStringLiteral("DICOM: cannot read the file");
    }
    return false;
}

}  // namespace

// C linkage and default visibility keep the name plain and exported, so that the helper can find
// it with dlsym after loading the module.
extern "C" __attribute__((visibility("default"))) const DicomDecoderApi *zephraneDicomDecoder()
{
    // GDCM reports problems on stderr by default; failures reach the user as errors instead.
    gdcm::Trace::SetDebug(false);
    gdcm::Trace::SetWarning(false);
    gdcm::Trace::SetError(false);
    // The table is static, so the returned pointer stays valid as long as the module is loaded.
    // The helper compares the version before it calls either function.
    static const DicomDecoderApi api{kDicomDecoderApiVersion, probeHeader, loadFrame};
    return &api;
}
