/*
 * Exercises the list of chosen tasks and, at the end, the log model. Rows are kept sorted by
 * caption, so a row number used in a test follows from the captions present at that moment and not
 * from the order of adding. Keywords identify the tasks: adding, deleting and collecting the
 * ticked kinds go by them, while captions decide the position and the text shown.
 */
#include "model/TaskListModel.h"

#include "model/LogModel.h"

#include <gtest/gtest.h>

namespace {
// Returns the captions in row order, so one comparison checks both content and sorting.
QStringList captions(const TaskListModel &m)
{
    QStringList out;
    for (const TaskRow &r : m.taskRows())
        out << r.caption;
    return out;
}
}  // namespace

TEST(TaskListModel, RowsAreSortedByCaption)
{
    TaskListModel m;
    m.addTaskRow("removeexif", "Remove EXIF");
    m.addTaskRow("sepia", "Effects: Sepia");
    m.addTaskRow("flipvertical", "Effects: Flip Vertical");
    m.addTaskRow("resize", "Resize (50%)");
    m.addTaskRow("convert", "Convert (JPEG)");
    EXPECT_EQ(captions(m), (QStringList{"Convert (JPEG)", "Effects: Flip Vertical", "Effects: Sepia",
                                        "Remove EXIF", "Resize (50%)"}));
    // Sorting moves whole rows: flipvertical was added third and now sits at row 1 together with
    // its caption.
    EXPECT_EQ(m.data(m.index(1), TaskListModel::KeywordRole).toString(), "flipvertical");
}

TEST(TaskListModel, AddTaskRowReplacesAndChecks)
{
    TaskListModel m;
    m.addTaskRow("grayscale", "Effects: Grayscale");
    m.addTaskRow("resize", "Resize (50%)");
    // Row 1 is the resize task, because "Effects: Grayscale" sorts before "Resize (50%)".
    m.setChecked(1, false);
    EXPECT_EQ(m.countCheckedTasks(), 1);

    m.addTaskRow("resize", "Resize (1280x1024)");
    m.addTaskRow("grayscale", "Effects: Grayscale");
    ASSERT_EQ(m.count(), 2);
    EXPECT_EQ(captions(m), (QStringList{"Effects: Grayscale", "Resize (1280x1024)"}));
    // The replacement row starts out checked, so the tick removed from resize above is back and
    // the count rises from 1 to 2.
    EXPECT_EQ(m.countCheckedTasks(), 2);
    EXPECT_TRUE(m.tickedKinds().contains(TaskKind::Resize));
}

TEST(TaskListModel, DuplicateKeywordsAfterImport)
{
    TaskListModel m;
    m.addTaskRow("sepia", "Effects: Sepia");
    // Unlike addTaskRow, this call leaves an existing row with the same keyword in place, which is
    // how two equal rows come about.
    m.appendRowWithoutDelete("sepia", "Effects: Sepia");
    ASSERT_EQ(m.count(), 2);

    // Either checked row counts.
    m.setChecked(0, false);
    EXPECT_TRUE(m.tickedKinds().contains(TaskKind::Sepia));
    m.setChecked(1, false);
    EXPECT_FALSE(m.tickedKinds().contains(TaskKind::Sepia));
    m.setChecked(0, true);
    EXPECT_TRUE(m.tickedKinds().contains(TaskKind::Sepia));

    // Adding once more deletes only the first of them.
    m.addTaskRow("sepia", "Effects: Sepia");
    EXPECT_EQ(m.count(), 2);
    // Before the add, the first row was checked and the second was not. Had the second been
    // deleted instead, two checked rows would remain.
    EXPECT_EQ(m.countCheckedTasks(), 1);  // the unchecked second row stays, the new one is checked

    // Deleting a keyword that no row has leaves the list as it is.
    m.deleteTaskRow("nothing");
    EXPECT_EQ(m.count(), 2);
}

