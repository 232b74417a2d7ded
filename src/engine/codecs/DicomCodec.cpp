#include "engine/codecs/DicomCodec.h"

#include "engine/ImageError.h"
#include "engine/base/FileBytes.h"
#include "engine/codecs/ByteReader.h"
#include "engine/codecs/Codec.h"
#include "engine/codecs/DicomDecoderApi.h"
#include "engine/codecs/IsolatedCall.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cctype>
#include <cstring>
#include <dlfcn.h>

namespace {

// The decoder module sits beside the program; programs of the build tree
// (tests, benchmarks) find it in the folder it was built in.
const DicomDecoderApi *openDecoderModule()
{
    const QString name = QStringLiteral("zephrane-dicom.so");
    const QString programDir =
        QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath();
    for (const QString &dir : {programDir, QStringLiteral(ZEPHRANE_MODULE_BUILD_DIR)}) {
        const QByteArray path = QFile::encodeName(QDir(dir).filePath(name));
        void *handle = ::dlopen(path.constData(), RTLD_NOW | RTLD_LOCAL);
        if (!handle)
            continue;
        const auto entry = reinterpret_cast<DicomDecoderEntry>(::dlsym(handle, ZEPHRANE_DICOM_ENTRY));
        const DicomDecoderApi *api = entry ? entry() : nullptr;
        if (api && api->version == kDicomDecoderApiVersion)
            return api;
        ::dlclose(handle);
    }
    return nullptr;
}

// Loaded once, in this process, before any decode is handed to a child.
const DicomDecoderApi &decoder()
{
    static const DicomDecoderApi *api = openDecoderModule();
    if (!api)
        throw ImageError(QStringLiteral("DICOM: the DICOM decoder (zephrane-dicom.so) is not installed"));
    return *api;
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
// DICOM never gets that far, and a stuck or swelling decode is stopped. The
// time allowed grows with the file: a small file cannot need long.
constexpr int kDicomMaxSeconds = 30;

IsolationLimits dicomLimits(const QString &path)
{
    return {isolationSecondsFor(QFileInfo(path).size(), kDicomMaxSeconds), kIsolatedMemoryBytes};
}

void requireDicomContent(const QString &path)
{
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

// The frame crosses the process boundary as a flat stream.
QByteArray serialise(const DicomFrame &frame)
{
    QByteArray out;
    QDataStream s(&out, QIODevice::WriteOnly);
    s << qint32(frame.width) << qint32(frame.height) << qint32(frame.bitsPerPixel) << qint32(frame.pageCount)
      << qint32(frame.kind) << frame.tags << frame.rgba;
    return out;
}

DicomFrame deserialise(const QByteArray &bytes)
{
    DicomFrame frame;
    QDataStream s(bytes);
    qint32 width = 0, height = 0, bits = 0, pages = 0, kind = 0;
    s >> width >> height >> bits >> pages >> kind >> frame.tags >> frame.rgba;
    if (s.status() != QDataStream::Ok)
        throw ImageError(QStringLiteral("DICOM: the decoder returned no image"));
    frame.width = width;
    frame.height = height;
    frame.bitsPerPixel = bits;
    frame.pageCount = pages;
    frame.kind = DicomFrame::Kind(kind);
    return frame;
}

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
    if (frame.width <= 0 || frame.height <= 0 ||
        frame.rgba.size() != qsizetype(frame.width) * frame.height * 4)
        throw ImageError(QStringLiteral("DICOM: the decoder returned no image"));
    Raster r(frame.width, frame.height);
    std::memcpy(r.pixels.data(), frame.rgba.constData(), r.pixels.size());
    r.layout = frame.kind == DicomFrame::Kind::Grey      ? PixelLayout::Grey
               : frame.kind == DicomFrame::Kind::Palette ? PixelLayout::Palette
                                                         : PixelLayout::Rgb;
    return r;
}

}  // namespace

LoadedImage loadDicom(const QString &path)
{
    requireDicomContent(path);
    const DicomDecoderApi &api = decoder();
    const DicomFrame frame = deserialise(runIsolated(
        [&] {
            DicomFrame decoded;
            QString error;
            const DicomLimits limits{kMaxImageSide, kMaxImagePixels};
            if (!api.load(QFile::encodeName(path).constData(), &limits, &decoded, &error))
                throw ImageError(error);
            return serialise(decoded);
        },
        QStringLiteral("DICOM"), dicomLimits(path)));
    return LoadedImage{rasterOf(frame), paramsOf(frame)};
}

std::optional<ImageParams> probeDicom(const QString &path)
{
    try {
        requireDicomContent(path);
        const DicomDecoderApi &api = decoder();
        const DicomFrame frame = deserialise(runIsolated(
            [&] {
                DicomFrame header;
                if (!api.probe(QFile::encodeName(path).constData(), &header))
                    throw ImageError(QStringLiteral("DICOM: no image"));
                return serialise(header);
            },
            QStringLiteral("DICOM"), dicomLimits(path)));
        return paramsOf(frame);
    } catch (const ImageError &) {
        return std::nullopt;
    }
}

std::unique_ptr<Codec> makeDicomCodec()
{
    return std::make_unique<DicomCodec>();
}
