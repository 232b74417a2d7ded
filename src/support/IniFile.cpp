/*
 * Keeps an INI file as a list of text lines and finds sections and keys through an index of line
 * numbers, so comments and unknown keys survive a save. A read goes from locate() to the key's
 * line, parses that line again for its value and converts it to the type asked for. A write turns
 * its value into one line of text and ends in setRawValue(), which edits the lines and either
 * extends the index or marks it stale. The disk is touched only by the constructor and saveAs().
 */
#include "support/IniFile.h"

#include "support/AtomicWrite.h"
#include "support/FileError.h"
#include "support/TextDecoding.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

QStringView trimBlanks(QStringView s)
{
    qsizetype begin = 0;
    qsizetype end = s.size();
    while (begin < end && isBlank(s[begin]))
        ++begin;
    while (end > begin && isBlank(s[end - 1]))
        --end;
    return s.sliced(begin, end - begin);
}

// The section name of a header line, or nothing when the line is no header.
std::optional<QStringView> sectionName(QStringView line)
{
    const QStringView t = trimBlanks(line);
    if (!t.startsWith(u'['))
        return std::nullopt;
    // The last bracket closes the name, so "[a]b]" names "a]b". A header without one, such as
    // "[Tasks", still counts, and its name runs to the end of the line.
    const qsizetype close = t.lastIndexOf(u']');
    const QStringView name = close > 0 ? t.sliced(1, close - 1) : t.sliced(1);
    return trimBlanks(name);
}

// Both views point into the line they were parsed from, so they must not outlive it or a change to
// it.
struct KeyLine {
    QStringView key;
    QStringView value;
};

// Splits at the first '=', so "a=b=c" has the value "b=c". Blank lines, comments, and lines with
// no '=' or no key give nothing.
std::optional<KeyLine> keyLine(QStringView line)
{
    const QStringView t = trimBlanks(line);
    if (t.isEmpty() || t.startsWith(u';'))
        return std::nullopt;
    const qsizetype eq = t.indexOf(u'=');
    if (eq < 0)
        return std::nullopt;
    const QStringView key = trimBlanks(t.first(eq));
    if (key.isEmpty())
        return std::nullopt;
    return KeyLine{key, trimBlanks(t.sliced(eq + 1))};
}

// Strict decimal integer with optional sign; anything else (including a
// value out of range) is no integer.
std::optional<int> parseInteger(QStringView text)
{
    const QStringView t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    qsizetype i = 0;
    if (t[0] == u'+' || t[0] == u'-')
        ++i;
    if (i == t.size())
        return std::nullopt;
    // Only the digits 0 to 9 may follow the sign, so "1.5" and "+-5" are refused here.
    // "2147483648" passes this loop and is refused by toInt(), which reports the overflow.
    for (qsizetype j = i; j < t.size(); ++j) {
        if (t[j] < u'0' || t[j] > u'9')
            return std::nullopt;
    }
    bool ok = false;
    const int value = (t[0] == u'+' ? t.sliced(1) : t).toInt(&ok, 10);
    if (!ok)
        return std::nullopt;
    return value;
}

}  // namespace

// The absolute path is kept even when nothing can be loaded, so save() can create the file there
// later.
IniFile::IniFile(const QString &path) : m_path(QFileInfo(path).absoluteFilePath())
{
    const QFileInfo info(path);
    if (!info.isFile())
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = file.readAll();
    const QString text = decodeUtf8OrLatin1(bytes);
    // Keep the file's own line ends when it is written back.
    const qsizetype firstBreak = text.indexOf(u'\n');
    // The first line break decides for the whole file, since text() ends every line the same way.
    if (firstBreak > 0 && text[firstBreak - 1] == u'\r')
        m_lineEnd = QStringLiteral("\r\n");
    m_lines = splitTextLines(text);
}

// Adds one line to the index. current is the section open at that point; it is null before the
// first header and inside a repeated section, whose lines are ignored. Lines must come in file
// order, because each one moves its section's end to just past itself.
void IniFile::indexLine(QHash<QString, SectionIndex> &index, SectionIndex *&current, int line) const
{
    if (const auto name = sectionName(m_lines[line])) {
        const QString folded = name->toString().toCaseFolded();
        // The first section of a name is the one that counts.
        if (index.contains(folded)) {
            current = nullptr;
            return;
        }
        // An insertion can move the entries of a QHash, so a pointer to an earlier section may be
        // stale now; current is replaced at once.
        current = &index[folded];
        current->headerLine = line;
        current->end = line + 1;
        return;
    }
    if (!current)
        return;
    current->end = line + 1;
    if (const auto kl = keyLine(m_lines[line])) {
        const QString folded = kl->key.toString().toCaseFolded();
        if (!current->keyLine.contains(folded))
            current->keyLine.insert(folded, line);
    }
}

