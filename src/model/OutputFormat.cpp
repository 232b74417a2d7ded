#include "model/OutputFormat.h"

namespace {
// clang-format off
constexpr OutputFormatInfo kFormats[] = {
    {OutputFormat::Jpeg, 0, "jpg",  "JPEG", "JPEG", "jpeg jpg", "jpegOptions"},
    {OutputFormat::Png,  1, "png",  "PNG",  "PNG",  "png",      "pngOptions"},
    {OutputFormat::Bmp,  2, "bmp",  "BMP",  "BMP",  "bmp",      "bmpOptions"},
    {OutputFormat::Gif,  3, "gif",  "GIF",  "GIF",  "gif",      "gifOptions"},
    {OutputFormat::Tiff, 4, "tif",  "TIFF", "TIFF", "tiff tif", "tiffOptions"},
    {OutputFormat::Webp, 5, "webp", "WebP", "WebP", "webp",     "webpOptions"},
    {OutputFormat::Avif, 6, "avif", "AVIF", "AVIF", "avif",     "avifOptions"},
};
// clang-format on

QStringList namesOf(const OutputFormatInfo &f)
{
    return QString::fromLatin1(f.commandLineNames).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}
}  // namespace

std::span<const OutputFormatInfo> outputFormats()
{
    return kFormats;
}

const OutputFormatInfo &outputFormatInfo(OutputFormat format)
{
    for (const OutputFormatInfo &f : kFormats) {
        if (f.format == format)
            return f;
    }
    Q_UNREACHABLE();
}

const OutputFormatInfo *outputFormatForIni(int value)
{
    for (const OutputFormatInfo &f : kFormats) {
        if (f.iniValue == value)
            return &f;
    }
    return nullptr;
}

const OutputFormatInfo *outputFormatNamed(const QString &name)
{
    for (const OutputFormatInfo &f : kFormats) {
        if (namesOf(f).contains(name, Qt::CaseInsensitive))
            return &f;
    }
    return nullptr;
}

QStringList outputFormatCommandLineNames()
{
    QStringList names;
    for (const OutputFormatInfo &f : kFormats)
        names << namesOf(f).first();
    return names;
}
