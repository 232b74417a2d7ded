#pragma once

// Shared set-up of the libFuzzer targets: a Qt application for drawing, and
// calls that accept exactly what a decoder may do with hostile bytes (return
// a picture or throw ImageError). Anything else is a finding.
#include "engine/ImageError.h"
#include "engine/ImageIO.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QGuiApplication>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <sanitizer/lsan_interface.h>
#include <unistd.h>

inline void startFuzzApp()
{
    static int argc = 1;
    static char name[] = "zephrane-fuzz";
    static char *argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(argc, argv);
    // Qt keeps the FreeType faces of the main thread for the whole process
    // and never frees them (the storage that owns them is gone before the
    // main thread ends). Made here, where the leak check ignores them, the
    // faces that drawn text loads later hang from them and are not reported
    // at exit; a leak of ours still is.
    __lsan::ScopedDisabler processLifetime;
    QFontMetrics(QFont()).horizontalAdvance(QStringLiteral("x"));
}

inline QByteArray fuzzBytes(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

template <typename Call> void expectResultOrImageError(Call call)
{
    try {
        call();
    } catch (const ImageError &) {
    }
}

// For decoders that read a path: the bytes go to a file of this process.
inline QString fuzzFile(const uint8_t *data, size_t size, const char *suffix)
{
    const QString path = QDir::temp().filePath(
        QStringLiteral("zephrane-fuzz-%1.%2").arg(::getpid()).arg(QLatin1String(suffix)));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(reinterpret_cast<const char *>(data), qint64(size));
    return path;
}

// A picture whose header asks for more than this is probed, not decoded: a
// valid GIF of 35 bytes may ask for a 16000x16000 screen, a fax of 4 KB for
// 15 megapixels, and filling them under the sanitizers takes seconds the
// fuzzer spends better on new inputs (the tests decode such pictures), and
// a lossless WebP of 294 bytes holds 41 megapixels. A header that cannot be
// read is decoded anyway: its errors are what the fuzzer is after.
constexpr qint64 kFuzzMaxPixels = qint64(2048) * 2048;

inline bool decodableInFuzzing(const std::optional<ImageParams> &header)
{
    return !header || qint64(header->width) * header->height <= kFuzzMaxPixels;
}

// Probes, then decodes what decodableInFuzzing lets through.
template <typename Probe, typename Decode> void probeThenDecode(Probe probe, Decode decode)
{
    std::optional<ImageParams> header;
    try {
        header = probe();
    } catch (const ImageError &) {
    }
    if (decodableInFuzzing(header))
        expectResultOrImageError(decode);
}

#define ZEPHRANE_FUZZ_INIT                                                                                   \
    extern "C" int LLVMFuzzerInitialize(int *, char ***)                                                     \
    {                                                                                                        \
        startFuzzApp();                                                                                      \
        return 0;                                                                                            \
    }

// Load and probe of one codec over bytes written to a file with the given
// suffix (the codecs read paths).
template <typename Factory>
void fuzzCodecFile(Factory make, const uint8_t *data, size_t size, const char *suffix)
{
    static const auto codec = make();
    const QString path = fuzzFile(data, size, suffix);
    if (decodableInFuzzing(codec->probe(path)))
        expectResultOrImageError([&] { codec->load(path); });
}
