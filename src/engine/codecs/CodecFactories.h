#pragma once

#include "engine/codecs/Codec.h"

#include <vector>

using CodecFactory = std::unique_ptr<Codec> (*)();

// One factory per format family, defined beside its codec.
// (List grows as format families are added.)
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
// then formats with strong signatures; TGA and WBMP, which
// have none, last.
inline std::vector<CodecFactory> allCodecFactories()
{
    return {
        makeDicomCodec, makeJpeg2000Codec, makePcxCodec, makePnmCodec, makeRawCodec,
        makeIcoCodec,   makeWmfCodec,      makeEmfCodec, makeTgaCodec, makeWbmpCodec,
    };
}
