/*
 * Exercises the image list through its public calls: rows go in through addImageRow, then the
 * order, the path lookup and the status line are read back. makeRow builds the rows, and names
 * flattens the model's order into a string list that one comparison can cover. The sort checks
 * depend on call order, because sortByColumn acts on the column and direction left by the call
 * before it.
 */
#include "collection/ImageListModel.h"

#include <gtest/gtest.h>

namespace {
ImageRow makeRow(const QString &name, int width, const QString &type = QStringLiteral("JPEG image"),
                 const QString &path = QStringLiteral("/p/"))
{
    // The width is used twice, inside the resolution text and as a number of its own, so the two
    // ways of sorting give different orders: as text "1000x10" comes before "20x10".
    return ImageRow{name, QStringLiteral("%1x10").arg(width), type, path, width, false, {}};
}

QStringList names(const ImageListModel &m)
{
    QStringList out;
    for (const ImageRow &r : m.rows())
        out << r.name;
    return out;
}
}  // namespace

TEST(ImageListModel, KeepsRowsSortedByNameIgnoringCase)
{
    ImageListModel m;
    m.addImageRow(makeRow("b.jpg", 1));
    m.addImageRow(makeRow("A.jpg", 1));
    m.addImageRow(makeRow("a2.jpg", 1));
    EXPECT_EQ(names(m), (QStringList{"A.jpg", "a2.jpg", "b.jpg"}));
    EXPECT_EQ(m.row(0).fullPath(), QStringLiteral("/p/A.jpg"));
}

TEST(ImageListModel, HeaderClicksFlipAndSwitchColumns)
{
    ImageListModel m;
    m.addImageRow(makeRow("a.jpg", 300, "PNG image"));
    m.addImageRow(makeRow("b.jpg", 20, "bmp image"));
    m.addImageRow(makeRow("c.jpg", 1000, "JPEG image"));

    m.sortByColumn(ImageListModel::ResolutionColumn);  // ascending by width, not by text
    EXPECT_EQ(names(m), (QStringList{"b.jpg", "a.jpg", "c.jpg"}));
    EXPECT_FALSE(m.sortDescending());
    m.sortByColumn(ImageListModel::ResolutionColumn);
    EXPECT_EQ(names(m), (QStringList{"c.jpg", "a.jpg", "b.jpg"}));
    EXPECT_TRUE(m.sortDescending());
    m.sortByColumn(ImageListModel::ResolutionColumn);
    EXPECT_FALSE(m.sortDescending());
    // By raw character codes "bmp image" would come last, since capitals precede small letters.
    m.sortByColumn(ImageListModel::TypeColumn);  // ASCII letters folded
    EXPECT_EQ(names(m), (QStringList{"b.jpg", "c.jpg", "a.jpg"}));
    EXPECT_FALSE(m.sortDescending());

    // New rows take their place under the current sort.
    m.addImageRow(makeRow("d.jpg", 5, "GIF image"));
    // GIF falls between bmp and JPEG, so d.jpg lands second although it was added last.
    EXPECT_EQ(names(m), (QStringList{"b.jpg", "d.jpg", "c.jpg", "a.jpg"}));
}

TEST(ImageListModel, RemovesSelectedRowsAndTracksPaths)
{
    ImageListModel m;
    for (const char *n : {"1.jpg", "2.jpg", "3.jpg", "4.jpg", "5.jpg"})
        m.addImageRow(makeRow(n, 1));
    EXPECT_TRUE(m.containsPath(QStringLiteral("/P/3.JPG")));
    // Indices refer to the list as it stood before the call, in whatever order they are given: 3
    // is 4.jpg and 1 is 2.jpg. Removing {0, 1, 2} one by one without allowing for the shift would
    // skip rows.
    m.removeRowsAt({3, 1});
    EXPECT_EQ(names(m), (QStringList{"1.jpg", "3.jpg", "5.jpg"}));
    EXPECT_FALSE(m.containsPath(QStringLiteral("/p/2.jpg")));
    EXPECT_TRUE(m.containsPath(QStringLiteral("/p/3.jpg")));
    m.removeRowsAt({0, 1, 2});
    EXPECT_EQ(m.count(), 0);
    EXPECT_FALSE(m.containsPath(QStringLiteral("/p/3.jpg")));
}

TEST(ImageListModel, StatusText)
{
    const StatusWords words;
    struct Case {
        int n, s;
        const char *text;
    } cases[] = {{0, 0, ""},
                 {1, 0, "1 image"},
                 {37, 0, "37 images"},
                 {37, 3, "37 images (3 selected)"},
                 {1, 1, "1 image (1 selected)"}};
    for (const Case &c : cases)
        EXPECT_EQ(imageStatusText(c.n, c.s, words), QString::fromLatin1(c.text)) << c.n << " " << c.s;
}
