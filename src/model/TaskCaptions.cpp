/*
 * Builds the translated row text for a task from its stored settings. The functions only read
 * their arguments and look texts up anew on each call, so a caption made before a language change
 * keeps its old wording until it is built again. Effects with a fixed set of values have their own
 * case in effectsCaption(); the others are found through the parameter table by the kind's
 * keyword. An empty string or nullopt tells the caller that there is no caption.
 */
#include "model/TaskCaptions.h"

#include "model/OutputFormat.h"
#include "model/TaskParameters.h"

#include <QCoreApplication>

namespace {
QString num(int value)
{
    // QString::number() ignores the locale, so 1280 stays "1280" without a group separator.
    return QString::number(value);
}

// The English names through the program's language, on every call: the
// language is chosen after the first static could have been built.
template <size_t N> QStringList translatedList(const char *const (&names)[N])
{
    QStringList list;
    for (const char *name : names)
        list << QCoreApplication::translate("TaskCaptions", name);
    return list;
}

// The entry at `index`, or empty when the index is outside the list.
QString entry(const QStringList &list, int index)
{
    return index >= 0 && index < list.size() ? list.at(index) : QString();
}
}  // namespace

QStringList resizeFilterNames()
{
    // Twelve names, as many as the values 0 to 11 that the parameter table gives for the resize
    // Filter; add or reorder both together. The blank in "Bilinear " is part of the translation
    // key, so removing it would lose its translations.
    static const char *const names[] = {
        QT_TRANSLATE_NOOP("TaskCaptions", "None"),       QT_TRANSLATE_NOOP("TaskCaptions", "Linear"),
        QT_TRANSLATE_NOOP("TaskCaptions", "FastLinear"), QT_TRANSLATE_NOOP("TaskCaptions", "Triangle"),
        QT_TRANSLATE_NOOP("TaskCaptions", "Hermite"),    QT_TRANSLATE_NOOP("TaskCaptions", "Bell"),
        QT_TRANSLATE_NOOP("TaskCaptions", "BSpline"),    QT_TRANSLATE_NOOP("TaskCaptions", "Lanczos3"),
        QT_TRANSLATE_NOOP("TaskCaptions", "Mitchell"),   QT_TRANSLATE_NOOP("TaskCaptions", "Nearest"),
        QT_TRANSLATE_NOOP("TaskCaptions", "Bilinear "),  QT_TRANSLATE_NOOP("TaskCaptions", "Bicubic"),
    };
    return translatedList(names);
}

QStringList effectsFilterNames()
{
    // The stored effects Filter is an index into this list: 0 is "None", 8 is "LowPass2".
    // Inserting a name in the middle would change what saved numbers mean.
    static const char *const names[] = {
        QT_TRANSLATE_NOOP("TaskCaptions", "None"),      QT_TRANSLATE_NOOP("TaskCaptions", "Blur"),
        QT_TRANSLATE_NOOP("TaskCaptions", "Edge"),      QT_TRANSLATE_NOOP("TaskCaptions", "Emboss"),
        QT_TRANSLATE_NOOP("TaskCaptions", "HighPass1"), QT_TRANSLATE_NOOP("TaskCaptions", "HighPass2"),
        QT_TRANSLATE_NOOP("TaskCaptions", "HighPass3"), QT_TRANSLATE_NOOP("TaskCaptions", "LowPass1"),
        QT_TRANSLATE_NOOP("TaskCaptions", "LowPass2"),
    };
    return translatedList(names);
}

QStringList rotateChoiceNames()
{
    static const char *const names[] = {
        QT_TRANSLATE_NOOP("TaskCaptions", "90 degrees"),
        QT_TRANSLATE_NOOP("TaskCaptions", "180 degrees"),
        QT_TRANSLATE_NOOP("TaskCaptions", "270 degrees"),
    };
    return translatedList(names);
}

QString resizeCaption(const ResizeSettings &r)
{
    QString size;
    // Only the fields that belong to the chosen type are read; values left over in the others do
    // not show. Types 0 and 1 both take the percentage branch, where 50 gives "50%".
    switch (r.resizeType) {
    case 2:
        size = QStringLiteral("%1x%2").arg(num(r.widthPixels), num(r.heightPixels));
        break;
    case 3:
        size = QStringLiteral("%1x%2 %3")
                   .arg(num(r.widthInches), num(r.heightInches),
                        r.inInches ? QCoreApplication::translate("TaskCaptions", "inches")
                                   : QCoreApplication::translate("TaskCaptions", "cm"));
        break;
    case 4:
        size = QCoreApplication::translate("TaskCaptions", "long edge %1").arg(num(r.longEdge));
        break;
    default:
        size = QStringLiteral("%1%").arg(num(r.percent));
        break;
    }
    // Both parts go in with a single arg() call, which replaces the markers in one pass, so the
    // percent sign inside a size such as "50%" is not taken for a marker.
    return QCoreApplication::translate("TaskCaptions", "Resize (%1%2)")
        .arg(size, r.shrinkOnly ? QCoreApplication::translate("TaskCaptions", ", shrink only") : QString());
}

