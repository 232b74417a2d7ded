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
    const qsizetype close = t.lastIndexOf(u']');
    const QStringView name = close > 0 ? t.sliced(1, close - 1) : t.sliced(1);
    return trimBlanks(name);
}

struct KeyLine {
    QStringView key;
    QStringView value;
};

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

bool sameName(QStringView a, QStringView b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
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
    if (firstBreak > 0 && text[firstBreak - 1] == u'\r')
        m_lineEnd = QStringLiteral("\r\n");
    m_lines = splitTextLines(text);
}

IniFile::Located IniFile::locate(const QString &section, const QString &key) const
{
    Located found;
    bool inSection = false;
    for (int i = 0; i < m_lines.size(); ++i) {
        if (const auto name = sectionName(m_lines[i])) {
            if (inSection) {
                // The first section of this name is the one that counts.
                return found;
            }
            if (sameName(*name, section)) {
                inSection = true;
                found.sectionLine = i;
                found.sectionEnd = i + 1;
            }
            continue;
        }
        if (!inSection)
            continue;
        found.sectionEnd = i + 1;
        if (found.keyLine < 0 && !key.isEmpty()) {
            if (const auto kl = keyLine(m_lines[i]); kl && sameName(kl->key, key))
                found.keyLine = i;
        }
    }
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
    return value ? *value != 0 : defaultValue;
}

QString IniFile::readString(const QString &section, const QString &key, const QString &defaultValue) const
{
    const auto raw = rawValue(section, key);
    if (!raw)
        return defaultValue;
    QString value = *raw;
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
        m_lines.insert(insertAt, line);
        return;
    }
    if (!m_lines.isEmpty() && !trimBlanks(m_lines.last()).isEmpty())
        m_lines << QString();
    m_lines << u'[' + section + u']' << line;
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
    stored.replace(QLatin1String("\r\n"), QLatin1String(" "));
    stored.replace(u'\r', u' ');
    stored.replace(u'\n', u' ');
    const bool needsQuotes =
        !stored.isEmpty() && (isBlank(stored.front()) || isBlank(stored.back()) ||
                              (stored.size() >= 2 && stored.startsWith(u'"') && stored.endsWith(u'"')));
    if (needsQuotes)
        stored = u'"' + stored + u'"';
    setRawValue(section, key, stored);
}

QString IniFile::escapeLineBreaks(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c == u'\\')
            out += QLatin1String("\\\\");
        else if (c == u'\n')
            out += QLatin1String("\\n");
        else if (c == u'\r')
            out += QLatin1String("\\r");
        else
            out += c;
    }
    return out;
}

QString IniFile::unescapeLineBreaks(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\\' && i + 1 < text.size()) {
            const QChar n = text[i + 1];
            if (n == u'\\' || n == u'n' || n == u'r') {
                out += n == u'\\' ? u'\\' : (n == u'n' ? u'\n' : u'\r');
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

QString IniFile::readMultiLineString(const QString &section, const QString &key,
                                     const QString &defaultValue) const
{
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
        AtomicWrite write(fullPath);
        QFile file(write.tempPath());
        const QByteArray bytes = text().toUtf8();
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size() ||
            !file.flush())
            throw FileError(FileErrorText::unableToWrite(fullPath), fullPath);
        file.close();
        write.commit();
    } catch (const FileError &) {
        throw;
    } catch (const std::exception &) {
        throw FileError(FileErrorText::unableToWrite(fullPath), fullPath);
    }
}
