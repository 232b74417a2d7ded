#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

// One INI file in the dialect shared by the settings file, task files and
// translation files:
// - "[Name]" opens a section, "Key=Value" lines hold values; section and key
//   names match without regard to case; lines whose first non-blank
//   character is ';' are comments.
// - Reading never fails: a missing, unreadable or garbled file, section or
//   key gives the caller's default.
// - Integers are decimal, flags are 1 and 0; a value that is not a whole
//   decimal number gives the default.
// - Texts: blanks around the value are dropped, one pair of enclosing double
//   quotes is removed, at most 2047 characters are returned.
// - Writing changes the file in memory in place: an existing key keeps its
//   line, a new key goes to the end of its section, a new section to the end
//   of the file; every other line stays as it was. save() replaces the file
//   atomically.
//
// Files are read as UTF-8 (with or without byte-order mark), falling back to
// Latin-1 when the bytes are not valid UTF-8, and written as UTF-8 without
// byte-order mark, keeping the file's line ends (LF for a new file).
class IniFile {
public:
    static constexpr int MaxTextLength = 2047;

    IniFile() = default;
    // Loads the file at path; anything that cannot be read gives an empty file.
    explicit IniFile(const QString &path);

    const QString &path() const { return m_path; }

    bool hasSection(const QString &section) const;
    bool hasKey(const QString &section, const QString &key) const;
    // Key names of a section in file order (first section of that name).
    QStringList keys(const QString &section) const;

    int readInteger(const QString &section, const QString &key, int defaultValue) const;
    // The integer stored under the key, or nothing when it is missing or unreadable.
    std::optional<int> tryReadInteger(const QString &section, const QString &key) const;
    bool readFlag(const QString &section, const QString &key, bool defaultValue) const;
    QString readString(const QString &section, const QString &key, const QString &defaultValue) const;

    void writeInteger(const QString &section, const QString &key, int value);
    void writeFlag(const QString &section, const QString &key, bool value);
    // A value always stays on one line: line breaks become blanks here. A
    // value with blanks at either end, or one that starts and ends with a
    // double quote, is stored in double quotes so that it reads back as given.
    void writeString(const QString &section, const QString &key, const QString &value);

    // Texts that may hold line breaks (the watermark text) are stored through
    // these two. A text without line breaks is stored as it is, so a value
    // typed by hand ("C:\new") reads back as typed. A text with line breaks
    // is escaped: each line break becomes "\r\n" and each backslash "\\".
    // A value is read as escaped only when every backslash in it starts one
    // of the pairs "\\", "\n", "\r" and it holds "\r\n" or "\\" (which
    // also reads files written by earlier versions, which escaped every
    // backslash); a text that would be mistaken for that is escaped too.
    QString readMultiLineString(const QString &section, const QString &key,
                                const QString &defaultValue) const;
    void writeMultiLineString(const QString &section, const QString &key, const QString &value);
    static QString escapeLineBreaks(const QString &text);
    static QString unescapeLineBreaks(const QString &text);

    // Writes the file to path() (or to the given path), atomically. Throws
    // FileError with "Unable to write to <full path>" on failure; the file on
    // disk is then unchanged.
    void save() const;
    void saveAs(const QString &path) const;

    // The file's text as save() writes it.
    QString text() const;

private:
    struct Located {
        int sectionLine = -1;  // line of the section header, -1 if absent
        int keyLine = -1;      // line of the key, -1 if absent
        int sectionEnd = -1;   // one past the last line of the section
    };
    Located locate(const QString &section, const QString &key) const;
    // Where each section and key stands, built in one pass over the lines so
    // that a lookup does not scan the file (a task file may hold 50,000 keys).
    struct SectionIndex {
        int headerLine = -1;
        int end = -1;                 // one past the section's last line
        QHash<QString, int> keyLine;  // folded key name -> first line
    };
    const QHash<QString, SectionIndex> &index() const;
    void indexLine(QHash<QString, SectionIndex> &index, SectionIndex *&current, int line) const;
    std::optional<QString> rawValue(const QString &section, const QString &key) const;
    void setRawValue(const QString &section, const QString &key, const QString &stored);

    QString m_path;
    QStringList m_lines;
    QString m_lineEnd = QStringLiteral("\n");
    mutable QHash<QString, SectionIndex> m_index;  // folded section name -> first section
    mutable bool m_indexValid = false;
};