// Rebuilds the index only when it is marked stale, at the first lookup and after a line was
// inserted before others.
const QHash<QString, IniFile::SectionIndex> &IniFile::index() const
{
    if (!m_indexValid) {
        m_index.clear();
        SectionIndex *current = nullptr;
        for (int i = 0; i < m_lines.size(); ++i)
            indexLine(m_index, current, i);
        m_indexValid = true;
    }
    return m_index;
}

// The line numbers returned hold until a line is inserted. An empty key asks for the section alone
// and leaves keyLine at -1.
IniFile::Located IniFile::locate(const QString &section, const QString &key) const
{
    Located found;
    const auto it = index().constFind(section.toCaseFolded());
    if (it == m_index.constEnd())
        return found;
    found.sectionLine = it->headerLine;
    found.sectionEnd = it->end;
    if (!key.isEmpty())
        found.keyLine = it->keyLine.value(key.toCaseFolded(), -1);
    return found;
}

bool IniFile::hasSection(const QString &section) const
{
    return locate(section, QString()).sectionLine >= 0;
}

bool IniFile::hasKey(const QString &section, const QString &key) const
{
    return locate(section, key).keyLine >= 0;
}

QStringList IniFile::keys(const QString &section) const
{
    const Located where = locate(section, QString());
    QStringList result;
    if (where.sectionLine < 0)
        return result;
    // Walks the lines because the index holds folded names in no order. A key that stands twice in
    // the section is listed twice.
    for (int i = where.sectionLine + 1; i < where.sectionEnd; ++i) {
        if (const auto kl = keyLine(m_lines[i]))
            result << kl->key.toString();
    }
    return result;
}

std::optional<QString> IniFile::rawValue(const QString &section, const QString &key) const
{
    const Located where = locate(section, key);
    if (where.keyLine < 0)
        return std::nullopt;
    // The index holds only lines that keyLine() accepted, so parsing this one again does yield a
    // value.
    return keyLine(m_lines[where.keyLine])->value.toString();
}

std::optional<int> IniFile::tryReadInteger(const QString &section, const QString &key) const
{
    const auto raw = rawValue(section, key);
    if (!raw)
        return std::nullopt;
    return parseInteger(*raw);
}

int IniFile::readInteger(const QString &section, const QString &key, int defaultValue) const
{
    return tryReadInteger(section, key).value_or(defaultValue);
}

bool IniFile::readFlag(const QString &section, const QString &key, bool defaultValue) const
{
    const auto value = tryReadInteger(section, key);
    // Every whole number except 0 is true; a word such as "yes" gives the default.
    return value ? *value != 0 : defaultValue;
}

QString IniFile::readString(const QString &section, const QString &key, const QString &defaultValue) const
{
    const auto raw = rawValue(section, key);
    if (!raw)
        return defaultValue;
    QString value = *raw;
    // A lone double quote is one character long and stays. The length limit applies after this
    // step, so the enclosing quotes do not count towards it.
    if (value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"'))
        value = value.mid(1, value.size() - 2);
    value.truncate(MaxTextLength);
    return value;
}

void IniFile::setRawValue(const QString &section, const QString &key, const QString &stored)
{
    const Located where = locate(section, key);
    if (where.keyLine >= 0) {
        // Keep the key as it is spelled in the file.
        const QString name = keyLine(m_lines[where.keyLine])->key.toString();
        // The whole line is rebuilt, so "  Width = 5" becomes "Width=7". Neither the key nor its
        // line number changes, which keeps the index right.
        m_lines[where.keyLine] = name + u'=' + stored;
        return;
    }
    const QString line = key + u'=' + stored;
    if (where.sectionLine >= 0) {
        // After the section's last non-empty line, so a blank line that
        // separates it from the next section stays in place.
        int insertAt = where.sectionEnd;
        while (insertAt > where.sectionLine + 1 && trimBlanks(m_lines[insertAt - 1]).isEmpty())
            --insertAt;
        const bool atEnd = insertAt == m_lines.size();
        m_lines.insert(insertAt, line);
        if (atEnd) {
            // Nothing moved: the index only grows (exports append this way).
            SectionIndex *current = &m_index[section.toCaseFolded()];
            indexLine(m_index, current, insertAt);
        } else {
            // The lines behind the new one moved down by one, so their stored numbers are wrong
            // until the next lookup rebuilds the index.
            m_indexValid = false;
        }
        return;
    }
    if (!m_lines.isEmpty() && !trimBlanks(m_lines.last()).isEmpty())
        m_lines << QString();
    m_lines << u'[' + section + u']' << line;
    SectionIndex *current = nullptr;
    // The index can be extended here because locate() has just brought it up to date. The header
    // goes first: it sets current, without which the key's line would be ignored.
    indexLine(m_index, current, int(m_lines.size()) - 2);
    indexLine(m_index, current, int(m_lines.size()) - 1);
}

void IniFile::writeInteger(const QString &section, const QString &key, int value)
{
    setRawValue(section, key, QString::number(value));
}

void IniFile::writeFlag(const QString &section, const QString &key, bool value)
{
    setRawValue(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniFile::writeString(const QString &section, const QString &key, const QString &value)
{
    QString stored = value;
    // The pair goes first, or CR LF would become two blanks instead of one.
    stored.replace(QLatin1String("\r\n"), QLatin1String(" "));
    stored.replace(u'\r', u' ');
    stored.replace(u'\n', u' ');
    // Tested after the replacement, because a line break at the end has become a blank there and
    // needs quotes to survive reading. A text already in quotes gets a second pair, of which
    // reading removes one.
    const bool needsQuotes =
        !stored.isEmpty() && (isBlank(stored.front()) || isBlank(stored.back()) ||
                              (stored.size() >= 2 && stored.startsWith(u'"') && stored.endsWith(u'"')));
    if (needsQuotes)
        stored = u'"' + stored + u'"';
    setRawValue(section, key, stored);
}

namespace {
// True when every backslash starts "\\", "\n" or "\r" and the value holds a
// "\r\n" or "\\" pair: only an escaped text looks like that.
bool looksEscaped(const QString &value)
{
    // A lone "\n" or "\r" pair is allowed but proves nothing: "C:\new" gives false, "C:\\new"
    // gives true.
    bool evidence = false;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] != u'\\')
            continue;
        if (i + 1 >= value.size())
            return false;
        const QChar n = value[i + 1];
        if (n == u'\\')
            evidence = true;
        else if (n == u'r')
            evidence = evidence || value.mid(i + 2, 2) == QLatin1String("\\n");
        else if (n != u'n')
            return false;
        // Steps over the second half of the pair, so a backslash that ends one pair is not taken
        // as the start of another.
        ++i;
    }
    return evidence;
}
}  // namespace

