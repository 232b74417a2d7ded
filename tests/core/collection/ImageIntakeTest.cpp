/*
 * Checks how paths become rows of the image list. An intake is bound to a list; search() gathers
 * the files with a recognised extension from files and folders, and add() then turns them into
 * rows, so a search has to come first. Callbacks to both can stop the work by returning false.
 * Around this, the tests check the extension table against the codecs and MIME types, the reading
 * of files from the clipboard, and the resolution shown for a turned picture.
 */
#include "collection/ImageIntake.h"

#include "EngineTestSupport.h"
#include "collection/ClipboardFiles.h"
#include "collection/RecognisedExtensions.h"
#include "engine/ImageIO.h"
#include "engine/OutputNaming.h"
#include "engine/codecs/CodecRegistry.h"
#include "engine/codecs/ReadExtensions.h"
#include "model/OutputFormat.h"

#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QMimeDatabase>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

namespace {
// The content is no image at all, so the tests built on these files show that searching and adding
// go by the file name. Missing parent folders are created first.
void touch(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not really an image");
}

QStringList names(const ImageListModel &m)
{
    QStringList out;
    for (const ImageRow &r : m.rows())
        out << r.name;
    return out;
}
}  // namespace

TEST(RecognisedExtensions, ExactlyTheFortyTwo)
{
    EXPECT_EQ(recognisedExtensions().size(), 42);
    EXPECT_TRUE(recognisedMaskLiteral().startsWith(QStringLiteral("*.tif;*.tiff;*.gif;")));
    EXPECT_TRUE(recognisedMaskLiteral().endsWith(
        QStringLiteral(";*.sr2;*.webp;*.heic;*.heif;*.avif;*.jxl;*.ppm;*.pgm;*.pbm;*.pnm")));
    // Case does not matter, and the last suffix alone decides: "c.jpg.txt" is refused although it
    // contains a known one.
    for (const char *yes : {"a.JPG", "b.dcx", "/x/y.Sr2", "c.pxm", "IMG_0001.HEIC", "e.webp", "f.avif",
                            "g.jxl", "h.PPM", "i.pgm", "j.pbm", "k.pnm"})
        EXPECT_TRUE(hasRecognisedExtension(QString::fromLatin1(yes))) << yes;
    for (const char *no : {"a.dib", "b.pam", "noext", "c.jpg.txt", "d."})
        EXPECT_FALSE(hasRecognisedExtension(QString::fromLatin1(no))) << no;
}

// The table of read extensions names real codecs and real MIME types, and
// every written format has its writing codec.
TEST(RecognisedExtensions, TableNamesCodecsAndMimeTypes)
{
    const QMimeDatabase mime;
    for (const ReadExtension &e : readExtensions()) {
        const QString ext = QLatin1String(e.extension);
        // Looking up the upper-case form also checks that the registry ignores case.
        const Codec *codec = CodecRegistry::instance().byExtension(ext.toUpper());
        // An entry that names no codec must really have none; the registry then returns null.
        if (*e.codec) {
            EXPECT_TRUE(codec && codec->name() == QLatin1String(e.codec)) << e.extension;
        } else {
            EXPECT_EQ(codec, nullptr) << e.extension;
        }
        if (*e.mimeType) {
            EXPECT_TRUE(mime.mimeTypeForName(QLatin1String(e.mimeType)).isValid()) << e.mimeType;
        }
    }
    const auto types = recognisedExtensionMimeTypes();
    ASSERT_EQ(types.size(), recognisedExtensions().size());
    EXPECT_EQ(types.first(), (QPair<QString, QString>{"tif", "image/tiff"}));
    for (const OutputFormatInfo &f : outputFormats()) {
        const Codec *codec = CodecRegistry::instance().byExtension(QLatin1String(f.extension));
        ASSERT_TRUE(codec) << f.extension;
        EXPECT_EQ(codec->name(), QLatin1String(f.codec));
        EXPECT_TRUE(codec->canWrite()) << f.extension;
        // The suffix is replaced, not appended: "a.x" keeps its base name and takes the extension
        // of the format with that number.
        EXPECT_EQ(withConvertExtension(QStringLiteral("a.x"), f.iniValue),
                  QStringLiteral("a.") + f.extension);
    }
}

