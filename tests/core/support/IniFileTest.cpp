/*
 * Gives IniFile hand-written bytes and checks what its read calls return, then makes changes and
 * checks the bytes a save produces. A lookup ignores the case of section and key, and falls back
 * to the caller's default if the key is missing or its number cannot be read. Writes stay in
 * memory until save() or saveAs() puts them on disk, and lines that were not changed keep their
 * text. Texts with line breaks have calls of their own, because each value has to fit on one line.
 */
#include "support/IniFile.h"

#include "TestFiles.h"
#include "support/FileError.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <unistd.h>

TEST(IniFile, ReadsIntegersStrictly)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("a.ini");
    writeBytes(path, "[S]\n"
                     "plain=42\n"
                     "signed=  -7  \n"
                     "plus=+3\n"
                     "letters=abc\n"
                     "trailing=12abc\n"
                     "empty=\n"
                     "hex=0x10\n"
                     "huge=99999999999\n"
                     "decimal=1.5\n"
                     "sign=-\n");
    const IniFile ini(path);
    // The default 50 is not among the stored numbers, so 50 means rejected. Blanks around the
    // number and a sign are accepted, but the whole value must be a decimal integer: 12abc does
    // not give 12, nor 0x10 16. 99999999999 does not fit a 32-bit int and is rejected, not
    // wrapped.
    const struct {
        const char *key;
        int expected;
    } cases[] = {{"plain", 42},    {"signed", -7}, {"plus", 3},    {"letters", 50},
                 {"trailing", 50}, {"empty", 50},  {"hex", 50},    {"huge", 50},
                 {"decimal", 50},  {"sign", 50},   {"missing", 50}};
    for (const auto &c : cases)
        EXPECT_EQ(ini.readInteger("S", c.key, 50), c.expected) << c.key;

    // A flag is read as a number, and 42 counts as true for not being 0. "abc" is no number, so
    // the result follows the default, tried here both ways.
    EXPECT_TRUE(ini.readFlag("S", "plain", false));
    EXPECT_TRUE(ini.readFlag("S", "letters", true));
    EXPECT_FALSE(ini.readFlag("S", "letters", false));
    writeBytes(path, "[S]\nzero=0\n");
    // The default is true, so false can only come from the stored 0.
    EXPECT_FALSE(IniFile(path).readFlag("S", "zero", true));
}

TEST(IniFile, ReadsTextsWithTrimQuotesAndCap)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("a.ini");
    const QByteArray longValue(3000, 'x');
    writeBytes(path, "; comment=not a key\n"
                     "[Texts]\n"
                     "  Spaced =  a b  \n"
                     "Quoted=\"  kept  \"\n"
                     "Inner=a \"b\" c\n"
                     "OneQuote=\"\n"
                     "Empty=\n"
                     "Equals=a=b\n"
                     "Long=" +
                         longValue + "\n");
    const IniFile ini(path);
    // Blanks at the ends of a value are trimmed and those inside stay. A pair of quotes around the
    // value is dropped after that, which is how "  kept  " keeps its outer blanks.
    EXPECT_EQ(ini.readString("texts", "SPACED", "d"), "a b");
    EXPECT_EQ(ini.readString("Texts", "Quoted", "d"), "  kept  ");
    EXPECT_EQ(ini.readString("Texts", "Inner", "d"), "a \"b\" c");
    // A lone quote mark is both the first and the last character and must not be taken for a pair.
    EXPECT_EQ(ini.readString("Texts", "OneQuote", "d"), "\"");
    // An empty text is a value of its own and does not bring in the default, unlike an empty
    // number.
    EXPECT_EQ(ini.readString("Texts", "Empty", "d"), "");
    EXPECT_EQ(ini.readString("Texts", "Equals", "d"), "a=b");
    // A long text is cut to the cap instead of being rejected.
    EXPECT_EQ(ini.readString("Texts", "Long", "d").size(), IniFile::MaxTextLength);
    EXPECT_EQ(ini.readString("Texts", "Missing", "d"), "d");
    EXPECT_EQ(ini.readString("Other", "Spaced", "d"), "d");
    // The comment line contains an equals sign and stands before any section, yet must not become
    // a key.
    EXPECT_FALSE(ini.hasKey("", "; comment"));
}

