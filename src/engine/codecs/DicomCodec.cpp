#include "engine/codecs/DicomCodec.h"

#include "engine/ImageError.h"
#include "engine/codecs/ByteReader.h"
#include "engine/codecs/Codec.h"
#include "engine/codecs/CodecFactories.h"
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
    const QString programDir = QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath();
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

DicomLimits imageLimits()
{
    return {kMaxImageSide, kMaxImagePixels};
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

std::optional<ImageParams> probeDicomInProcess(const DicomDecoderApi &api, const QString &path)
{
    DicomFrame frame;
    if (!api.probe(QFile::encodeName(path).constData(), &frame))
        return std::nullopt;
    ImageParams p;
    p.format = QStringLiteral("DICOM");
    p.width = frame.width;
    p.height = frame.height;
    p.bitsPerPixel = frame.bitsPerPixel;
    p.pageCount = frame.pageCount;
    p.metadata.dicomTags = frame.tags;
    return p;
}

LoadedImage loadDicomInProcess(const DicomDecoderApi &api, const QString &path)
{
    DicomFrame frame;
    QString error;
    const DicomLimits limits = imageLimits();
    if (!api.load(QFile::encodeName(path).constData(), &limits, &frame, &error))
        throw ImageError(error);
    if (frame.rgba.size() != qsizetype(frame.width) * frame.height * 4)
        throw ImageError(QStringLiteral("DICOM: the decoder returned no image"));
    LoadedImage result;
    Raster &r = result.raster;
    r = Raster(frame.width, frame.height);
    std::memcpy(r.pixels.data(), frame.rgba.constData(), r.pixels.size());
    r.layout = frame.kind == DicomFrame::Kind::Grey      ? PixelLayout::Grey
               : frame.kind == DicomFrame::Kind::Palette ? PixelLayout::Palette
                                                          : PixelLayout::Rgb;
    ImageParams &p = result.params;
    p.format = QStringLiteral("DICOM");
    p.width = frame.width;
    p.height = frame.height;
    p.bitsPerPixel = frame.bitsPerPixel;
    p.pageCount = frame.pageCount;
    p.metadata.dicomTags = frame.tags;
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
    const DicomDecoderApi &api = decoder();
    const LoadedImage image = deserialise(runIsolated([&] { return serialise(loadDicomInProcess(api, path)); },
                                                      QStringLiteral("DICOM"), kDicomTimeoutSeconds));
    if (image.raster.isEmpty())
        throw ImageError(QStringLiteral("DICOM: the decoder returned no image"));
    return image;
}

std::optional<ImageParams> probeDicom(const QString &path)
{
    try {
        requireDicomContent(path);
        const DicomDecoderApi &api = decoder();
        const LoadedImage image = deserialise(runIsolated(
            [&] {
                const auto params = probeDicomInProcess(api, path);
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
