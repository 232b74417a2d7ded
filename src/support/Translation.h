#pragma once

#include <QCoreApplication>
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
// found" warning over `owner`; at `section` (an anchor of the manual) when
// one is named.
void openHelpFile(Prompts &prompts, QObject *owner, const QString &section = {});
QString helpFilePath();

// Every text that a translation file can replace: key in section "Zephrane"
// and its default text. Windows look their texts up through translated().
// The default is English and goes through Qt's translation (context
// "Zephrane") when the .lng file does not list the key, so a .lng file
// beside the program still overrides the texts it lists.
struct TranslatedText {
    const char *key;
    const char *defaultText;
};

namespace Texts {
// Watermark dialog: the nine entries of both position lists, in order.
inline constexpr std::array<TranslatedText, 9> Positions{{
    {"53", QT_TRANSLATE_NOOP("Zephrane", "Top Left")},
    {"54", QT_TRANSLATE_NOOP("Zephrane", "Top Center")},
    {"55", QT_TRANSLATE_NOOP("Zephrane", "Top Right")},
    {"56", QT_TRANSLATE_NOOP("Zephrane", "Left")},
    {"57", QT_TRANSLATE_NOOP("Zephrane", "Center")},
    {"58", QT_TRANSLATE_NOOP("Zephrane", "Right")},
    {"59", QT_TRANSLATE_NOOP("Zephrane", "Bottom Left")},
    {"60", QT_TRANSLATE_NOOP("Zephrane", "Bottom Center")},
    {"61", QT_TRANSLATE_NOOP("Zephrane", "Bottom Right")},
}};
inline constexpr TranslatedText HelpFileNotFound{
    "90", QT_TRANSLATE_NOOP("Zephrane", "The help file is not found. Please re-install the program.")};
// Image search window
inline constexpr TranslatedText Abort{"83", QT_TRANSLATE_NOOP("Zephrane", "Abort")};
inline constexpr TranslatedText SearchingForImages{"84",
                                                   QT_TRANSLATE_NOOP("Zephrane", "Searching for images...")};
inline constexpr TranslatedText Found{"85", QT_TRANSLATE_NOOP("Zephrane", "found")};
inline constexpr TranslatedText AddingImages{"86", QT_TRANSLATE_NOOP("Zephrane", "Adding images...")};
inline constexpr TranslatedText Of{"87", QT_TRANSLATE_NOOP("Zephrane", "of")};
// Preview loading window
inline constexpr TranslatedText ApplyingEffects{"164", QT_TRANSLATE_NOOP("Zephrane", "Applying effects...")};
// Processing window
inline constexpr TranslatedText AlreadyExists{
    "97", QT_TRANSLATE_NOOP("Zephrane", "already exists. Would you like to replace it?")};
inline constexpr TranslatedText Processing{"98", QT_TRANSLATE_NOOP("Zephrane", "Processing")};
inline constexpr TranslatedText Processed{"127", QT_TRANSLATE_NOOP("Zephrane", "Processed:")};
inline constexpr TranslatedText Errors{"128", QT_TRANSLATE_NOOP("Zephrane", "Errors:")};
inline constexpr TranslatedText Source{"125", QT_TRANSLATE_NOOP("Zephrane", "Source:")};
inline constexpr TranslatedText Output{"126", QT_TRANSLATE_NOOP("Zephrane", "Output:")};
inline constexpr TranslatedText TimeElapsed{"163", QT_TRANSLATE_NOOP("Zephrane", "Time elapsed:")};
inline constexpr TranslatedText Cancel{"70", QT_TRANSLATE_NOOP("Zephrane", "Cancel")};
inline constexpr TranslatedText Total{"131", QT_TRANSLATE_NOOP("Zephrane", "Total:")};
inline constexpr TranslatedText TimeRemaining{"1901", QT_TRANSLATE_NOOP("Zephrane", "Time remaining:")};
inline constexpr TranslatedText StopQuestion{
    "1902", QT_TRANSLATE_NOOP("Zephrane", "Stop processing after the image in hand?")};
// Start of a run
inline constexpr TranslatedText OutputFolderUnusable{
    "1903", QT_TRANSLATE_NOOP("Zephrane", "The output folder cannot be used.")};
// Opening a file or folder with the desktop
inline constexpr TranslatedText NoProgramToOpen{
    "1904",
    QT_TRANSLATE_NOOP("Zephrane", "The desktop found no program to open \"%1\". Install one (for example "
                                  "xdg-utils) or open it by hand.")};
// Rotate left/right
inline constexpr TranslatedText NotRotated{
    "1905", QT_TRANSLATE_NOOP("Zephrane", "\"%1\" was not rotated. Only JPEG files can be turned "
                                          "here, and the file and its folder must be writable.")};
// Status bar of the main window
inline constexpr TranslatedText Image{"92", QT_TRANSLATE_NOOP("Zephrane", "image")};
inline constexpr TranslatedText Images{"93", QT_TRANSLATE_NOOP("Zephrane", "images")};
inline constexpr TranslatedText Selected{"88", QT_TRANSLATE_NOOP("Zephrane", "selected")};
// Convert dialog: the WebP and AVIF panels
inline constexpr TranslatedText QualityLabel{"300", QT_TRANSLATE_NOOP("Zephrane", "Quality:")};
inline constexpr TranslatedText EffortLabel{"301", QT_TRANSLATE_NOOP("Zephrane", "Effort:")};
inline constexpr TranslatedText Lossless{"302", QT_TRANSLATE_NOOP("Zephrane", "Lossless")};
inline constexpr TranslatedText SpeedLabel{"303", QT_TRANSLATE_NOOP("Zephrane", "Speed:")};
inline constexpr TranslatedText EncoderLabel{"AvifEncoder", QT_TRANSLATE_NOOP("Zephrane", "Encoder:")};

// Photo tasks: menu Settings, resize, convert, rename and watermark dialogs
inline constexpr TranslatedText TurnUpright{
    "TurnUpright", QT_TRANSLATE_NOOP("Zephrane", "Turn images upright (EXIF orientation)")};
inline constexpr TranslatedText ResizeByLongEdge{"ResizeByLongEdge",
                                                 QT_TRANSLATE_NOOP("Zephrane", "Resize by long edge")};
inline constexpr TranslatedText LongEdgePixels{"LongEdgePixels",
                                               QT_TRANSLATE_NOOP("Zephrane", "Long edge (in pixels):")};
inline constexpr TranslatedText ShrinkOnly{"ShrinkOnly",
                                           QT_TRANSLATE_NOOP("Zephrane", "Shrink only (never enlarge)")};
inline constexpr TranslatedText ConvertToSrgb{"ConvertToSrgb",
                                              QT_TRANSLATE_NOOP("Zephrane", "Convert colours to sRGB")};
inline constexpr TranslatedText TargetFileSize{
    "TargetFileSize", QT_TRANSLATE_NOOP("Zephrane", "Target file size (KB, 0 = off):")};
inline constexpr TranslatedText RequantizeJpeg{
    "RequantizeJpeg", QT_TRANSLATE_NOOP("Zephrane", "Recompress JPEG sources without decoding")};
inline constexpr TranslatedText InsertToken{"InsertToken", QT_TRANSLATE_NOOP("Zephrane", "Insert token")};
inline constexpr TranslatedText ValuesOutOfRange{
    "ValuesOutOfRange",
    QT_TRANSLATE_NOOP("Zephrane", "Some values in %1 were outside their range and have been changed:")};
inline constexpr TranslatedText AndMore{"AndMore", QT_TRANSLATE_NOOP("Zephrane", "... and %1 more")};

// All of them, for listing and tests.
inline constexpr std::array<TranslatedText, 48> All{{
    Positions[0],
    Positions[1],
    Positions[2],
    Positions[3],
    Positions[4],
    Positions[5],
    Positions[6],
    Positions[7],
    Positions[8],
    HelpFileNotFound,
    Abort,
    SearchingForImages,
    Found,
    AddingImages,
    Of,
    ApplyingEffects,
    AlreadyExists,
    Processing,
    Processed,
    Errors,
    Source,
    Output,
    TimeElapsed,
    Cancel,
    Total,
    Image,
    Images,
    Selected,
    QualityLabel,
    EffortLabel,
    Lossless,
    SpeedLabel,
    EncoderLabel,
    TurnUpright,
    ResizeByLongEdge,
    LongEdgePixels,
    ShrinkOnly,
    ConvertToSrgb,
    TargetFileSize,
    RequantizeJpeg,
    InsertToken,
    TimeRemaining,
    StopQuestion,
    OutputFolderUnusable,
    NoProgramToOpen,
    NotRotated,
    ValuesOutOfRange,
    AndMore,
}};
}  // namespace Texts

// The text looked up in section "Zephrane" of the translation file, else the
// default in the program's language.
inline QString translated(const TranslatedText &text)
{
    return translateText(QStringLiteral("Zephrane"), QString::fromLatin1(text.key),
                         QCoreApplication::translate("Zephrane", text.defaultText));
}
