/*
 * Holds the fixed table of file extensions the program reads, and looks rows up in it. Each row
 * ties an extension to a format name, a label for the file dialog, a MIME type and a flag that
 * separates the main rows from those only read when opened by name. One function hands out the
 * whole table for listing, the other finds the row for a single extension. Both return views into
 * the same constant array, so nothing is copied, callers own nothing, and the results stay valid
 * for the whole run.
 */
#include "engine/codecs/ReadExtensions.h"

#include <QCoreApplication>

namespace {
// QT_TRANSLATE_NOOP only marks the text for Qt's translation tools and leaves the literal as it
// is. These pointers therefore hold the untranslated text, and whoever shows a label must
// translate it at that moment, using the same "ImageDialogFilter" context. Rewording a label here
// also changes the key under which its translation is found.
constexpr const char *kTiff = QT_TRANSLATE_NOOP("ImageDialogFilter", "TIFF Bitmap");
// Labels used by several rows have a constant, so those rows cannot drift apart in wording; a
// label used once is written in its row.
constexpr const char *kJpeg = QT_TRANSLATE_NOOP("ImageDialogFilter", "JPEG Bitmap");
constexpr const char *kBmp = QT_TRANSLATE_NOOP("ImageDialogFilter", "Windows Bitmap");
constexpr const char *kDicom = QT_TRANSLATE_NOOP("ImageDialogFilter", "DICOM Bitmap");
constexpr const char *kTarga = QT_TRANSLATE_NOOP("ImageDialogFilter", "Targa Bitmap");
// The extension does not decide the variant: ppm, pgm, pbm, pnm and pxm all name the PNM codec,
// which goes by the digit after the 'P' in the file. A greymap saved as .ppm still decodes as
// grey.
constexpr const char *kPnm = QT_TRANSLATE_NOOP("ImageDialogFilter", "Portable Pixmap, GrayMap, BitMap");
// For bare code streams (j2k, jpc, j2c). A jp2 file wraps such a stream in a container and has its
// own label, though all four rows name the same format.
constexpr const char *kCodeStream = QT_TRANSLATE_NOOP("ImageDialogFilter", "JPEG2000 Code Stream");
// The format name in these rows equals what RawCodec::name() returns. The rows matter more than
// most, because that codec's sniff() knows only a few signatures: a TIFF-based raw file such as a
// .nef has to be found by its extension.
constexpr const char *kRaw = QT_TRANSLATE_NOOP("ImageDialogFilter", "Camera RAW");
// Covers heic and heif, which also share a MIME type; avif has a separate label and format name.
constexpr const char *kHeif = QT_TRANSLATE_NOOP("ImageDialogFilter", "HEIF and HEIC");

// clang-format off
constexpr ReadExtension kExtensions[] = {
    {"tif",   "TIFF",      kTiff,                          "image/tiff",               true},
    {"tiff",  "TIFF",      kTiff,                          "image/tiff",               true},
    {"gif",   "GIF",       QT_TRANSLATE_NOOP("ImageDialogFilter", "CompuServe Bitmap"),            "image/gif",                true},
    {"jpg",   "JPEG",      kJpeg,                          "image/jpeg",               true},
    {"jpeg",  "JPEG",      kJpeg,                          "image/jpeg",               true},
    {"jpe",   "JPEG",      kJpeg,                          "image/jpeg",               true},
    {"pcx",   "PCX",       QT_TRANSLATE_NOOP("ImageDialogFilter", "PaintBrush"),                   "image/vnd.zbrush.pcx",     true},
    {"bmp",   "BMP",       kBmp,                           "image/bmp",                true},
    {"ico",   "ICO",       QT_TRANSLATE_NOOP("ImageDialogFilter", "Windows Icon"),                 "image/vnd.microsoft.icon", true},
    {"cur",   "ICO",       QT_TRANSLATE_NOOP("ImageDialogFilter", "Windows Cursor"),               "image/x-win-bitmap",       true},
    {"png",   "PNG",       QT_TRANSLATE_NOOP("ImageDialogFilter", "Portable Network Graphics"),    "image/png",                true},
    {"dcm",   "DICOM",     kDicom,                         "application/dicom",        true},
    {"wmf",   "WMF",       QT_TRANSLATE_NOOP("ImageDialogFilter", "Windows Metafile"),             "image/wmf",                true},
    {"emf",   "EMF",       QT_TRANSLATE_NOOP("ImageDialogFilter", "Enhanced Windows Metafile"),    "image/emf",                true},
    {"tga",   "TGA",       kTarga,                         "image/x-tga",              true},
    {"pxm",   "PNM",       kPnm,                           "",                         true},
    {"wbmp",  "WBMP",      QT_TRANSLATE_NOOP("ImageDialogFilter", "Wireless Bitmap"),              "image/vnd.wap.wbmp",       true},
    {"jp2",   "JPEG 2000", QT_TRANSLATE_NOOP("ImageDialogFilter", "JPEG2000"),                     "image/jp2",                true},
    {"j2k",   "JPEG 2000", kCodeStream,                    "image/x-jp2-codestream",   true},
    {"dcx",   "PCX",       QT_TRANSLATE_NOOP("ImageDialogFilter", "Multipage PCX"),                "",                         true},
    {"crw",   "RAW",       kRaw,                           "image/x-canon-crw",        true},
    {"cr2",   "RAW",       kRaw,                           "image/x-canon-cr2",        true},
    {"nef",   "RAW",       kRaw,                           "image/x-nikon-nef",        true},
    {"raw",   "RAW",       kRaw,                           "image/x-panasonic-rw",     true},
    {"pef",   "RAW",       kRaw,                           "image/x-pentax-pef",       true},
    {"raf",   "RAW",       kRaw,                           "image/x-fuji-raf",         true},
    {"x3f",   "RAW",       kRaw,                           "image/x-sigma-x3f",        true},
    {"bay",   "RAW",       kRaw,                           "",                         true},
    {"orf",   "RAW",       kRaw,                           "image/x-olympus-orf",      true},
    {"srf",   "RAW",       kRaw,                           "image/x-sony-srf",         true},
    {"mrw",   "RAW",       kRaw,                           "image/x-minolta-mrw",      true},
    {"dcr",   "RAW",       kRaw,                           "image/x-kodak-dcr",        true},
    {"sr2",   "RAW",       kRaw,                           "image/x-sony-sr2",         true},
    {"webp",  "WebP",      QT_TRANSLATE_NOOP("ImageDialogFilter", "WebP"),                         "image/webp",               true},
    {"heic",  "HEIF",      kHeif,                          "image/heif",               true},
    {"heif",  "HEIF",      kHeif,                          "image/heif",               true},
    {"avif",  "AVIF",      QT_TRANSLATE_NOOP("ImageDialogFilter", "AVIF"),                         "image/avif",               true},
    {"jxl",   "JXL",       QT_TRANSLATE_NOOP("ImageDialogFilter", "JPEG XL"),                      "image/jxl",                true},
    {"ppm",   "PNM",       kPnm,                           "image/x-portable-pixmap",  true},
    {"pgm",   "PNM",       kPnm,                           "image/x-portable-graymap", true},
    {"pbm",   "PNM",       kPnm,                           "image/x-portable-bitmap",  true},
    {"pnm",   "PNM",       kPnm,                           "image/x-portable-anymap",  true},
    // Read when opened by name, never taken in by intake; without a codec
    // the content decides.
    {"fax",   "TIFF",      kTiff,                          "",                         false},
    {"g3n",   "TIFF",      kTiff,                          "",                         false},
    {"g3f",   "TIFF",      kTiff,                          "",                         false},
    {"xif",   "TIFF",      kTiff,                          "",                         false},
    {"jif",   "JPEG",      kJpeg,                          "",                         false},
    {"jfif",  "JPEG",      nullptr,                        "",                         false},
    {"dib",   "BMP",       kBmp,                           "image/bmp",                false},
    {"rle",   "BMP",       kBmp,                           "",                         false},
    {"dic",   "DICOM",     kDicom,                         "",                         false},
    {"dicom", "DICOM",     kDicom,                         "",                         false},
    {"targa", "",          kTarga,                         "",                         false},
    {"vda",   "",          kTarga,                         "image/x-tga",              false},
    {"icb",   "",          kTarga,                         "image/x-tga",              false},
    {"vst",   "",          kTarga,                         "image/x-tga",              false},
    {"pix",   "",          kTarga,                         "",                         false},
    {"jpc",   "JPEG 2000", kCodeStream,                    "image/x-jp2-codestream",   false},
    {"j2c",   "JPEG 2000", kCodeStream,                    "image/x-jp2-codestream",   false},
};
// clang-format on
}  // namespace

// The span follows the table's order, main rows first, then those with the flag off, so a caller
// that wants only the former must test the flag. It must also allow for a null label, which the
// jfif row has.
std::span<const ReadExtension> readExtensions()
{
    return kExtensions;
}

// Expects the bare extension without its dot: "jpg" and "JPG" find the same row, ".jpg" finds
// none. The result points into the table and must not be deleted.
const ReadExtension *readExtension(const QString &extension)
{
    // A linear search in which the first match wins. The extensions are unique today; a second row
    // for one of them would never be found here, though it would still show up in
    // readExtensions().
    for (const ReadExtension &e : kExtensions) {
        // QLatin1String wraps the table's text without allocating, which suits these plain ASCII
        // names.
        if (extension.compare(QLatin1String(e.extension), Qt::CaseInsensitive) == 0)
            return &e;
    }
    // Null means the extension is not in the table at all. Rows with the flag off are still
    // returned, so finding a row does not by itself mean that the flag is set.
    return nullptr;
}
