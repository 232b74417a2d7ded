/*
 * Builds the list of usable codecs once and looks them up by extension, name or leading bytes. The
 * constructor sorts a copy of the static table by priority and runs the factories, so the order of
 * m_codecs is the sniffing order. Lookup by extension goes through the codec's name. The pointers
 * handed out stay owned by the registry.
 */
#include "engine/codecs/CodecRegistry.h"

#include "engine/codecs/AvifCodec.h"
#include "engine/codecs/BmpCodec.h"
#include "engine/codecs/DicomCodec.h"
#include "engine/codecs/GifCodec.h"
#include "engine/codecs/HeifCodec.h"
#include "engine/codecs/IcoCodec.h"
#include "engine/codecs/Jpeg2000Codec.h"
#include "engine/codecs/JpegCodec.h"
#include "engine/codecs/JxlCodec.h"
#include "engine/codecs/MetafileCodec.h"
#include "engine/codecs/PcxCodec.h"
#include "engine/codecs/PngCodec.h"
#include "engine/codecs/PnmCodec.h"
#include "engine/codecs/RawCodec.h"
#include "engine/codecs/ReadExtensions.h"
#include "engine/codecs/TgaCodec.h"
#include "engine/codecs/TiffCodec.h"
#include "engine/codecs/WbmpCodec.h"
#include "engine/codecs/WebpCodec.h"

#include <algorithm>

namespace {
struct Registration {
    CodecFactory make;
    int priority;
};

// Every format family, once.
// clang-format off
const Registration kRegistrations[] = {
    {makeDicomCodec,    kDicomCodecPriority},
    {makeJpegCodec,     kJpegCodecPriority},
    {makePngCodec,      kPngCodecPriority},
    {makeGifCodec,      kGifCodecPriority},
    {makeBmpCodec,      kBmpCodecPriority},
    {makeWebpCodec,     kWebpCodecPriority},
    {makeHeifCodec,     kHeifCodecPriority},
    {makeAvifCodec,     kAvifCodecPriority},
    {makeJxlCodec,      kJxlCodecPriority},
    {makeJpeg2000Codec, kJpeg2000CodecPriority},
    {makeRawCodec,      kRawCodecPriority},
    {makeTiffCodec,     kTiffCodecPriority},
    {makePcxCodec,      kPcxCodecPriority},
    {makePnmCodec,      kPnmCodecPriority},
    {makeIcoCodec,      kIcoCodecPriority},
    {makeWmfCodec,      kWmfCodecPriority},
    {makeEmfCodec,      kEmfCodecPriority},
    {makeTgaCodec,      kTgaCodecPriority},
    {makeWbmpCodec,     kWbmpCodecPriority},
};
// clang-format on
}  // namespace

const CodecRegistry &CodecRegistry::instance()
{
    // Built on first use; C++ makes that initialisation safe when several threads arrive together,
    // and the const list needs no lock afterwards.
    static const CodecRegistry registry;
    return registry;
}

CodecRegistry::CodecRegistry()
{
    std::vector<Registration> order(std::begin(kRegistrations), std::end(kRegistrations));
    // The sort must be stable, or codecs of equal priority could lose their table order.
    std::stable_sort(order.begin(), order.end(),
                     [](const Registration &a, const Registration &b) { return a.priority > b.priority; });
    for (const Registration &r : order) {
        // A factory may return null, and that family is then absent from every lookup.
        if (auto codec = r.make())
            m_codecs.push_back(std::move(codec));
    }
}

const Codec *CodecRegistry::byExtension(const QString &extension) const
{
    // Null both for an extension the table does not know and for one whose codec could not be
    // made.
    const ReadExtension *row = readExtension(extension);
    return row ? byName(QLatin1String(row->codec)) : nullptr;
}

const Codec *CodecRegistry::byName(QLatin1StringView name) const
{
    for (const auto &c : m_codecs) {
        if (c->name() == name)
            return c.get();
    }
    return nullptr;
}

const Codec *CodecRegistry::bySniffing(const QByteArray &head) const
{
    // The first match wins, so a codec with a loose signature needs a lower priority than stricter
    // ones.
    for (const auto &c : m_codecs) {
        if (c->sniff(head))
            return c.get();
    }
    return nullptr;
}
