#pragma once

#include <QString>

#include <span>

// Every file extension the engine reads, declared once: the codec registry
// picks a codec by it, intake accepts the recognised ones, the add-images
// dialog lists them by file type, and the desktop entry announces their MIME
// types.
struct ReadExtension {
    const char *extension;  // lower case, without dot
    const char *codec;      // name of the codec that reads it; empty: the content decides
    const char
        *fileType;  // the add-images dialog's entry that lists it (translated in its context); null: none
    const char *mimeType;  // its shared-mime-info type; empty when it has none
    bool recognised;       // intake takes files with it
};

// The recognised extensions first, in the order the folder search tries
// them; a dialog entry lists its extensions in this order too.
std::span<const ReadExtension> readExtensions();
// The row of an extension (without dot, any case); nothing when the engine
// does not read it.
const ReadExtension *readExtension(const QString &extension);
