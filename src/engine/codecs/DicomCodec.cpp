#include "engine/codecs/DicomCodec.h"

#include "engine/ImageError.h"
#include "engine/codecs/ByteReader.h"
#include "engine/codecs/Codec.h"
#include "engine/codecs/CodecFactories.h"
#include "engine/codecs/IsolatedCall.h"

#include <QDataStream>
#include <QFile>

#include <algorithm>
#include <cmath>
#include <gdcmImageApplyLookupTable.h>
#include <gdcmImageReader.h>
#include <gdcmReader.h>
#include <gdcmStringFilter.h>
#include <gdcmTrace.h>
#include <limits>

namespace {

// Decoded pixel data larger than this (all frames together) is refused.
constexpr unsigned long kMaxBufferBytes = 1ul << 30;

void silenceGdcm()
{
    static const bool done = [] {
        gdcm::Trace::SetDebug(false);
        gdcm::Trace::SetWarning(false);
        gdcm::Trace::SetError(false);
        return true;
    }();
    Q_UNUSED(done);
}

// The tags kept with the image, as "gggg,eeee" -> value.
const std::vector<gdcm::Tag> &keptTags()
{
    static const std::vector<gdcm::Tag> tags = {
        {0x0008, 0x0060}, {0x0008, 0x0020}, {0x0008, 0x0070}, {0x0008, 0x103E},
        {0x0010, 0x0010}, {0x0010, 0x0020}, {0x0028, 0x1050}, {0x0028, 0x1051},
    };
    return tags;
}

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

void collectTags(const gdcm::File &file, Metadata &metadata)
{
    for (const gdcm::Tag &tag : keptTags()) {
        const QString value = tagValue(file, tag);
        if (!value.isEmpty())
            metadata.dicomTags.append({QStringLiteral("%1,%2")
                                           .arg(tag.GetGroup(), 4, 16, QLatin1Char('0'))
                                           .arg(tag.GetElement(), 4, 16, QLatin1Char('0'))
                                           .toUpper(),
                                       value});
    }
}

// Sample i of the buffer as a number, honouring stored bits and sign.
class SampleReader {
public:
    SampleReader(const char *data, const gdcm::PixelFormat &pf) : m_data(data), m_type(pf.GetScalarType())
    {
        const int stored = pf.GetBitsStored();
        const int allocated = pf.GetBitsAllocated();
        m_mask = stored > 0 && stored < 32 && stored < allocated;
        m_bits = stored;
        m_shift = std::max(0, int(pf.GetHighBit()) + 1 - stored);
        m_signed = pf.GetPixelRepresentation() == 1;
    }
    double operator()(size_t i) const
    {
        qint64 v = 0;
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
        case gdcm::PixelFormat::FLOAT32:
            return reinterpret_cast<const float *>(m_data)[i];
        case gdcm::PixelFormat::FLOAT64:
            return reinterpret_cast<const double *>(m_data)[i];
        default:
            return 0;
        }
        if (m_mask) {
            v = (v >> m_shift) & ((qint64(1) << m_bits) - 1);
            if (m_signed && (v >> (m_bits - 1)) & 1)
                v -= qint64(1) << m_bits;
        }
        return double(v);
    }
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

uint8_t clampByte(double v)
{
    return uint8_t(std::clamp(std::lround(v), 0l, 255l));
}

// "DICM" after the preamble; a bare data set starting with an explicit
// group 0008 element is accepted too.
bool looksLikeDicom(const QByteArray &head)
{
    if (head.size() >= 132 && head.mid(128, 4) == "DICM")
        return true;
    return head.size() >= 8 && head[0] == 0x08 && head[1] == 0x00 && head[3] == 0x00 &&
           std::isupper(uchar(head[4])) && std::isupper(uchar(head[5]));
}

// GDCM runs in a child process of its own; content that is plainly not
// DICOM never gets that far, and a stuck decode is stopped.
constexpr int kDicomTimeoutSeconds = 30;

void requireDicomContent(const QString &path)
{
    if (!looksLikeDicom(readFileHead(path, 132)))
        throw ImageError(QStringLiteral("DICOM: not a DICOM file"));
}

class DicomCodec : public Codec {
public:
    QString name() const override { return QStringLiteral("DICOM"); }
    QStringList extensions() const override
    {
        return {QStringLiteral("dcm"), QStringLiteral("dic"), QStringLiteral("dicom")};
    }
    bool sniff(const QByteArray &head) const override { return looksLikeDicom(head); }
    std::optional<ImageParams> probe(const QString &path) const override { return probeDicom(path); }
    LoadedImage load(const QString &path) const override { return loadDicom(path); }
};

std::optional<ImageParams> probeDicomInProcess(const QString &path)
{
    silenceGdcm();
    try {
        gdcm::Reader reader;
        reader.SetFileName(QFile::encodeName(path).constData());
        if (!reader.ReadUpToTag(gdcm::Tag(0x7FE0, 0x0010)))
            return std::nullopt;
        const gdcm::File &file = reader.GetFile();
        const auto rows = firstNumber(tagValue(file, gdcm::Tag(0x0028, 0x0010)));
        const auto columns = firstNumber(tagValue(file, gdcm::Tag(0x0028, 0x0011)));
        if (!rows || !columns || *rows < 1 || *columns < 1)
            return std::nullopt;
        const double bits = firstNumber(tagValue(file, gdcm::Tag(0x0028, 0x0100))).value_or(8);
        const double samples = firstNumber(tagValue(file, gdcm::Tag(0x0028, 0x0002))).value_or(1);
        ImageParams p;
        p.format = QStringLiteral("DICOM");
        p.width = int(std::min(*columns, 1e9));
        p.height = int(std::min(*rows, 1e9));
        p.bitsPerPixel = int(std::clamp(bits * samples, 1.0, 128.0));
        p.pageCount =
            int(std::clamp(firstNumber(tagValue(file, gdcm::Tag(0x0028, 0x0008))).value_or(1), 1.0, 1e6));
        collectTags(file, p.metadata);
        return p;
    } catch (...) {
        return std::nullopt;
    }
}

LoadedImage loadDicomInProcess(const QString &path)
{
    silenceGdcm();
    LoadedImage result;
    try {
        gdcm::ImageReader reader;
        reader.SetFileName(QFile::encodeName(path).constData());
        if (!reader.Read())
            throw ImageError(QStringLiteral("DICOM: the file holds no readable image"));
        // GDCM's filters keep reference-counted pointers to their input:
        // hand them the reader's own image, never a copy on the stack.
        const gdcm::Image *source = &reader.GetImage();
        const unsigned int *dims = source->GetDimensions();
        if (!dims || source->GetNumberOfDimensions() < 2)
            throw ImageError(QStringLiteral("DICOM: the file holds no image"));
        checkImageSize(dims[0], dims[1], QStringLiteral("DICOM"));
        const int width = int(dims[0]), height = int(dims[1]);

        const gdcm::PhotometricInterpretation::PIType pi = source->GetPhotometricInterpretation();
        gdcm::ImageApplyLookupTable lut;
        if (pi == gdcm::PhotometricInterpretation::PALETTE_COLOR) {
            lut.SetInput(reader.GetImage());
            if (!lut.Apply())
                throw ImageError(QStringLiteral("DICOM: cannot apply the colour palette"));
            source = &lut.GetOutput();
        }
        const gdcm::Image &image = *source;
        const gdcm::PixelFormat pf = image.GetPixelFormat();
        const int samples = pf.GetSamplesPerPixel();
        const int sampleBytes = SampleReader::bytesPerSample(pf.GetScalarType());
        if ((samples != 1 && samples != 3) || sampleBytes == 0)
            throw ImageError(QStringLiteral("DICOM: unsupported pixel format"));
        const unsigned long length = image.GetBufferLength();
        const unsigned long frameBytes = (unsigned long)(width)*height * samples * sampleBytes;
        if (length > kMaxBufferBytes || length < frameBytes)
            throw ImageError(QStringLiteral("DICOM: pixel data missing or too large"));
        std::vector<char> buffer(length);
        if (!image.GetBuffer(buffer.data()))
            throw ImageError(QStringLiteral("DICOM: cannot decode the pixel data"));
        const SampleReader sample(buffer.data(), pf);

        Raster &r = result.raster;
        r = Raster(width, height);
        const size_t pixels = size_t(width) * height;
        if (samples == 3) {
            const bool planar = image.GetPlanarConfiguration() == 1;
            const bool ybr =
                image.GetPhotometricInterpretation() == gdcm::PhotometricInterpretation::YBR_FULL ||
                image.GetPhotometricInterpretation() == gdcm::PhotometricInterpretation::YBR_FULL_422;
            const double scale =
                sampleBytes > 1 ? 255.0 / ((1 << std::min<int>(pf.GetBitsStored(), 16)) - 1) : 1.0;
            for (size_t i = 0; i < pixels; ++i) {
                double v[3];
                for (int c = 0; c < 3; ++c)
                    v[c] = sample(planar ? c * pixels + i : i * 3 + c) * scale;
                uint8_t *dst = r.pixels.data() + i * 4;
                if (ybr) {
                    dst[0] = clampByte(v[0] + 1.402 * (v[2] - 128));
                    dst[1] = clampByte(v[0] - 0.344136 * (v[1] - 128) - 0.714136 * (v[2] - 128));
                    dst[2] = clampByte(v[0] + 1.772 * (v[1] - 128));
                } else {
                    for (int c = 0; c < 3; ++c)
                        dst[c] = clampByte(v[c]);
                }
            }
            r.layout = pi == gdcm::PhotometricInterpretation::PALETTE_COLOR ? PixelLayout::Palette
                                                                            : PixelLayout::Rgb;
        } else {
            // Grey: modality rescale, then the file's window or the full range.
            const double slope = image.GetSlope() != 0 ? image.GetSlope() : 1.0,
                         intercept = image.GetIntercept();
            std::vector<double> values(pixels);
            double lo = std::numeric_limits<double>::max(), hi = std::numeric_limits<double>::lowest();
            for (size_t i = 0; i < pixels; ++i) {
                values[i] = sample(i) * slope + intercept;
                lo = std::min(lo, values[i]);
                hi = std::max(hi, values[i]);
            }
            const gdcm::File &file = reader.GetFile();
            const auto centre = firstNumber(tagValue(file, gdcm::Tag(0x0028, 0x1050)));
            const auto widthValue = firstNumber(tagValue(file, gdcm::Tag(0x0028, 0x1051)));
            double low = lo, high = hi;
            if (centre && widthValue && *widthValue >= 1) {
                low = *centre - 0.5 - (*widthValue - 1) / 2;
                high = *centre - 0.5 + (*widthValue - 1) / 2;
            }
            const bool invert = pi == gdcm::PhotometricInterpretation::MONOCHROME1;
            const double span = high > low ? high - low : 1.0;
            for (size_t i = 0; i < pixels; ++i) {
                double g = (values[i] - low) / span * 255.0;
                uint8_t v = clampByte(g);
                if (invert)
                    v = 255 - v;
                uint8_t *dst = r.pixels.data() + i * 4;
                dst[0] = dst[1] = dst[2] = v;
            }
            r.layout = PixelLayout::Grey;
        }

        ImageParams &p = result.params;
        p.format = QStringLiteral("DICOM");
        p.width = width;
        p.height = height;
        p.bitsPerPixel = pf.GetBitsAllocated() * samples;
        p.pageCount = image.GetNumberOfDimensions() > 2 ? int(std::max(1u, dims[2])) : 1;
        collectTags(reader.GetFile(), p.metadata);
    } catch (const ImageError &) {
        throw;
    } catch (const std::exception &e) {
        throw ImageError(QStringLiteral("DICOM: %1").arg(QString::fromLocal8Bit(e.what())));
    } catch (...) {
        throw ImageError(QStringLiteral("DICOM: cannot read the file"));
    }
    return result;
}

// Results cross the process boundary as a flat stream.
QByteArray serialise(const LoadedImage &image)
{
    QByteArray out;
    QDataStream s(&out, QIODevice::WriteOnly);
    const ImageParams &p = image.params;
    const Raster &r = image.raster;
    s << p.format << qint32(p.width) << qint32(p.height) << qint32(p.bitsPerPixel) << qint32(p.pageCount)
      << p.metadata.dicomTags << qint32(r.width) << qint32(r.height) << r.hasAlpha << qint32(r.layout)
      << QByteArray::fromRawData(reinterpret_cast<const char *>(r.pixels.data()), qsizetype(r.pixels.size()));
    return out;
}

LoadedImage deserialise(const QByteArray &bytes)
{
    LoadedImage image;
    QDataStream s(bytes);
    ImageParams &p = image.params;
    Raster &r = image.raster;
    qint32 pw = 0, ph = 0, bpp = 0, pages = 0, rw = 0, rh = 0, layout = 0;
    QByteArray pixels;
    s >> p.format >> pw >> ph >> bpp >> pages >> p.metadata.dicomTags >> rw >> rh >> r.hasAlpha >> layout >>
        pixels;
    if (s.status() != QDataStream::Ok)
        throw ImageError(QStringLiteral("DICOM: the decoder returned no image"));
    p.width = pw;
    p.height = ph;
    p.bitsPerPixel = bpp;
    p.pageCount = pages;
    if (rw > 0 && rh > 0 && pixels.size() == qsizetype(rw) * rh * 4) {
        r.width = rw;
        r.height = rh;
        r.layout = PixelLayout(layout);
        r.pixels.assign(pixels.begin(), pixels.end());
    }
    return image;
}

}  // namespace

LoadedImage loadDicom(const QString &path)
{
    requireDicomContent(path);
    const LoadedImage image = deserialise(runIsolated([&] { return serialise(loadDicomInProcess(path)); },
                                                      QStringLiteral("DICOM"), kDicomTimeoutSeconds));
    if (image.raster.isEmpty())
        throw ImageError(QStringLiteral("DICOM: the decoder returned no image"));
    return image;
}

std::optional<ImageParams> probeDicom(const QString &path)
{
    try {
        requireDicomContent(path);
        const LoadedImage image = deserialise(runIsolated(
            [&] {
                const auto params = probeDicomInProcess(path);
                if (!params)
                    throw ImageError(QStringLiteral("DICOM: no image"));
                return serialise(LoadedImage{Raster(), *params});
            },
            QStringLiteral("DICOM"), kDicomTimeoutSeconds));
        return image.params;
    } catch (const ImageError &) {
        return std::nullopt;
    }
}

std::unique_ptr<Codec> makeDicomCodec()
{
    return std::make_unique<DicomCodec>();
}
