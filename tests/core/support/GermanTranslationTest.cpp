#include "support/IniFile.h"
#include "support/Translation.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {
const QString translationsFolder = QStringLiteral(ZEPHRANE_SOURCE_DIR "/translations");
const QString germanFile = translationsFolder + QStringLiteral("/Deutsch.lng");
}  // namespace

// The German file shipped with the sources translates every text the program
// looks up, and holds nothing the program would never read.
TEST(GermanTranslation, TranslatesEveryKeyAndNothingElse)
{
    ASSERT_TRUE(QFileInfo(germanFile).isFile()) << qPrintable(germanFile);
    setProgramFolderOverride(translationsFolder);
    EXPECT_EQ(translationFilePath(), germanFile);
    QStringList expectedKeys;
    for (const TranslatedText &t : Texts::All) {
        const QString text = translated(t);
        EXPECT_FALSE(text.isEmpty()) << t.key;
        EXPECT_NE(text, QString::fromUtf8(t.defaultText)) << t.key;
        expectedKeys << QString::fromLatin1(t.key);
    }
    EXPECT_EQ(translated(Texts::Positions[0]), QStringLiteral("Oben links"));
    EXPECT_EQ(translated(Texts::AddingImages), QString::fromUtf8("Bilder werden hinzugefügt..."));
    setProgramFolderOverride(QString());

    const IniFile ini(germanFile);
    QStringList keys = ini.keys(QStringLiteral("Zephrane"));
    keys.sort();
    expectedKeys.sort();
    EXPECT_EQ(keys, expectedKeys);  // also catches a key written twice

    // One section only: [Zephrane].
    static const QRegularExpression header(QStringLiteral("^\\s*\\[([^\\]]*)\\]"));
    QStringList sections;
    for (const QString &line : ini.text().split(QLatin1Char('\n'))) {
        const auto match = header.match(line);
        if (match.hasMatch())
            sections << match.captured(1);
    }
    EXPECT_EQ(sections, QStringList{QStringLiteral("Zephrane")});
}