TEST(ImageIntake, SearchesFoldersAndSkipsHiddenAndUnknown)
{
    QTemporaryDir dir;
    const QString root = dir.path() + QStringLiteral("/photos");
    for (const char *f :
         {"/a.jpg", "/b.JPG", "/c.png", "/notes.txt", "/.hidden.png", "/sub/d.dcx", "/.cache/e.jpg"})
        touch(root + QString::fromLatin1(f));
    // A link back to the top must not make the search loop.
    QFile::link(root, root + QStringLiteral("/sub/loop"));

    ImageListModel list;
    ImageIntake intake(list);
    int lastCount = -1;
    // The callback gets the running count of finds. Of the seven files four qualify; the text
    // file, the hidden picture and the one in a hidden folder do not.
    ASSERT_TRUE(intake.search({root}, [&](int found) {
        lastCount = found;
        return true;
    }));
    EXPECT_EQ(lastCount, 4);
    EXPECT_EQ(intake.add(), 4);
    EXPECT_EQ(names(list), (QStringList{"a.jpg", "b.JPG", "c.png", "d.dcx"}));
    // A row keeps its folder, with the trailing slash, apart from its name.
    EXPECT_EQ(list.row(3).path, root + QStringLiteral("/sub/"));

    // The same folder again adds nothing, and a file dropped with its folder
    // onto a list that already has rows is listed once.
    ImageIntake again(list);
    ASSERT_TRUE(again.search({root + QStringLiteral("/a.jpg"), root}));
    EXPECT_EQ(again.add(), 0);

    // Onto an empty list no duplicate test is made, so the file comes twice.
    ImageListModel fresh;
    ImageIntake both(fresh);
    ASSERT_TRUE(
        both.search({root + QStringLiteral("/a.jpg"), root, QStringLiteral("/no/such/path"), QString()}));
    // One for the file named directly and four from its folder. The missing path and the null one
    // add nothing and do not make the search fail.
    EXPECT_EQ(both.add(), 5);
}

TEST(ImageIntake, AbortStopsEachPhase)
{
    QTemporaryDir dir;
    for (int i = 0; i < 5; ++i)
        touch(dir.path() + QStringLiteral("/img%1.jpg").arg(i));
    ImageListModel list;
    ImageIntake intake(list);
    // The callback refuses at the third find, and search() reports the stop by returning false.
    EXPECT_FALSE(intake.search({dir.path()}, [](int found) { return found < 3; }));

    // The same intake can search again after a stopped search.
    ASSERT_TRUE(intake.search({dir.path()}));
    // The callback refuses from position 3 on; the two rows added before that stay in the list.
    EXPECT_EQ(intake.add([](int position, int) { return position <= 2; }), 2);
    EXPECT_EQ(list.count(), 2);
}

TEST(ImageIntake, RowsSentElsewhereKeepTheDuplicateTest)
{
    QTemporaryDir dir;
    for (const char *f : {"/a.jpg", "/b.jpg", "/c.jpg"})
        touch(dir.path() + QString::fromLatin1(f));
    ImageListModel list;
    // The list needs a row beforehand, because no duplicate test is made for an empty one.
    list.addImageRow(readImageRow(dir.path() + QStringLiteral("/a.jpg")));
    ImageIntake intake(list);
    std::vector<ImageRow> taken;
    // The rows are moved into the vector instead of the list, which is why the list still counts 1
    // at the end.
    intake.sendRowsTo([&](ImageRow &&row) { taken.push_back(std::move(row)); });
    // a.jpg is listed already; b.jpg is found twice.
    ASSERT_TRUE(intake.search({dir.path() + QStringLiteral("/b.jpg"), dir.path()}));
    // Four finds, b, a, b and c, leave two rows. The second b.jpg is caught although the first
    // never reached the list, so the test must cover rows already handed over.
    EXPECT_EQ(intake.add(), 2);
    QStringList names;
    for (const ImageRow &r : taken)
        names << r.name;
    EXPECT_EQ(names, (QStringList{"b.jpg", "c.jpg"}));
    EXPECT_EQ(list.count(), 1);
}

TEST(ClipboardFiles, ReadsUriListsAndGnomeCopies)
{
    QMimeData uris;
    // The web address is dropped, since only local files can be listed.
    uris.setUrls({QUrl::fromLocalFile("/a b/c.jpg"), QUrl("https://example.org/x.jpg")});
    EXPECT_EQ(readClipboardFiles(&uris), QStringList{"/a b/c.jpg"});

    QMimeData gnome;
    // The first line names the operation and is not a path. The lines after it are URLs, so %20
    // has to come back as a space.
    gnome.setData("x-special/gnome-copied-files", "copy\nfile:///tmp/one.png\nfile:///tmp/two%20x.png");
    EXPECT_EQ(readClipboardFiles(&gnome), (QStringList{"/tmp/one.png", "/tmp/two x.png"}));

    QMimeData text;
    text.setText("/tmp/one.png");
    // A path given as plain text does not count as a copied file.
    EXPECT_FALSE(clipboardHasFiles(&text));
}

TEST(ImageIntake, ResolutionIsThePictureUpright)
{
    // Stored on its side with orientation 6.
    const ImageRow row = readImageRow(testdataFile("exif/orientation/landscape_6.jpg"));
    const QSize stored(readImageParameters(testdataFile("exif/orientation/landscape_6.jpg"))->width,
                       readImageParameters(testdataFile("exif/orientation/landscape_6.jpg"))->height);
    // Orientation 6 is a quarter turn, so the stored height is the width on screen. It comes first
    // in the text and also serves as the sort key.
    EXPECT_EQ(row.resolution, QStringLiteral("%1x%2").arg(stored.height()).arg(stored.width()));
    EXPECT_EQ(row.sortKey, stored.height());
}
