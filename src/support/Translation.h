#pragma once

#include <QString>

#include <array>

class Prompts;
class QObject;

// The program's folder: where the translation file and the help file lie.
// Normally the folder of the running executable; tests may point it
// elsewhere (an empty path restores the default).
QString programFolder();
void setProgramFolderOverride(const QString &folder);

// The first "*.lng" file of the program's folder by name (ascending byte
// order), or an empty path when there is none.
QString translationFilePath();

// The value of the key in the section of the translation file, or the default
// when there is no translation file, section or key. The folder is searched
// and the file read anew on every call, so a changed file counts from the
// next lookup on.
QString translateText(const QString &section, const QString &key, const QString &defaultText);

// Opens the help file (program folder + "Zephrane.html") with the desktop,
// in the program's own viewer when the desktop cannot, or shows the "not
// found" warning over `owner`.
void openHelpFile(Prompts &prompts, QObject *owner);
QString helpFilePath();

// Every text that a translation file can replace: key in section "Zephrane"
// and its default text. Windows look their texts up through translated().
struct TranslatedText {
    const char *key;
    const char *defaultText;
};

namespace Texts {
// Watermark dialog: the nine entries of both position lists, in order.
inline constexpr std::array<TranslatedText, 9> Positions{{
    {"53", "Top Left"},
    {"54", "Top Center"},
    {"55", "Top Right"},
    {"56", "Left"},
    {"57", "Center"},
    {"58", "Right"},
    {"59", "Bottom Left"},
    {"60", "Bottom Center"},
    {"61", "Bottom Right"},
}};
inline constexpr TranslatedText HelpFileNotFound{
    "90", "The help file is not found. Please re-install the program."};
// Image search window
inline constexpr TranslatedText Abort{"83", "Abort"};
inline constexpr TranslatedText SearchingForImages{"84", "Searching for images..."};
inline constexpr TranslatedText Found{"85", "found"};
inline constexpr TranslatedText AddingImages{"86", "Adding images..."};
inline constexpr TranslatedText Of{"87", "of"};
// Preview loading window
inline constexpr TranslatedText ApplyingEffects{"164", "Applying effects..."};
// Processing window
inline constexpr TranslatedText AlreadyExists{"97", "already exists. Would you like replace it?"};
inline constexpr TranslatedText Processing{"98", "Processing"};
inline constexpr TranslatedText Processed{"127", "Processed:"};
inline constexpr TranslatedText Errors{"128", "Errors:"};
inline constexpr TranslatedText Source{"125", "Source:"};
inline constexpr TranslatedText Output{"126", "Output:"};
inline constexpr TranslatedText TimeElapsed{"163", "Time elapsed:"};
inline constexpr TranslatedText Cancel{"70", "Cancel"};
inline constexpr TranslatedText Total{"131", "Total:"};
inline constexpr TranslatedText TimeRemaining{"1901", "Time remaining:"};
inline constexpr TranslatedText StopQuestion{"1902", "Stop processing after the image in hand?"};
// Start of a run
inline constexpr TranslatedText OutputFolderUnusable{"1903", "The output folder cannot be used."};
// Opening a file or folder with the desktop
inline constexpr TranslatedText NoProgramToOpen{
    "1904",
    "The desktop found no program to open \"%1\". Install one (for example xdg-utils) or open it by hand."};
// Rotate left/right
inline constexpr TranslatedText NotRotated{"1905", "\"%1\" was not rotated. Only JPEG files can be turned "
                                                   "here, and the file and its folder must be writable."};
// Status bar of the main window
inline constexpr TranslatedText Image{"92", "image"};
inline constexpr TranslatedText Images{"93", "images"};
inline constexpr TranslatedText Selected{"88", "selected"};
// Convert dialog: the WebP and AVIF panels
inline constexpr TranslatedText QualityLabel{"300", "Quality:"};
inline constexpr TranslatedText EffortLabel{"301", "Effort:"};
inline constexpr TranslatedText Lossless{"302", "Lossless"};
inline constexpr TranslatedText SpeedLabel{"303", "Speed:"};
inline constexpr TranslatedText EncoderLabel{"AvifEncoder", "Encoder:"};

// Photo tasks: menu Settings, resize, convert, rename and watermark dialogs
inline constexpr TranslatedText TurnUpright{"TurnUpright", "Turn images upright (EXIF orientation)"};
inline constexpr TranslatedText ResizeByLongEdge{"ResizeByLongEdge", "Resize by long edge"};
inline constexpr TranslatedText LongEdgePixels{"LongEdgePixels", "Long edge (in pixels):"};
inline constexpr TranslatedText ShrinkOnly{"ShrinkOnly", "Shrink only (never enlarge)"};
inline constexpr TranslatedText ConvertToSrgb{"ConvertToSrgb", "Convert colours to sRGB"};
inline constexpr TranslatedText TargetFileSize{"TargetFileSize", "Target file size (KB, 0 = off):"};
inline constexpr TranslatedText InsertToken{"InsertToken", "Insert token"};
inline constexpr TranslatedText ValuesOutOfRange{
    "ValuesOutOfRange", "Some values in %1 were outside their range and have been changed:"};
inline constexpr TranslatedText AndMore{"AndMore", "... and %1 more"};

// All of them, for listing and tests.
// clang-format off
inline constexpr std::array<TranslatedText, 47> All{{
    Positions[0],          Positions[1],     Positions[2],    Positions[3],      Positions[4],      Positions[5],
    Positions[6],          Positions[7],     Positions[8],    HelpFileNotFound,  Abort,             SearchingForImages,
    Found,                 AddingImages,     Of,              ApplyingEffects,   AlreadyExists,     Processing,
    Processed,             Errors,           Source,          Output,            TimeElapsed,       Cancel,
    Total,                 Image,            Images,          Selected,          QualityLabel,      EffortLabel,
    Lossless,              SpeedLabel,       EncoderLabel,    TurnUpright,       ResizeByLongEdge,  LongEdgePixels,
    ShrinkOnly,            ConvertToSrgb,    TargetFileSize,  InsertToken,       TimeRemaining,     StopQuestion,
    OutputFolderUnusable,  NoProgramToOpen,  NotRotated,      ValuesOutOfRange,  AndMore,
}};
// clang-format on
}  // namespace Texts

// The text looked up in section "Zephrane" of the translation file.
inline QString translated(const TranslatedText &text)
{
    return translateText(QStringLiteral("Zephrane"), QString::fromLatin1(text.key),
                         QString::fromUtf8(text.defaultText));
}
