#pragma once

#include "engine/codecs/Codec.h"

#include <memory>
#include <vector>

// All codecs, each family listed once in CodecRegistry.cpp. The extension
// picks a codec through the table of read extensions (ReadExtensions.h).
// Sniffing asks them by falling priority (stated beside each codec); equal
// priorities keep the list's order.
class CodecRegistry {
public:
    static const CodecRegistry &instance();
    const Codec *byExtension(const QString &extension) const;
    const Codec *bySniffing(const QByteArray &head) const;
    // The codec of that name(); nothing when it cannot work here.
    const Codec *byName(QLatin1StringView name) const;
    const std::vector<std::unique_ptr<Codec>> &codecs() const { return m_codecs; }

private:
    CodecRegistry();
    std::vector<std::unique_ptr<Codec>> m_codecs;
};
