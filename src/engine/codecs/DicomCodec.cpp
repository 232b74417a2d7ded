/*
 * Loads and probes DICOM files through a helper process. Both paths check the leading bytes, run
 * the helper with a job name and the file's path under time and memory limits, and unpack its
 * reply into a DicomFrame. Loading turns that frame into a raster and parameters, while probing
 * needs the parameters alone and turns an ImageError into an empty result.
 */
#include "engine/codecs/DicomCodec.h"

#include "engine/ImageError.h"
#include "engine/base/FileBytes.h"
#include "engine/codecs/ByteReader.h"
#include "engine/codecs/Codec.h"
#include "engine/codecs/DecoderJobs.h"
#include "engine/codecs/DicomFrameStream.h"
#include "engine/codecs/IsolatedCall.h"

#include <QFile>
#include <QFileInfo>

#include <cctype>
#include <cstring>

namespace {

// "DICM" after the preamble; a bare data set starting with an explicit
// group 0008 element is accepted too.
bool looksLikeDicom(const QByteArray &head)
{
    if (head.size() >= 132 && head.mid(128, 4) == "DICM")
        return true;
    // The third byte is left open, so elements 0008,0000 to 0008,00FF pass. For example, 08 00 05
    // 00 followed by "CS" is accepted. The uchar casts matter because isupper is undefined for
    // negative values.
    return head.size() >= 8 && head[0] == 0x08 && head[1] == 0x00 && head[3] == 0x00 &&
           std::isupper(uchar(head[4])) && std::isupper(uchar(head[5]));
}

// GDCM runs in the decoder helper, a process of its own; content that is plainly not
// DICOM never gets that far, and a stuck or swelling decode is stopped. The
// time allowed grows with the file: a small file cannot need long.
constexpr int kDicomMaxSeconds = 30;

IsolationLimits dicomLimits(const QString &path)
{
    return {isolationSecondsFor(QFileInfo(path).size(), kDicomMaxSeconds), kIsolatedMemoryBytes};
}

void requireDicomContent(const QString &path)
{
    // 132 bytes are the 128-byte preamble plus the four letters after it.
    if (!looksLikeDicom(readFileHead(path, 132)))
        throw ImageError(QStringLiteral("DICOM: not a DICOM file"));
}

class DicomCodec : public Codec {
public:
    QString name() const override { return QStringLiteral("DICOM"); }
    bool sniff(const QByteArray &head) const override { return looksLikeDicom(head); }
    std::optional<ImageParams> probe(const QString &path) const override { return probeDicom(path); }
    LoadedImage load(const QString &path) const override { return loadDicom(path); }
};

// Uses no pixel data, so it also serves the frame of a probe, whose rgba is empty.
ImageParams paramsOf(const DicomFrame &frame)
{
    ImageParams p;
    p.format = QStringLiteral("DICOM");
    p.width = frame.width;
    p.height = frame.height;
    p.bitsPerPixel = frame.bitsPerPixel;
    p.pageCount = frame.pageCount;
    p.metadata.dicomTags = frame.tags;
    return p;
}

Raster rasterOf(const DicomFrame &frame)
{
    // The copy below takes its length from the raster, so the reply must hold exactly 4 bytes per
    // pixel. The product is formed in qsizetype to avoid int overflow.
    if (frame.width <= 0 || frame.height <= 0 ||
        frame.rgba.size() != qsizetype(frame.width) * frame.height * 4)
        throw ImageError(QStringLiteral("DICOM: the decoder returned no image"));
    Raster r(frame.width, frame.height);
    std::memcpy(r.pixels.data(), frame.rgba.constData(), r.pixels.size());
    // A kind other than grey or palette, even an unknown number from the stream, counts as RGB.
    r.layout = frame.kind == DicomFrame::Kind::Grey      ? PixelLayout::Grey
               : frame.kind == DicomFrame::Kind::Palette ? PixelLayout::Palette
                                                         : PixelLayout::Rgb;
    return r;
}

}  // namespace

LoadedImage loadDicom(const QString &path)
{
    requireDicomContent(path);
    // The helper gets the path in the file system's encoding, as a command argument.
    const DicomFrame frame = deserialiseDicomFrame(
        runIsolated({kDicomLoadJob, QFile::encodeName(path)}, QStringLiteral("DICOM"), dicomLimits(path)));
    return LoadedImage{rasterOf(frame), paramsOf(frame)};
}

std::optional<ImageParams> probeDicom(const QString &path)
{
    try {
        requireDicomContent(path);
        return paramsOf(deserialiseDicomFrame(runIsolated({kDicomProbeJob, QFile::encodeName(path)},
                                                          QStringLiteral("DICOM"), dicomLimits(path))));
    } catch (const ImageError &) {
        // A failed or stopped helper looks the same to the caller as a file that is not DICOM, if
        // it is reported as ImageError.
        return std::nullopt;
    }
}

std::unique_ptr<Codec> makeDicomCodec()
{
    return std::make_unique<DicomCodec>();
}
