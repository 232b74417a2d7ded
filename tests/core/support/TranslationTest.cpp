/*
 * Checks how a text is looked up: a .lng file in the program's folder comes first, then an
 * installed translator, then the text's own default. The fixture points the program's folder at a
 * temporary one before each of its tests, so the files a test writes are the ones the lookup
 * finds. The same folder serves to follow the help file from its lookup to the prompts it raises.
 * The remaining cases need no folder: they pin the answering rules of the scripted prompts and the
 * choice of a language.
 */
#include "support/Translation.h"

#include "TestFiles.h"
#include "support/Language.h"
#include "support/ScriptedPrompts.h"

#include <QDir>
#include <QSet>
#include <QTemporaryDir>
#include <QTranslator>

#include <gtest/gtest.h>

namespace {
// Makes a temporary folder the program's folder.
class ProgramFolderTest : public ::testing::Test {
protected:
    void SetUp() override { setProgramFolderOverride(m_dir.path()); }
    // The override is set by a free function and outlives the fixture, so it is taken back before
    // m_dir deletes the folder; otherwise later tests would look in a folder that is gone.
    void TearDown() override { setProgramFolderOverride(QString()); }
    QString file(const QString &name) const { return m_dir.filePath(name); }

    QTemporaryDir m_dir;
};
}  // namespace

TEST_F(ProgramFolderTest, WithoutTranslationFileEveryTextIsItsDefault)
{
    QSet<QString> keys;
    for (const TranslatedText &t : Texts::All) {
        EXPECT_EQ(translated(t), QString::fromUtf8(t.defaultText)) << t.key;
        keys.insert(t.key);
    }
    // A set drops duplicates, so the sizes agree only while no two texts share a key.
    EXPECT_EQ(keys.size(), int(Texts::All.size()));
    EXPECT_EQ(translated(Texts::Positions[0]), "Top Left");
}

TEST_F(ProgramFolderTest, FirstTranslationFileByNameIsUsedAndReadAnew)
{
    // Written before a.lng, so that the order of creation differs from the order of names that
    // must decide.
    writeBytes(file("b.lng"), "[Zephrane]\n53=Haut gauche\n");
    // The section name is in lower case here and still has to match.
    writeBytes(file("a.lng"), "[zephrane]\n53=Oben links\n90=\n");
    // Sorts before both .lng files, so it would win if the extension were not looked at.
    writeBytes(file("0.txt"), "[Zephrane]\n53=Nope\n");
    EXPECT_EQ(translated(Texts::Positions[0]), "Oben links");
    EXPECT_EQ(translated(Texts::Positions[1]), "Top Center");
    EXPECT_EQ(translated(Texts::HelpFileNotFound), "");  // present but empty

    // No reload is asked for: the next lookup has to go back to the folder, where b.lng is now
    // first.
    QFile::remove(file("a.lng"));
    EXPECT_EQ(translated(Texts::Positions[0]), "Haut gauche");

    // translated() passes over a section of another name and falls back to the default, while
    // translateText() is given the section and finds the entry.
    writeBytes(file("b.lng"), "[Other]\n53=Nope\n");
    EXPECT_EQ(translated(Texts::Positions[0]), "Top Left");
    EXPECT_EQ(translateText("Other", "53", "x"), "Nope");
}

TEST_F(ProgramFolderTest, HelpOpensWhenPresentElseWarns)
{
    ScriptedPrompts prompts;
    QObject owner;
    openHelpFile(prompts, &owner);
    ASSERT_EQ(prompts.requests().size(), 1);
    // Refers into the recorded list, so it must not be used after clearRequests() below.
    const auto &warning = prompts.requests()[0];
    EXPECT_EQ(warning.kind, ScriptedPrompts::Kind::MessageBox);
    EXPECT_EQ(warning.owner, &owner);
    EXPECT_EQ(warning.title, "Warning");
    EXPECT_EQ(warning.text, "The help file is not found. Please re-install the program.");
    EXPECT_EQ(warning.icon, Prompts::Icon::Warning);
    EXPECT_EQ(warning.buttons, Prompts::Buttons(Prompts::Button::Ok));

    // Replaces the warning's text, which shows only in the last step, once the help file is gone
    // again.
    writeBytes(file("de.lng"), "[Zephrane]\n90=Hilfe fehlt\n");
    writeBytes(file("real.html"), "<html></html>");
    // A link lets the last step take the target away and leave the link in place.
    QFile::link(file("real.html"), file("Zephrane.html"));
    prompts.clearRequests();
    prompts.answerShell(true);
    openHelpFile(prompts, &owner);
    ASSERT_EQ(prompts.requests().size(), 1);
    EXPECT_EQ(prompts.requests()[0].kind, ScriptedPrompts::Kind::ShellOpen);
    EXPECT_EQ(prompts.requests()[0].text, file("Zephrane.html"));

    // No desktop to open it: the program's own viewer shows the manual.
    prompts.clearRequests();
    prompts.answerShell(false);
    openHelpFile(prompts, &owner);
    // The refused ShellOpen is recorded first, so the manual is request 1.
    ASSERT_EQ(prompts.requests().size(), 2);
    EXPECT_EQ(prompts.requests()[1].kind, ScriptedPrompts::Kind::ShowManual);
    EXPECT_EQ(prompts.requests()[1].text, file("Zephrane.html"));

    // A dangling link is no help file.
    QFile::remove(file("real.html"));
    prompts.clearRequests();
    openHelpFile(prompts, &owner);
    ASSERT_EQ(prompts.count(ScriptedPrompts::Kind::MessageBox), 1);
    EXPECT_EQ(prompts.requests()[0].text, "Hilfe fehlt");
}

