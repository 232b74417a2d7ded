/*
 * Runs the built program, and bash for the completion script, as child processes and compares what
 * they print. The tests take the help text as the reference: its options must turn up in the
 * generated manual page and in both completions. For bash the generated script is written to a
 * temporary folder, then sourced by a fresh shell that fills in the completion variables and calls
 * the completion function. The last test compares the help in two languages line by line.
 */
#include "TestPrinters.h"

#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
// Failures are EXPECTs, so after a timeout or a bad exit code the caller still gets whatever
// reached standard output. Text on standard error is not returned.
QString programOutput(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral(ZEPHRANE_EXECUTABLE), args);
    EXPECT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0) << args.join(' ').toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// What the generated bash completion offers for the words typed so far (the
// last one is the word being completed).
QStringList bashOffers(const QString &script, const QStringList &words)
{
    // Single quotes keep an empty last word as an array element of its own, which is how a case
    // asks for offers before anything is typed. A word must not contain a single quote itself.
    QStringList quoted;
    for (const QString &w : words)
        quoted << "'" + w + "'";
    QProcess p;
    // COMP_CWORD is the zero-based index of the last word: three words give 2.
    p.start("bash", {"-c", QString("source '%1'; COMP_WORDS=(%2); COMP_CWORD=%3; _zephrane; "
                                   "printf '%s\\n' \"${COMPREPLY[@]}\"")
                               .arg(script, quoted.join(' '))
                               .arg(words.size() - 1)});
    EXPECT_TRUE(p.waitForFinished(10000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    // With no offers printf still prints one blank line; skipping empty parts turns that into an
    // empty list.
    QStringList offers = QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    offers.sort();
    return offers;
}
}  // namespace

TEST(OptionDocuments, EveryOptionOfTheHelpIsInTheManualPageAndBothCompletions)
{
    const QString help = programOutput({"--help"});
    const QString man = programOutput({"--generate-file", "man"});
    const QString bash = programOutput({"--generate-file", "bash"});
    const QString zsh = programOutput({"--generate-file", "zsh"});
    QSet<QString> options;
    // The lookbehind refuses a dash that follows a letter or another dash, so the "-f" inside
    // "--log-format" does not count as a short option. A long name must end in a letter, which
    // leaves out a trailing "=".
    static const QRegularExpression option(R"((?<![\w-])(--[a-z][a-z-]*[a-z]|-[a-z])\b)");
    for (auto it = option.globalMatch(help); it.hasNext();)
        options.insert(it.next().captured(1));
    // A pattern that matched next to nothing would let the loop below pass without checking much.
    ASSERT_GE(options.size(), 25);
    QTemporaryDir dir;
    const QString script = dir.path() + "/zephrane.bash";
    QFile f(script);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bash.toUtf8());
    f.close();
    const QStringList allOffers = bashOffers(script, {"zephrane", "-"});
    for (const QString &o : options) {
        // The manual page writes dashes escaped, so "--batch" is looked for as "\-\-batch" right
        // after the switch to bold.
        QString roff = o;
        roff.replace("-", "\\-");
        EXPECT_TRUE(man.contains("\\fB" + roff)) << o.toStdString();
        EXPECT_TRUE(allOffers.contains(o)) << o.toStdString();
        // The character required on either side stops a short name from being satisfied by a
        // longer one that begins with it.
        EXPECT_TRUE(zsh.contains(QRegularExpression("['{,]" + QRegularExpression::escape(o) + "[=\\[},]")))
            << o.toStdString();
    }
    EXPECT_TRUE(man.startsWith(".\\\"") && man.contains(".TH ZEPHRANE 1"));
    EXPECT_TRUE(zsh.startsWith("#compdef zephrane\n"));
}

TEST(OptionDocuments, BashCompletesOptionsAndTheirValues)
{
    QTemporaryDir dir;
    const QString script = dir.path() + "/zephrane.bash";
    QFile f(script);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(programOutput({"--generate-file", "bash"}).toUtf8());
    f.close();
    const struct {
        QStringList words;
        QStringList offers;  // sorted
    } cases[] = {
        {{"zephrane", "--batch", "--conv"}, {"--convert"}},
        {{"zephrane", "--batch", "--convert", ""}, {"avif", "bmp", "gif", "jpeg", "png", "tiff", "webp"}},
        {{"zephrane", "--batch", "--convert=w"}, {"--convert=webp"}},
        {{"zephrane", "--batch", "--convert", "=", "j"}, {"jpeg"}},  // split at '=' by the shell
        {{"zephrane", "--batch", "--task", "sep"}, {"sepia"}},
        {{"zephrane", "--batch", "--overwrite", ""}, {"all", "no"}},
        {{"zephrane", "--batch", "--log-format", ""}, {"json", "text"}},
        {{"zephrane", "--batch", "--shard", ""}, {"auto"}},
        {{"zephrane", "--batch", "--preserve-folders="},
         {"--preserve-folders=absolute", "--preserve-folders=relative"}},
        {{"zephrane", "--batch", "--preserve-folders", "=", "r"}, {"relative"}},
        {{"zephrane", "--batch", "--preserve"}, {"--preserve-folders", "--preserve-folders="}},
        {{"zephrane", "--batch", "--quality", ""}, {}},
        {{"zephrane", "--batch", "--output", dir.path() + "/zeph"}, {}},  // folders only: none there
    };
    for (const auto &c : cases)
        EXPECT_EQ(bashOffers(script, c.words), c.offers) << c.words.join(' ').toStdString();
}

// Under a German locale every prose line of --help is German: no line that
// explains something is left as the English help has it.
TEST(OptionDocuments, HelpFollowsTheUsersLanguage)
{
    // The language is changed in the child's environment alone. LC_ALL is set as well because it
    // overrides LANG and the other LC_ variables of the machine.
    const auto helpIn = [](const QString &language) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("LANGUAGE", language);
        env.insert("LC_ALL", language == "de" ? "de_DE.UTF-8" : "C.UTF-8");
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(ZEPHRANE_EXECUTABLE), {"--help"});
        EXPECT_TRUE(p.waitForFinished(30000));
        return QString::fromUtf8(p.readAllStandardOutput());
    };
    const QString english = helpIn("en");
    const QString german = helpIn("de");
    ASSERT_TRUE(english.contains("show this help"));
    EXPECT_TRUE(german.contains("diese Hilfe zeigen"));
    // One small English word with white space after it is enough to mark a line as prose.
    static const QRegularExpression prose(R"((^|\s)(the|a|an|of|to|and|or|is|are)\s)");
    for (const QString &line : english.split('\n')) {
        QString text = line.trimmed();
        // An option's synopsis stays; its description after the gap is prose.
        if (text.startsWith("-"))
            text = text.section(QRegularExpression(R"(\s{2,})"), 1);
        // Command lines of the examples and synopses read the same in every language.
        if (text.startsWith("zephrane ") || !text.contains(prose))
            continue;
        EXPECT_FALSE(german.contains(text)) << text.toStdString();
    }
}