TEST(TaskListModel, RemoveRowsClearAndUserCheck)
{
    TaskListModel m;
    for (const auto &[k, c] :
         std::initializer_list<std::pair<const char *, const char *>>{{"removeinfo", "Remove Info"},
                                                                      {"removeexif", "Remove EXIF"},
                                                                      {"sepia", "Effects: Sepia"},
                                                                      {"shadow", "Effects: Shadow"},
                                                                      {"grayscale", "Effects: Grayscale"}})
        m.addTaskRow(k, c);
    // Display order: Grayscale, Sepia, Shadow, Remove EXIF, Remove Info
    m.removeRows(QList<int>{3, 0, 2, 3});
    // The row numbers all refer to the list before the call, come in no particular order and may
    // repeat. Rows 0, 2 and 3 go, the second 3 removes nothing more, and the old rows 1 and 4
    // remain.
    EXPECT_EQ(captions(m), (QStringList{"Effects: Sepia", "Remove Info"}));

    // The user ticks through the check-state role; nothing else is editable.
    const QModelIndex i = m.index(0);
    EXPECT_TRUE(m.flags(i) & Qt::ItemIsUserCheckable);
    EXPECT_FALSE(m.flags(i) & Qt::ItemIsEditable);
    EXPECT_TRUE(m.setData(i, int(Qt::Unchecked), Qt::CheckStateRole));  // views send an int
    EXPECT_FALSE(m.tickedKinds().contains(TaskKind::Sepia));
    EXPECT_FALSE(m.setData(i, "other", Qt::EditRole));

    m.clear();
    EXPECT_EQ(m.count(), 0);
    EXPECT_EQ(m.countCheckedTasks(), 0);
}

TEST(TaskListModel, CaptionChangeResorts)
{
    TaskListModel m;
    m.addTaskRow("convert", "Convert (JPEG)");
    m.addTaskRow("resize", "Resize (50%)");
    m.addTaskRow("sepia", "Effects: Sepia");
    // Counts the move signals: each caption change below has to be reported as a single row move.
    int moved = 0;
    QObject::connect(&m, &QAbstractItemModel::rowsMoved, [&] { ++moved; });
    // The rows start as Convert, Effects, Resize, so this moves row 0 to row 2, and the next
    // change has to address row 2 to reach the same task.
    m.setCaption(0, "Zoom");  // Convert -> last
    EXPECT_EQ(captions(m), (QStringList{"Effects: Sepia", "Resize (50%)", "Zoom"}));
    m.setCaption(2, "Abc");  // last -> first
    EXPECT_EQ(captions(m), (QStringList{"Abc", "Effects: Sepia", "Resize (50%)"}));
    EXPECT_EQ(moved, 2);
    // The keyword stays with its row through both caption changes.
    EXPECT_EQ(m.taskRow(0).keyword, "convert");
}

TEST(TaskListModel, DoubleClickOpensOnlyDialogKinds)
{
    for (const char *k : {"resize", "watermark", "convert", "rename", "rotate", "colorize", "adjustment",
                          "crop", "filter", "round", "contrast"})
        EXPECT_TRUE(TaskListModel::opensDialogOnDoubleClick(k)) << k;
    // Known kinds without a dialog, an unknown keyword and an empty one all answer false.
    for (const char *k : {"sepia", "removeexif", "shadow", "unknownkind", ""})
        EXPECT_FALSE(TaskListModel::opensDialogOnDoubleClick(k)) << k;
}

TEST(TaskListModel, TickedKindsSkipUnknownAndMiscasedKeywords)
{
    TaskListModel m;
    m.addTaskRow("sepia", "Effects: Sepia");
    m.addTaskRow("Resize", "Resize (50%)");  // keywords compare exactly
    m.addTaskRow("magic", "Magic Thing");
    m.addTaskRow("crop", "Effects: Crop");
    // The row is looked up by keyword because sorting has placed it away from where it was added.
    m.setChecked(m.rowOfKeyword("crop"), false);
    EXPECT_EQ(m.tickedKinds(), (TaskKindSet{TaskKind::Sepia}));
    // Of four rows only crop is unticked, which leaves three, although just one of those three has
    // a keyword that names a kind.
    EXPECT_EQ(m.countCheckedTasks(), 3);  // the rows themselves still count
}

TEST(LogModel, AppendsColouredLinesAndClears)
{
    LogModel log;
    int added = 0;
    int cleared = 0;
    QObject::connect(&log, &LogModel::lineAdded, [&] { ++added; });
    QObject::connect(&log, &LogModel::cleared, [&] { ++cleared; });
    log.addLogLine("Process started...", LogColor::Green);
    // An empty text is still stored as a line of its own and signalled like any other.
    log.addLogLine("", LogColor::Black);
    ASSERT_EQ(log.lines().size(), 2);
    EXPECT_EQ(log.lines()[1], (LogLine{"", LogColor::Black}));
    EXPECT_EQ(added, 2);
    log.clear();
    EXPECT_TRUE(log.lines().isEmpty());
    EXPECT_EQ(cleared, 1);

    EXPECT_EQ(logColorValue(LogColor::Black), QColor(0, 0, 0));
    // Green is the half-bright 128, not the full 255 that red and blue use.
    EXPECT_EQ(logColorValue(LogColor::Green), QColor(0, 128, 0));
    EXPECT_EQ(logColorValue(LogColor::Red), QColor(255, 0, 0));
    EXPECT_EQ(logColorValue(LogColor::Blue), QColor(0, 0, 255));
}
