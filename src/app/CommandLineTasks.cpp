/*
 * Collects the task options of the command line as pending keywords and pending section, key and
 * value strings, and later replays them over a task file. Each option method checks its argument
 * first and appends to the shared lists when it is accepted, returning an error text otherwise.
 * build() then writes the values into the INI data in the order given, so a later option for the
 * same key is written last, and lets the task file import turn them into settings. Rows for
 * keywords the imported list lacks are added at the end, with captions made from those settings.
 */
#include "app/CommandLineTasks.h"

#include "engine/ImageIO.h"
#include "engine/steps/Resize.h"
#include "model/OutputFormat.h"
#include "model/TaskCaptions.h"
#include "model/TaskCatalogue.h"
#include "model/TaskListModel.h"
#include "model/TaskParameters.h"
#include "storage/TaskFile.h"
#include "storage/TaskSettingsIni.h"
#include "support/IniFile.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace {
const QString kTasks = QStringLiteral("Tasks");
const QString kResize = QStringLiteral("Resize");
const QString kConvert = QStringLiteral("Convert");

// Reads settings the way an import does, from a few keys.
TaskSettings settingsFrom(const std::vector<std::pair<QString, QString>> &keys)
{
    IniFile ini;
    // The name splits at its first dot: "Resize.LongEdge" becomes section "Resize" and key
    // "LongEdge".
    for (const auto &[sectionKey, value] : keys)
        ini.writeString(sectionKey.section(QLatin1Char('.'), 0, 0), sectionKey.section(QLatin1Char('.'), 1),
                        value);
    TaskSettings settings;
    readTaskSections(ini, settings);
    return settings;
}

// Resizing by the long edge arrives with its own key; until the engine reads
// it, asking for it must fail rather than resize by something else.
bool longEdgeSupported()
{
    // The probe runs the real reading and size arithmetic: 100x50 with a long edge of 10 has to
    // scale by one tenth to 10x5. No target, or another size, counts as not supported.
    const TaskSettings s = settingsFrom({{QStringLiteral("Resize.ResizeType"), QStringLiteral("4")},
                                         {QStringLiteral("Resize.LongEdge"), QStringLiteral("10")}});
    const auto target = resizeTarget(s.resize, QSize(100, 50));
    return target &&
           resizedSize(*target, QSize(100, 50), QSize(100, 50), s.resize.keepProportions) == QSize(10, 5);
}

// "jpeg, png, ... or avif"
QString formatChoices()
{
    // The last name is taken off so that it can follow "or"; takeLast() needs a list that is not
    // empty.
    QStringList names = outputFormatCommandLineNames();
    const QString last = names.takeLast();
    return QCoreApplication::translate("CommandLineTasks", "%1 or %2")
        .arg(names.join(QStringLiteral(", ")), last);
}

QString knownKeywords()
{
    QStringList names;
    for (const TaskKindInfo &info : taskCatalogue())
        names << QLatin1String(info.keyword);
    return names.join(QStringLiteral(", "));
}
}  // namespace

// A repeated keyword keeps its first place and adds no second entry, so --task resize together
// with --resize asks for one row.
void CommandLineTasks::appendKeyword(const QString &keyword)
{
    if (!m_keywords.contains(keyword))
        m_keywords << keyword;
}

// The two vectors run in parallel: entry i of one belongs to entry i of the other, and build()
// reads them by the same index. Nothing else may append to just one of them.
void CommandLineTasks::setValue(const QString &section, const QString &key, const QString &value)
{
    m_sectionKeys.emplace_back(section, key);
    m_values.push_back(value);
}

std::optional<QString> CommandLineTasks::addTask(const QString &keyword)
{
    // Checked here because the keyword later becomes a row as it stands; addFixedTask() skips this
    // check, so its callers must pass a known keyword.
    if (!taskKindFromKeyword(keyword))
        return QCoreApplication::translate("CommandLineTasks", "--task: unknown task '%1' (tasks: %2)")
            .arg(keyword, knownKeywords());
    appendKeyword(keyword);
    return std::nullopt;
}

