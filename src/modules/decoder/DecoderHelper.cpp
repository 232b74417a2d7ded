// zephrane-decoder: the helper process that runs the libraries which must
// not run inside the program (GDCM may abort on a damaged file, the metafile
// libraries loop or swell on hostile ones). The program starts it once per
// file (IsolatedCall.h) with the time and memory limits of that file.
#include "engine/ImageError.h"
#include "engine/base/ImageLimits.h"
#include "engine/codecs/DecoderJobs.h"
#include "engine/codecs/DicomDecoderApi.h"
#include "engine/codecs/DicomFrameStream.h"
#include "engine/codecs/IsolatedChild.h"
#include "engine/codecs/MetafileHeader.h"
#include "engine/codecs/MetafileToSvg.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <dlfcn.h>

namespace {

// The DICOM module sits beside the helper, in the build tree and installed.
const DicomDecoderApi *openDicomModule()
{
    const QString dir = QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath();
    const QByteArray path = QFile::encodeName(QDir(dir).filePath(QStringLiteral("zephrane-dicom.so")));
    void *handle = ::dlopen(path.constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return nullptr;
    const auto entry = reinterpret_cast<DicomDecoderEntry>(::dlsym(handle, ZEPHRANE_DICOM_ENTRY));
    const DicomDecoderApi *api = entry ? entry() : nullptr;
    if (api && api->version == kDicomDecoderApiVersion)
        return api;
    ::dlclose(handle);
    return nullptr;
}

const DicomDecoderApi &dicomDecoder()
{
    static const DicomDecoderApi *api = openDicomModule();
    if (!api)
        throw ImageError(QStringLiteral("DICOM: the DICOM decoder (zephrane-dicom.so) is not installed"));
    return *api;
}

void loadDicomModule()
{
    try {
        dicomDecoder();
    } catch (const ImageError &) {
        // reported by the job itself
    }
}

QByteArray loadDicom(const QByteArray &path)
{
    DicomFrame decoded;
    QString error;
    const DicomLimits limits{kMaxImageSide, kMaxImagePixels};
    if (!dicomDecoder().load(path.constData(), &limits, &decoded, &error))
        throw ImageError(error);
    return serialiseDicomFrame(decoded);
}

QByteArray probeDicom(const QByteArray &path)
{
    DicomFrame header;
    if (!dicomDecoder().probe(path.constData(), &header))
        throw ImageError(QStringLiteral("DICOM: no image"));
    return serialiseDicomFrame(header);
}

QByteArray wmfSize(const QByteArray &data)
{
    return withSize(wmfDisplaySize(data), {});
}

QByteArray wmfSvg(const QByteArray &input)
{
    QByteArray data = input;
    QSize size = takeSize(data, QStringLiteral("WMF"));
    const QByteArray svg = wmfToSvg(data, size);
    return withSize(size, svg);
}

QByteArray emfSvg(const QByteArray &input)
{
    QByteArray data = input;
    const QSize size = takeSize(data, QStringLiteral("EMF"));
    return withSize(size, emfToSvg(data, size));
}

const IsolatedJobEntry kJobs[] = {
    {kDicomLoadJob, loadDicom, loadDicomModule},
    {kDicomProbeJob, probeDicom, loadDicomModule},
    {kWmfSizeJob, wmfSize},
    {kWmfSvgJob, wmfSvg},
    {kEmfSvgJob, emfSvg},
};

}  // namespace

int main(int argc, char **argv)
{
    serveIsolatedJob(argc, argv, kJobs);
}
