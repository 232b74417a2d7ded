#include "engine/codecs/JpegSupport.h"

#include <cstring>
#include <jerror.h>

namespace {

void onError(j_common_ptr cinfo) noexcept
{
    auto *err = reinterpret_cast<JpegErrorManager *>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    longjmp(err->jump, 1);
}

// Warnings that data is missing end the decode while pixels are still to
// come: the rest of the picture would be made up (flat grey). The Huffman
// decoder reports running out of data inside a scan (the end of the file
// alone is no proof: it reads ahead, so a lost end marker shows up the same
// way); the arithmetic decoder does not, so for it the end of the file
// inside a scan counts.
void onMessage(j_common_ptr cinfo, int level) noexcept
{
    if (level != -1 || !cinfo->is_decompressor)
        return;
    auto *d = reinterpret_cast<j_decompress_ptr>(cinfo);
    const int code = cinfo->err->msg_code;
    const bool outputDone = d->output_height > 0 && d->output_scanline >= d->output_height;
    const bool insideScan = d->input_iMCU_row < d->total_iMCU_rows;
    if (outputDone || !(code == JWRN_HIT_MARKER || (code == JWRN_JPEG_EOF && d->arith_code && insideScan)))
        return;
    auto *err = reinterpret_cast<JpegErrorManager *>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    std::snprintf(err->message + std::strlen(err->message), sizeof err->message - std::strlen(err->message),
                  " (the file is truncated or damaged)");
    longjmp(err->jump, 1);
}

void onOutput(j_common_ptr) noexcept {}

}  // namespace

void installJpegErrorManager(JpegErrorManager &err)
{
    jpeg_std_error(&err.pub);
    err.pub.error_exit = onError;
    err.pub.emit_message = onMessage;
    err.pub.output_message = onOutput;
    err.message[0] = 0;
}

extern const QByteArray kJpegExifId("Exif\0\0", 6);
extern const QByteArray kJpegXmpId("http://ns.adobe.com/xap/1.0/\0", 29);
extern const QByteArray kJpegPhotoshopId("Photoshop 3.0\0", 14);