std::optional<QString> CommandLineTasks::set(const QString &assignment)
{
    // A key cannot contain '=', so the value starts after the first one and may hold more:
    // "A.B=x=y" gives the value "x=y". The value may be empty, and the option lets it span line
    // breaks.
    static const QRegularExpression form(QStringLiteral("^([A-Za-z]+)\\.([A-Za-z0-9]+)=(.*)$"),
                                         QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = form.match(assignment);
    if (!m.hasMatch())
        return QCoreApplication::translate("CommandLineTasks", "--set '%1': expected Section.Key=Value")
            .arg(assignment);
    const QString section = m.captured(1), key = m.captured(2), value = m.captured(3);
    const std::optional<ParameterDescription> parameter = taskParameter(section, key);
    if (!parameter)
        return QCoreApplication::translate("CommandLineTasks",
                                           "--set '%1': a task file has no key %2 in [%3]")
            .arg(assignment, key, section);
    // Types other than Integer and Flag pass with ok still true. An Integer has to parse as an int
    // here, which an empty value does not; its range is left to the clamping in the import.
    bool ok = true;
    if (parameter->type == ParameterType::Integer)
        value.toInt(&ok, 10);
    else if (parameter->type == ParameterType::Flag)
        ok = value == QLatin1String("0") || value == QLatin1String("1");
    if (!ok)
        return QCoreApplication::translate("CommandLineTasks", "--set '%1': %2 takes %3")
            .arg(assignment, key,
                 parameter->type == ParameterType::Flag
                     ? QCoreApplication::translate("CommandLineTasks", "0 or 1")
                     : QCoreApplication::translate("CommandLineTasks", "a whole number"));
    // A value alone records no keyword, so --set makes isEmpty() false but leaves hasTasks() false
    // and asks for no row.
    setValue(section, key, value);
    return std::nullopt;
}

std::optional<QString> CommandLineTasks::resize(const QString &value)
{
    // The three anchored forms exclude one another, so the order of the tests below does not
    // matter. None of them admits a sign, and a run of digits too long for an int is turned down
    // by wholeNumber().
    static const QRegularExpression percent(QStringLiteral("^(\\d+)%$"));
    static const QRegularExpression pixels(QStringLiteral("^(\\d+)x(\\d+)$"));
    static const QRegularExpression longEdge(QStringLiteral("^long:(\\d+)$"));
    const auto bad = [&](const QString &problem) {
        return QCoreApplication::translate("CommandLineTasks", "--resize '%1': %2").arg(value, problem);
    };
    // In each branch the checks come before the first setValue(), so a rejected argument leaves
    // the lists as they were.
    if (const auto m = percent.match(value); m.hasMatch()) {
        if (!wholeNumber(m.captured(1), 1, 10000))
            return bad(
                QCoreApplication::translate("CommandLineTasks", "the percentage must be from 1 to 10000"));
        // ResizeType tells which of the size keys applies, so it is written along with them: "50%"
        // records ResizeType=1 and Percent=50.
        setValue(kResize, QStringLiteral("ResizeType"), QStringLiteral("1"));
        setValue(kResize, QStringLiteral("Percent"), m.captured(1));
    } else if (const auto m = pixels.match(value); m.hasMatch()) {
        if (!wholeNumber(m.captured(1), 1, 65535) || !wholeNumber(m.captured(2), 1, 65535))
            return bad(
                QCoreApplication::translate("CommandLineTasks", "width and height must be from 1 to 65535"));
        setValue(kResize, QStringLiteral("ResizeType"), QStringLiteral("2"));
        setValue(kResize, QStringLiteral("WidthPixels"), m.captured(1));
        setValue(kResize, QStringLiteral("HeightPixels"), m.captured(2));
    } else if (const auto m = longEdge.match(value); m.hasMatch()) {
        // The range comes before the support test, so "long:0" is reported as a bad number whether
        // or not the engine can resize by the long edge.
        if (!wholeNumber(m.captured(1), 1, 65535))
            return bad(
                QCoreApplication::translate("CommandLineTasks", "the long edge must be from 1 to 65535"));
        if (!longEdgeSupported())
            return bad(QCoreApplication::translate("CommandLineTasks",
                                                   "resizing by the long edge is not supported yet"));
        setValue(kResize, QStringLiteral("ResizeType"), QStringLiteral("4"));
        setValue(kResize, QStringLiteral("LongEdge"), m.captured(1));
    } else {
        return bad(QCoreApplication::translate("CommandLineTasks",
                                               "expected PERCENT%, WIDTHxHEIGHT or long:PIXELS"));
    }
    // Reached by the three accepted forms alone, since every error has returned by now.
    appendKeyword(QStringLiteral("resize"));
    return std::nullopt;
}

std::optional<QString> CommandLineTasks::convert(const QString &value)
{
    const OutputFormatInfo *f = outputFormatNamed(value);
    if (!f)
        return QCoreApplication::translate("CommandLineTasks", "--convert '%1': expected %2")
            .arg(value, formatChoices());
    // A format can be known by name and still have no encoder, so the two cases get different
    // messages.
    if (!hasEncoderFor(QLatin1String(f->extension)))
        return QCoreApplication::translate("CommandLineTasks",
                                           "--convert '%1': writing this format is not supported yet")
            .arg(value);
    // The key holds the format's number in the task file, not the name typed on the command line.
    setValue(kConvert, QStringLiteral("Format"), QString::number(f->iniValue));
    appendKeyword(QStringLiteral("convert"));
    return std::nullopt;
}

QStringList convertOptionNames()
{
    return outputFormatCommandLineNames();
}

// Stores the same number under three keys and records no keyword, so --quality by itself asks for
// no convert row.
std::optional<QString> CommandLineTasks::quality(const QString &value)
{
    if (!wholeNumber(value, 1, 100))
        return QCoreApplication::translate("CommandLineTasks",
                                           "--quality '%1': expected a whole number from 1 to 100")
            .arg(value);
    // One quality for every lossy output format; a key the engine does not
    // read yet is ignored like any unknown key of a task file.
    for (const char *key : {"JpegQuality", "WebPQuality", "AVIFQuality"})
        setValue(kConvert, QLatin1String(key), value);
    return std::nullopt;
}

void CommandLineTasks::build(const QString &taskFilePath, TaskListModel &tasks, TaskSettings &settings,
                             QStringList *clampNotes) const
{
    // The file is loaded first and the command line's values are written over it in memory, which
    // is what gives them precedence.
    IniFile ini = taskFilePath.isEmpty() ? IniFile() : IniFile(taskFilePath);
    for (size_t i = 0; i < m_values.size(); ++i)
        ini.writeString(m_sectionKeys[i].first, m_sectionKeys[i].second, m_values[i]);

    // The import runs twice. This first pass is for the rows; its settings go into a throwaway
    // copy and it gets no clampNotes, so that a clamped value is not noted twice.
    TaskSettings unused = settings;
    importTaskFile(ini, tasks, unused);
    // The settings always go through the import, also when the file brings
    // no rows of its own: one row is enough for it to read the sections.
    IniFile withRow = ini;
    // The made-up row goes into a copy of the INI data and a scratch list, so it never reaches the
    // caller's rows.
    withRow.writeInteger(kTasks, QStringLiteral("Count"), 1);
    withRow.writeString(kTasks, QStringLiteral("1"), QStringLiteral("resize"));
    TaskListModel scratch;
    importTaskFile(withRow, scratch, settings, clampNotes);

    QStringList present;
    for (const TaskRow &row : tasks.taskRows())
        present << row.keyword;
    // This has to follow the second import, because the captions are made from the settings it
    // filled. With a resize row in the file and resize and convert on the command line, just
    // convert is appended.
    for (const QString &keyword : m_keywords)
        if (!present.contains(keyword))
            tasks.appendRowWithoutDelete(keyword, commandLineTaskCaption(keyword, settings));
}

QString commandLineTaskCaption(const QString &keyword, const TaskSettings &settings)
{
    const std::optional<TaskKind> kind = taskKindFromKeyword(keyword);
    if (!kind)
        return keyword;
    const TaskKindInfo &info = taskKindInfo(*kind);
    QString caption;
    // The kind of adder decides which settings the caption is made from; a task added at once has
    // a fixed text and needs none.
    switch (info.adder) {
    case TaskAdder::AtOnce:
        caption = taskText(info.fixedCaption);
        break;
    case TaskAdder::ResizeDialog:
        caption = resizeCaption(settings.resize);
        break;
    case TaskAdder::WatermarkDialog:
        // A watermark without a caption becomes an empty string here and gets the picker's text
        // below.
        caption = watermarkCaption(settings.watermark).value_or(QString());
        break;
    case TaskAdder::ConvertDialog:
        caption = convertCaption(settings.convert.format);
        break;
    case TaskAdder::RenameDialog:
        caption = renameCaption(settings.rename);
        break;
    case TaskAdder::EffectsDialog:
        caption = effectsCaption(*kind, settings.effects);
        break;
    }
    return caption.isEmpty() ? taskText(info.pickerEntry) : caption;
}

// Both bounds are included. Base 10 is fixed, so "010" is ten and "0x10" fails; empty text and
// numbers beyond an int fail as well.
std::optional<int> wholeNumber(const QString &text, int minimum, int maximum)
{
    bool ok = false;
    const int n = text.toInt(&ok, 10);
    if (!ok || n < minimum || n > maximum)
        return std::nullopt;
    return n;
}
