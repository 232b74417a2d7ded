/*
 * Runs the intake dialog over temporary folders of tiny files and checks what reaches the list
 * model. Each test builds a window on its own list, runs exec() until the dialog ends, then reads
 * the list and the dialog's records. The abort test steers the run from inside through the worker
 * step hook, which has to be set before exec().
 */
#include "collection/ImageListModel.h"
#include "ui/ImageIntakeDialog.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

class TestImageIntakeDialog : public QObject {
    Q_OBJECT

    QTemporaryDir dir;

    // Folders are named by image count, so different counts never mix; the same count again
    // rewrites the same files. folderOf(2) gives f2/img000.jpg and f2/img001.jpg.
    QString folderOf(int images)
    {
        const QString folder = dir.filePath(QStringLiteral("f%1").arg(images));
        QDir().mkpath(folder);
        for (int i = 0; i < images; ++i) {
            QFile f(QStringLiteral("%1/img%2.jpg").arg(folder).arg(i, 3, 10, QChar('0')));
            f.open(QIODevice::WriteOnly);
            f.write("x");
        }
        return folder;
    }

private slots:
    void searchesThenAddsWithItsTexts()
    {
        ImageListModel list;
        ImageIntakeDialog window(list, {folderOf(12)}, nullptr);
        QCOMPARE(window.windowTitle(), QStringLiteral("Adding images..."));
        QCOMPARE(window.abortButton()->text(), QStringLiteral("Abort"));
        QVERIFY(window.abortButton()->isDefault());
        QCOMPARE(window.exec(), int(QDialog::Accepted));
        QCOMPARE(list.count(), 12);
        QCOMPARE(window.addedCount(), 12);
        QVERIFY(window.labelHistory().contains(QStringLiteral("Searching for images... 12 found")));
        QCOMPARE(window.labelHistory().last(), QStringLiteral("Adding images... 12 of 12"));
        QVERIFY(!window.aborted());
    }

    void abortEndsEitherPhase_data()
    {
        QTest::addColumn<int>("phase");
        QTest::addColumn<int>("atStep");
        QTest::addColumn<int>("rowsAfter");
        // During the search nothing is added; during the adding the rows
        // read so far stay.
        QTest::newRow("search") << int(ImageIntakeDialog::Phase::Search) << 5 << 0;
        QTest::newRow("add") << int(ImageIntakeDialog::Phase::Add) << 3 << 3;
    }

    void abortEndsEitherPhase()
    {
        QFETCH(int, phase);
        QFETCH(int, atStep);
        QFETCH(int, rowsAfter);
        ImageListModel list;
        ImageIntakeDialog window(list, {folderOf(10)}, nullptr);
        // Phase and step must both match: the "add" case lets the search finish, then stops with 3
        // of 10 rows in.
        window.setWorkerStepHook([&](ImageIntakeDialog::Phase p, int step) {
            if (int(p) == phase && step == atStep)
                window.abort();
        });
        window.exec();
        QVERIFY(window.aborted());
        QCOMPARE(list.count(), rowsAfter);
    }

    void pathsThatNameNothingAreSkipped()
    {
        ImageListModel list;
        const QString folder = folderOf(2);
        // The empty path and gone.jpg give nothing, img000.jpg one row and the folder two: 3 rows,
        // img000.jpg among them twice.
        ImageIntakeDialog window(list, {QString(), dir.filePath("gone.jpg"), folder + "/img000.jpg", folder},
                                 nullptr);
        window.exec();
        // The list was empty at the start: no duplicate test.
        QCOMPARE(list.count(), 3);
    }
};

QTEST_MAIN(TestImageIntakeDialog)
#include "test_ImageIntakeDialog.moc"