std::optional<QString> watermarkCaption(const WatermarkSettings &w)
{
    const bool image = !w.imagePath.isEmpty();
    const bool text = !w.text.isEmpty();
    if (image && text)
        return QCoreApplication::translate("TaskCaptions", "Watermark (Image, Text)");
    if (image)
        return QCoreApplication::translate("TaskCaptions", "Watermark (Image)");
    // The file name used as text counts as a text even while the text field is empty.
    if (text || w.textIsFileName)
        return QCoreApplication::translate("TaskCaptions", "Watermark (Text)");
    return std::nullopt;
}

QString convertCaption(int format)
{
    const OutputFormatInfo *f = outputFormatForIni(format);
    // The format's caption is marked for translation in the format table under this same context,
    // so the two must agree. Format 0 gives "Convert (JPEG)"; 7 has no row and gives an empty
    // string.
    return f ? QCoreApplication::translate("TaskCaptions", "Convert (%1)")
                   .arg(QCoreApplication::translate("TaskCaptions", f->caption))
             : QString();
}

QString renameCaption(const RenameSettings &r)
{
    // The pattern is joined on with + and does not pass through arg(), so a "%1" typed by the user
    // stays as it is. The head already holds the opening parenthesis that the last character
    // closes.
    const QString head = r.asPrefix ? QCoreApplication::translate("TaskCaptions", "Rename (prefix+")
                                    : QCoreApplication::translate("TaskCaptions", "Rename (");
    return head + QLatin1Char('"') + r.pattern + QLatin1Char('"') + QLatin1Char(')');
}

QString effectsCaption(TaskKind kind, const EffectsSettings &e)
{
    // Rotate stores 0 for "90 degrees", 1 for "180 degrees" and 2 for anything else.
    const int rotate = e.rotation == 0 || e.rotation == 1 ? e.rotation : 2;
    switch (kind) {
    // The index was reduced to 0, 1 or 2 above, so at() stays within the three names.
    case TaskKind::Rotate:
        return QCoreApplication::translate("TaskCaptions", "Effects: Rotate (%1)")
            .arg(rotateChoiceNames().at(rotate));
    case TaskKind::Colorize:
        return QCoreApplication::translate("TaskCaptions", "Effects: Colorize (H:%1, S:%2, L:%3)")
            .arg(num(e.colorizeHue), num(e.colorizeSaturation), num(e.colorizeLuminosity));
    case TaskKind::Adjustment:
        return QCoreApplication::translate("TaskCaptions", "Effects: Adjustment (B:%1, C:%2, S:%3)")
            .arg(num(e.adjustBrightness), num(e.adjustContrast), num(e.adjustSaturation));
    case TaskKind::Crop:
        return QCoreApplication::translate("TaskCaptions", "Effects: Crop (%1, %2, %3, %4)")
            .arg(num(e.cropX1), num(e.cropY1), num(e.cropX2), num(e.cropY2));
    // The filter number is not reduced beforehand; entry() turns one outside the list into empty
    // parentheses instead of reading past its end.
    case TaskKind::Filter:
        return QCoreApplication::translate("TaskCaptions", "Effects: Filter (%1)")
            .arg(entry(effectsFilterNames(), e.filter));
    case TaskKind::Round:
        return QCoreApplication::translate("TaskCaptions", "Effects: Round (%1, %2)")
            .arg(num(e.cornerWidth), num(e.cornerHeight));
    case TaskKind::Contrast:
        return QCoreApplication::translate("TaskCaptions", "Effects: Contrast (%1)")
            .arg(num(e.contrastAmount));
    default:
        break;
    }
    // An effect whose values the parameter table keeps by key: its name and values.
    const TaskKindInfo &info = taskKindInfo(kind);
    QStringList values;
    // Values follow the order of the parameter table. For the keyword "posterize" this finds
    // PosterizeLevels, and a value of 4 becomes "(4)" after the effect's name.
    for (const Parameter<EffectsSettings> *p : effectParametersOf(info.keyword))
        values << num(integerOf(e, *p));
    // A kind with neither a case above nor rows in the effects table, such as a general task, has
    // no caption here.
    if (values.isEmpty())
        return QString();
    return QCoreApplication::translate("TaskCaptions", "Effects: %1 (%2)")
        .arg(taskText(info.pickerEntry), values.join(QLatin1String(", ")));
}