QString IniFile::escapeLineBreaks(const QString &text)
{
    const bool hasBreaks = text.contains(u'\n') || text.contains(u'\r');
    // A text without breaks that looks escaped must be escaped as well: "C:\\new" stored as it is
    // would read back as "C:\new".
    if (!hasBreaks && !looksEscaped(text))
        return text;
    QString out;
    out.reserve(text.size() + 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\\') {
            out += QLatin1String("\\\\");
        } else if (c == u'\r' || c == u'\n') {
            // CR LF, a lone CR and a lone LF are each one line break.
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            out += QLatin1String("\\r\\n");
        } else {
            out += c;
        }
    }
    return out;
}

// Each break comes back as a single LF, so a text written with CR LF or CR returns with LF
// instead.
QString IniFile::unescapeLineBreaks(const QString &text)
{
    if (!looksEscaped(text))
        return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != u'\\') {
            out += c;
            continue;
        }
        // looksEscaped() has made sure that a backslash, 'n' or 'r' follows here, so the index
        // stays inside the text.
        const QChar n = text[++i];
        if (n == u'\\') {
            out += u'\\';
        } else {
            // "\r\n", "\n" and "\r" are each one line break.
            if (n == u'r' && text.mid(i + 1, 2) == QLatin1String("\\n"))
                i += 2;
            out += u'\n';
        }
    }
    return out;
}

QString IniFile::readMultiLineString(const QString &section, const QString &key,
                                     const QString &defaultValue) const
{
    // Returns the default before any unescaping, which would alter a default that happens to look
    // escaped.
    if (!hasKey(section, key))
        return defaultValue;
    return unescapeLineBreaks(readString(section, key, defaultValue));
}

void IniFile::writeMultiLineString(const QString &section, const QString &key, const QString &value)
{
    writeString(section, key, escapeLineBreaks(value));
}

QString IniFile::text() const
{
    QString out;
    // The last line gets a line end too.
    for (const QString &line : m_lines)
        out += line + m_lineEnd;
    return out;
}

void IniFile::save() const
{
    saveAs(m_path);
}

void IniFile::saveAs(const QString &path) const
{
    const QFileInfo target(path);
    const QString fullPath = target.absoluteFilePath();
    // Replacing by rename would also get past a read-only file; honour it.
    if (target.exists() && !target.isWritable())
        throw FileError(FileErrorText::unableToWrite(fullPath), fullPath);
    try {
        // An exception before the rename makes the destructor remove the temporary file.
        AtomicWrite write(fullPath);
        write.write(text().toUtf8());
        write.commit();
    } catch (const FileError &) {
        throw;
    } catch (const std::exception &) {
        // AtomicWrite's own message with the system's reason is dropped here; callers see the
        // fixed text and the full path.
        throw FileError(FileErrorText::unableToWrite(fullPath), fullPath);
    }
}
