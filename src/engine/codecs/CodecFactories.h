#pragma once

#include "engine/codecs/AvifCodec.h"
#include "engine/codecs/BmpCodec.h"
#include "engine/codecs/Codec.h"
#include "engine/codecs/GifCodec.h"
#include "engine/codecs/HeifCodec.h"
#include "engine/codecs/JpegCodec.h"
#include "engine/codecs/JxlCodec.h"
#include "engine/codecs/PngCodec.h"
#include "engine/codecs/TiffCodec.h"
#include "engine/codecs/WebpCodec.h"

#include <vector>

using CodecFactory = std::unique_ptr<Codec> (*)();

// One factory per format family, defined beside its codec.
std::unique_ptr<Codec> makePcxCodec();
std::unique_ptr<Codec> makePnmCodec();
std::unique_ptr<Codec> makeIcoCodec();
std::unique_ptr<Codec> makeTgaCodec();
std::unique_ptr<Codec> makeWbmpCodec();
std::unique_ptr<Codec> makeJpeg2000Codec();
std::unique_ptr<Codec> makeDicomCodec();
std::unique_ptr<Codec> makeRawCodec();
std::unique_ptr<Codec> makeWmfCodec();
std::unique_ptr<Codec> makeEmfCodec();

// Sniffing order: DICOM first (its preamble may hold any other signature),
// then formats with strong signatures, raw before TIFF; TGA and WBMP, which
// have none, last.
inline std::vector<CodecFactory> allCodecFactories()
{
    return {
        makeDicomCodec, makeJpegCodec, makePngCodec,  makeGifCodec,  makeBmpCodec,
        makeWebpCodec,  makeHeifCodec, makeAvifCodec, makeJxlCodec,  makeJpeg2000Codec,
        makeRawCodec,   makeTiffCodec, makePcxCodec,  makePnmCodec,  makeIcoCodec,
        makeWmfCodec,   makeEmfCodec,  makeTgaCodec,  makeWbmpCodec,
    };
}
