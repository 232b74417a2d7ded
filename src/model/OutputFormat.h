#pragma once

#include <QString>
#include <QStringList>

#include <span>

// The formats the convert task writes, declared once: naming, captions, the
// convert dialog, the command line and the settings reader all read this table.
enum class OutputFormat { Jpeg, Png, Bmp, Gif, Tiff, Webp, Avif };

struct OutputFormatInfo {
    OutputFormat format;
    int iniValue;                  // what [Convert] Format stores
    const char *extension;         // of the output name, without dot
    const char *caption;           // as in "Convert (JPEG)"; translated in the TaskCaptions context
    const char *codec;             // name of the codec that writes it
    const char *commandLineNames;  // --convert NAME, blank-separated, the first one shown in messages
    const char *optionsPanel;      // object name of its option panel in the convert dialog
    const char *dialogEntry;       // its entry in the convert dialog, translated in that dialog's context
};

// Every written format, in the order of their stored values.
std::span<const OutputFormatInfo> outputFormats();
const OutputFormatInfo &outputFormatInfo(OutputFormat format);
// The format a stored value names; nothing for a value outside the table.
const OutputFormatInfo *outputFormatForIni(int value);
// The format --convert names (case-insensitive); nothing for an unknown name.
const OutputFormatInfo *outputFormatNamed(const QString &name);
// The names --convert takes, each format's first: "jpeg", "png", ...
QStringList outputFormatCommandLineNames();
