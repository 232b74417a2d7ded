#pragma once

// What the JPEG reader and writer share: libjpeg's error manager, which turns
// an error into a message and a longjmp, the signatures of the markers that
// carry metadata, and the hand-over of a file's DCT coefficients.
#include "engine/ImageParams.h"

#include <QByteArray>

#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>

struct JpegErrorManager {
    jpeg_error_mgr pub;
    jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// Errors (and the warnings that mean missing data while decoding) longjmp to
// err.jump with the text in err.message.
void installJpegErrorManager(JpegErrorManager &err);

extern const QByteArray kJpegExifId;
extern const QByteArray kJpegXmpId;
extern const QByteArray kJpegPhotoshopId;

// Takes a JPEG's DCT coefficients as the reader reads them, to write them
// again without pixels.
class JpegCoefficientSink {
public:
    virtual ~JpegCoefficientSink() = default;
    // The header's parameters and metadata, before any coefficient is read.
    // May throw.
    virtual void start(ImageParams &params) = 0;
    // Every coefficient, read. Runs under the reader's libjpeg error
    // handling: an error longjmps out of it to the reader, so no frame below
    // it may hold a C++ object that needs destroying. source->err is the
    // reader's error manager, for a compressor to share.
    virtual void write(j_decompress_ptr source, jvirt_barray_ptr *coefficients) noexcept = 0;
};

// Reads JPEG data's coefficients into sink, with the checks and the errors
// of decodeJpeg. Throws ImageError.
void readJpegCoefficients(const QByteArray &data, JpegCoefficientSink &sink);
