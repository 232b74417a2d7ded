/*
 * Keeps the output formats in one constant table and answers each lookup by scanning it: by enum
 * value, by stored number or by command-line name. The references and pointers handed out lead
 * into that static table, so they stay valid for the whole run and callers must not free them.
 */
#include "model/OutputFormat.h"

#include <QCoreApplication>

namespace {
// clang-format off
constexpr OutputFormatInfo kFormats[] = {
    {OutputFormat::Jpeg, 0, "jpg",  QT_TRANSLATE_NOOP("TaskCaptions", "JPEG"), "JPEG", "jpeg jpg", "jpegOptions", QT_TRANSLATE_NOOP("ConvertDialog", "JPEG Format (*.jpg)")},
    {OutputFormat::Png,  1, "png",  QT_TRANSLATE_NOOP("TaskCaptions", "PNG"),  "PNG",  "png",      "pngOptions", QT_TRANSLATE_NOOP("ConvertDialog", "PNG Format (*.png)")},
    {OutputFormat::Bmp,  2, "bmp",  QT_TRANSLATE_NOOP("TaskCaptions", "BMP"),  "BMP",  "bmp",      "bmpOptions", QT_TRANSLATE_NOOP("ConvertDialog", "BMP Format (*.bmp)")},
    {OutputFormat::Gif,  3, "gif",  QT_TRANSLATE_NOOP("TaskCaptions", "GIF"),  "GIF",  "gif",      "gifOptions", QT_TRANSLATE_NOOP("ConvertDialog", "GIF Format (*.gif)")},
    {OutputFormat::Tiff, 4, "tif",  QT_TRANSLATE_NOOP("TaskCaptions", "TIFF"), "TIFF", "tiff tif", "tiffOptions", QT_TRANSLATE_NOOP("ConvertDialog", "TIFF Format (*.tif)")},
    {OutputFormat::Webp, 5, "webp", QT_TRANSLATE_NOOP("TaskCaptions", "WebP"), "WebP", "webp",     "webpOptions", QT_TRANSLATE_NOOP("ConvertDialog", "WebP Format (*.webp)")},
    {OutputFormat::Avif, 6, "avif", QT_TRANSLATE_NOOP("TaskCaptions", "AVIF"), "AVIF", "avif",     "avifOptions", QT_TRANSLATE_NOOP("ConvertDialog", "AVIF Format (*.avif)")},
};
// clang-format on

QStringList namesOf(const OutputFormatInfo &f)
{
    // Splits at blanks: "tiff tif" gives the list "tiff", "tif".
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
    // Each enumerator has a row in kFormats. A new one without a row would end here, which is
    // undefined behaviour.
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
        // Whole names are compared, not parts: "JPG" finds the JPEG row, "jp" finds nothing.
        if (namesOf(f).contains(name, Qt::CaseInsensitive))
            return &f;
    }
    return nullptr;
}

QStringList outputFormatCommandLineNames()
{
    QStringList names;
    // first() needs a non-empty list, so a row must name at least one command-line name.
    for (const OutputFormatInfo &f : kFormats)
        names << namesOf(f).first();
    return names;
}