TEST(IniFile, EncodingsOnRead)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("a.ini");
    // Bytes that are not valid UTF-8 are read as Latin-1: \xE9 opens a three-byte sequence, which
    // the "t" after it breaks. A byte order mark has to be dropped, or it would stick to [S] and
    // hide the section. The first literal is split because the "e" would otherwise extend the
    // escape \x9F.
    const struct {
        QByteArray bytes;
        QString expected;
    } cases[] = {
        {"[S]\nName=Gr\xC3\xBC\xC3\x9F"
         "e\n",
         QString::fromUtf8("Grüße")},
        {"\xEF\xBB\xBF[S]\r\nName=\xC3\xA9t\xC3\xA9\r\n", QString::fromUtf8("été")},
        {"[S]\nName=\xE9t\xE9\n", QString::fromUtf8("été")},  // Latin-1
    };
    for (const auto &c : cases) {
        writeBytes(path, c.bytes);
        EXPECT_EQ(IniFile(path).readString("S", "Name", "d"), c.expected);
    }
}

TEST(IniFile, BadFilesGiveDefaults)
{
    QTemporaryDir dir;
    const QString garbage = dir.filePath("garbage.ini");
    QByteArray bytes;
    // 37 and 256 share no factor, so the bytes run through all 256 values, line breaks, brackets
    // and zero included, and are the same in each run.
    for (int i = 0; i < 5000; ++i)
        bytes += char(i * 37 % 256);
    writeBytes(garbage, bytes);
    const QString longLine = dir.filePath("long.ini");
    // A line of 4 MiB must not keep the section after it from being found.
    writeBytes(longLine, "[S]\nKey=" + QByteArray(4 * 1024 * 1024, 'a') + "\n[S2]\nKey=5\n");

    // A missing file, a folder and an empty device all have to read as a file without keys, with
    // no exception.
    for (const QString &path : {dir.filePath("missing.ini"), dir.path(), garbage, QString("/dev/null")})
        EXPECT_EQ(IniFile(path).readInteger("S", "Key", 9), 9) << path.toStdString();
    EXPECT_EQ(IniFile(longLine).readInteger("S2", "Key", 9), 5);
}

TEST(IniFile, UpdatesInPlace)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("a.ini");
    writeBytes(path, "; my comment\n"
                     "[Known]\n"
                     "count = 1\n"
                     "Other=keep\n"
                     "\n"
                     "[Unknown]\n"
                     "x=y\n");
    IniFile ini(path);
    ini.writeInteger("KNOWN", "Count", 2);
    ini.writeFlag("Known", "NewFlag", true);
    ini.writeString("Fresh", "Name", "v");
    ini.save();
    // A changed line keeps the file's spelling of the key but loses the blanks around the equals
    // sign: "count = 1" becomes "count=2". A new key goes to the end of its section, ahead of the
    // blank line, and a new section to the end of the file.
    EXPECT_EQ(readBytes(path), "; my comment\n"
                               "[Known]\n"
                               "count=2\n"
                               "Other=keep\n"
                               "NewFlag=1\n"
                               "\n"
                               "[Unknown]\n"
                               "x=y\n"
                               "\n"
                               "[Fresh]\n"
                               "Name=v\n");
}

TEST(IniFile, KeepsCrLfAndWritesUtf8WithoutBom)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("a.ini");
    writeBytes(path, "\xEF\xBB\xBF[S]\r\nA=1\r\n");
    IniFile ini(path);
    ini.writeString("S", "B", QString::fromUtf8("ß"));
    ini.save();
    // The added line takes over the file's CR LF endings, while the byte order mark is gone.
    EXPECT_EQ(readBytes(path), "[S]\r\nA=1\r\nB=\xC3\x9F\r\n");
}

TEST(IniFile, TextsRoundTrip)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("a.ini");
    // Stored plainly, the padded text would lose its blanks and the quoted one its marks on
    // reading, so the write has to guard both. The backslash and n in the path must not turn into
    // a line break.
    const QString texts[] = {"plain", "  padded  ", "\"quoted\"", "C:\\path\\new", "", "a=b;c"};
    IniFile ini;
    for (int i = 0; i < int(std::size(texts)); ++i)
        ini.writeString("S", QString::number(i), texts[i]);
    // CR LF comes back as a plain line feed. The last line starts with a real backslash and n,
    // which must not be read as one more break.
    ini.writeMultiLineString("S", "Multi", "line 1\nline 2\r\n\\n literal");
    ini.writeMultiLineString("S", "Single", "no breaks");
    // The one-line call has no escape for a break and puts a blank in its place.
    ini.writeString("S", "Flattened", "a\nb");
    // The file gets the section line, six numbered texts and three named ones, which makes the 10
    // lines counted at the end.
    ini.saveAs(path);

    const IniFile back(path);
    for (int i = 0; i < int(std::size(texts)); ++i)
        EXPECT_EQ(back.readString("S", QString::number(i), "d"), texts[i]) << i;
    EXPECT_EQ(back.readMultiLineString("S", "Multi", "d"), "line 1\nline 2\n\\n literal");
    EXPECT_EQ(back.readString("S", "Single", "d"), "no breaks");
    EXPECT_EQ(back.readString("S", "Flattened", "d"), "a b");
    EXPECT_EQ(back.readMultiLineString("S", "Missing", "d"), "d");
    // Every value stays on its own line.
    EXPECT_EQ(readBytes(path).count('\n'), 10);
}

