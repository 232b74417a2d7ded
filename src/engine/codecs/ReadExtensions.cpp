#include "engine/codecs/ReadExtensions.h"

namespace {
const char kTiff[] = "TIFF Bitmap";
const char kJpeg[] = "JPEG Bitmap";
const char kBmp[] = "Windows Bitmap";
const char kDicom[] = "DICOM Bitmap";
const char kTarga[] = "Targa Bitmap";
const char kPnm[] = "Portable Pixmap, GrayMap, BitMap";
const char kCodeStream[] = "JPEG2000 Code Stream";
const char kRaw[] = "Camera RAW";
const char kHeif[] = "HEIF and HEIC";

// clang-format off
constexpr ReadExtension kExtensions[] = {
    {"tif",   "TIFF",      kTiff,                          "image/tiff",               true},
    {"tiff",  "TIFF",      kTiff,                          "image/tiff",               true},
    {"gif",   "GIF",       "CompuServe Bitmap",            "image/gif",                true},
    {"jpg",   "JPEG",      kJpeg,                          "image/jpeg",               true},
    {"jpeg",  "JPEG",      kJpeg,                          "image/jpeg",               true},
    {"jpe",   "JPEG",      kJpeg,                          "image/jpeg",               true},
    {"pcx",   "PCX",       "PaintBrush",                   "image/vnd.zbrush.pcx",     true},
    {"bmp",   "BMP",       kBmp,                           "image/bmp",                true},
    {"ico",   "ICO",       "Windows Icon",                 "image/vnd.microsoft.icon", true},
    {"cur",   "ICO",       "Windows Cursor",               "image/x-win-bitmap",       true},
    {"png",   "PNG",       "Portable Network Graphics",    "image/png",                true},
    {"dcm",   "DICOM",     kDicom,                         "application/dicom",        true},
    {"wmf",   "WMF",       "Windows Metafile",             "image/wmf",                true},
    {"emf",   "EMF",       "Enhanced Windows Metafile",    "image/emf",                true},
    {"tga",   "TGA",       kTarga,                         "image/x-tga",              true},
    {"pxm",   "PNM",       kPnm,                           "",                         true},
    {"wbmp",  "WBMP",      "Wireless Bitmap",              "image/vnd.wap.wbmp",       true},
    {"jp2",   "JPEG 2000", "JPEG2000",                     "image/jp2",                true},
    {"j2k",   "JPEG 2000", kCodeStream,                    "image/x-jp2-codestream",   true},
    {"dcx",   "PCX",       "Multipage PCX",                "",                         true},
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
    {"webp",  "WebP",      "WebP",                         "image/webp",               true},
    {"heic",  "HEIF",      kHeif,                          "image/heif",               true},
    {"heif",  "HEIF",      kHeif,                          "image/heif",               true},
    {"avif",  "AVIF",      "AVIF",                         "image/avif",               true},
    {"jxl",   "JXL",       "JPEG XL",                      "image/jxl",                true},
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

std::span<const ReadExtension> readExtensions()
{
    return kExtensions;
}

const ReadExtension *readExtension(const QString &extension)
{
    for (const ReadExtension &e : kExtensions) {
        if (extension.compare(QLatin1String(e.extension), Qt::CaseInsensitive) == 0)
            return &e;
    }
    return nullptr;
}