TEST(ScriptedPrompts, AnswersFromQueueThenCancels)
{
    ScriptedPrompts p;
    using B = Prompts::Button;
    const Prompts::Buttons all = B::Yes | B::No | B::Cancel | B::YesToAll;
    p.answerButton(B::YesToAll);
    p.answerSaveFile("/tmp/x.ztf");
    // The first box takes the only queued button. The next three find the queue empty and get
    // Cancel, No and Ok, by what each one offers.
    EXPECT_EQ(p.messageBox(nullptr, "Warning", "q", Prompts::Icon::Question, all), B::YesToAll);
    EXPECT_EQ(p.messageBox(nullptr, "Warning", "q", Prompts::Icon::Question, all), B::Cancel);
    EXPECT_EQ(p.messageBox(nullptr, "Warning", "q", Prompts::Icon::Question, B::Yes | B::No), B::No);
    EXPECT_EQ(p.messageBox(nullptr, "Zephrane", "i", Prompts::Icon::Information, B::Ok), B::Ok);
    EXPECT_EQ(p.saveFile(nullptr, {"Export", "Zephrane Tasks (*.ztf)", "ztf", ""}, true), "/tmp/x.ztf");
    EXPECT_TRUE(p.saveFile(nullptr, {}, true).isEmpty());
    EXPECT_TRUE(p.openFiles(nullptr, {}, true).isEmpty());
    EXPECT_TRUE(p.chooseFolder(nullptr, "Output", "").isEmpty());
    EXPECT_FALSE(p.chooseFont(nullptr, QFont(), Qt::white).has_value());
    EXPECT_FALSE(p.shellProperties(nullptr, "/x"));
    // Four message boxes, two save dialogs and one each of the other four kinds asked for.
    EXPECT_EQ(p.requests().size(), 10);
    EXPECT_EQ(p.count(ScriptedPrompts::Kind::MessageBox), 4);
    // The message boxes hold 0 to 3, so 4 is the first save dialog.
    EXPECT_EQ(p.requests()[4].fileDialog.defaultExtension, "ztf");
    EXPECT_TRUE(p.requests()[4].confirmOverwrite);
}

TEST(Language, TheChoiceElseTheFirstOfTheUsersLanguagesThatTheProgramHas)
{
    const struct {
        const char *choice;
        QStringList uiLanguages;
        const char *expected;
    } cases[] = {
        {"de", {"en-US"}, "de"},
        {"en", {"de-DE"}, "en"},
        {"", {"de-DE", "en-US"}, "de"},
        {"", {"fr-FR", "de-AT"}, "de"},
        {"", {"en-GB", "de-DE"}, "en"},  // English preferred over German
        {"", {"de_CH.UTF-8"}, "de"},
        {"", {"fr-FR"}, "en"},
        {"xx", {"de"}, "de"},  // a stored code the program does not know
        {"", {}, "en"},
    };
    // A known choice wins outright. Otherwise the list is walked in order without regard to the
    // region: fr-FR is passed over and de-AT gives "de". English is the last resort.
    for (const auto &c : cases)
        EXPECT_EQ(resolveLanguage(QString::fromLatin1(c.choice), c.uiLanguages), c.expected)
            << c.choice << " " << c.uiLanguages.join(',').toStdString();
}

// A .lng file overrides the texts it lists; the others come from the
// program's catalogue of the user's language.
TEST_F(ProgramFolderTest, TranslationFileOverridesTheCatalogue)
{
    QTranslator german;
    ASSERT_TRUE(german.load(":/i18n/zephrane_de.qm"));
    QCoreApplication::installTranslator(&german);
    writeBytes(file("mine.lng"), "[Zephrane]\n53=Ganz oben links\n");
    EXPECT_EQ(translated(Texts::Positions[0]), "Ganz oben links");
    EXPECT_EQ(translated(Texts::Positions[1]), "Oben Mitte");
    // Taking away one layer shows the one below: "Ganz oben links" from the file, "Oben links"
    // from the catalogue, then "Top Left" once the translator is removed.
    QFile::remove(file("mine.lng"));
    EXPECT_EQ(translated(Texts::Positions[0]), "Oben links");
    QCoreApplication::removeTranslator(&german);
    EXPECT_EQ(translated(Texts::Positions[0]), "Top Left");
}