// Values typed by hand keep their backslashes; texts the program wrote, now
// or in earlier versions, read back with their line breaks.
TEST(IniFile, MultiLineValuesTypedByHandOrWrittenBefore)
{
    // On disk, \r\n in escaped form is a line break. A lone \n is ambiguous: it stays text in
    // C:\new but is a break in C:\\path\nline 2, where the other backslash is doubled. The server
    // path also starts with a doubled one, yet its later backslashes are single and it stays as
    // typed.
    struct Case {
        const char *stored;
        const char *read;
    } cases[] = {
        {"C:\\new", "C:\\new"},
        {"\\\\server\\share\\new", "\\\\server\\share\\new"},
        {"ends in \\", "ends in \\"},
        {"a\\rb", "a\\rb"},
        {"line 1\\r\\nline 2", "line 1\nline 2"},     // written now
        {"C:\\\\path\\nline 2", "C:\\path\nline 2"},  // written before
        {"C:\\\\path\\r\\nline 2", "C:\\path\nline 2"},
    };
    QTemporaryDir dir;
    const QString path = dir.filePath("a.ini");
    QByteArray file = "[S]\n";
    for (int i = 0; i < int(std::size(cases)); ++i)
        file += QByteArray::number(i) + '=' + cases[i].stored + '\n';
    writeBytes(path, file);
    const IniFile ini(path);
    for (int i = 0; i < int(std::size(cases)); ++i)
        EXPECT_EQ(ini.readMultiLineString("S", QString::number(i), "d"), QString::fromLatin1(cases[i].read))
            << cases[i].stored;

    // What the program writes reads back as it was, whatever it looks like.
    const QString texts[] = {"C:\\new", "C:\\\\x", "a\\r\\nb", "two\nlines \\ C:\\new", ""};
    // Some of these texts look like escapes already. a\r\nb in plain characters would come back
    // with a line break if stored as it is, so the write has to escape it, whereas C:\new can go
    // in unchanged.
    IniFile out;
    for (int i = 0; i < int(std::size(texts)); ++i)
        out.writeMultiLineString("T", QString::number(i), texts[i]);
    out.saveAs(path);
    EXPECT_TRUE(readBytes(path).contains("0=C:\\new\n")) << "a single line is stored as it is";
    const IniFile back(path);
    for (int i = 0; i < int(std::size(texts)); ++i)
        EXPECT_EQ(back.readMultiLineString("T", QString::number(i), "d"), texts[i]) << i;
}

TEST(IniFile, UnwritableTargetReportsPath)
{
    QTemporaryDir dir;
    const QString folderInTheWay = dir.filePath("taken.ini");
    QDir().mkdir(folderInTheWay);
    const QString missingFolder = dir.filePath("no/such/folder/a.ini");
    // The first target is blocked by a folder, the second lies in a folder that save() does not
    // create.
    for (const QString &path : {folderInTheWay, missingFolder}) {
        IniFile ini(path);
        ini.writeInteger("S", "A", 1);
        try {
            ini.save();
            // FAIL would return from the test here and leave the second path untried.
            ADD_FAILURE() << "saved to " << path.toStdString();
        } catch (const FileError &e) {
            EXPECT_EQ(e.message(), "Unable to write to " + path);
        }
    }
    // The failed save must not have removed or replaced what was in its way.
    EXPECT_TRUE(QFileInfo(folderInTheWay).isDir());
}

TEST(IniFile, ReadOnlyFileStaysIntact)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind root";
    QTemporaryDir dir;
    const QString path = dir.filePath("a.ini");
    writeBytes(path, "[S]\nA=1\n");
    // Replacing a file by rename needs rights on the folder, not on the file, so the save has to
    // respect the read-only mode by itself for the exception below to come.
    QFile::setPermissions(path, QFile::ReadOwner);
    IniFile ini(path);
    ini.writeInteger("S", "A", 2);
    EXPECT_THROW(ini.save(), FileError);
    EXPECT_EQ(readBytes(path), "[S]\nA=1\n");
}
