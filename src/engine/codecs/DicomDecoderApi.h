#pragma once

// The boundary between the program and its DICOM decoder, which lives in a
// module of its own (zephrane-dicom.so) so that GDCM, slow to load and to
// initialise, is only loaded when a DICOM file is met. Both sides are built
// together, so C++ types may cross; exceptions never do.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <cstdint>

struct DicomFrame {
    enum class Kind { Grey, Rgb, Palette };
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
    int pageCount = 1;
    Kind kind = Kind::Grey;
    QByteArray rgba;                      // width * height * 4 bytes, alpha 255; empty after a probe
    QList<QPair<QString, QString>> tags;  // "gggg,eeee" -> value
};

struct DicomLimits {
    int64_t maxSide = 0;
    int64_t maxPixels = 0;
};

struct DicomDecoderApi {
    int version;  // kDicomDecoderApiVersion of the module's build
    // Reads the header up to the pixel data. False when there is no image.
    bool (*probe)(const char *path, DicomFrame *frame);
    // Decodes the first frame. False with a message ("DICOM: ...") on failure.
    bool (*load)(const char *path, const DicomLimits *limits, DicomFrame *frame, QString *error);
};

constexpr int kDicomDecoderApiVersion = 1;
#define ZEPHRANE_DICOM_ENTRY "zephraneDicomDecoder"
extern "C" {
using DicomDecoderEntry = const DicomDecoderApi *(*)();
}
