#pragma once

// What the JPEG reader and writer share: libjpeg's error manager, which turns
// an error into a message and a longjmp, and the signatures of the markers
// that carry metadata.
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
