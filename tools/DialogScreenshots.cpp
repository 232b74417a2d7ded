// Shows every task dialog (each tab) and the task picker, saves a PNG of
// each into the folder given, and prints each window's tab order.
#include "model/TaskListModel.h"
#include "model/TaskSettings.h"
#include "support/Language.h"
#include "support/ScriptedPrompts.h"
#include "ui/TaskCommands.h"
#include "ui/TaskDialog.h"
#include "ui/TaskPickerDialog.h"

#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QMainWindow>
#include <QTabWidget>
#include <QTest>
#include <QTextStream>

namespace {
// The wait lets the event loop finish layout and painting; grabbing at once could catch a
// half-drawn window.
void save(QWidget *window, const QString &folder, const QString &name)
{
    QTest::qWait(100);
    window->grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

void printTabOrder(QWidget *window, const QString &name)
{
    QStringList chain;
    QWidget *w = window->nextInFocusChain();
    // The focus chain is a ring, so the walk ends on coming back to the window. The limit of 200
    // steps stops it if that never happens.
    for (int guard = 0; w && w != window && guard < 200; ++guard, w = w->nextInFocusChain()) {
        // Being visible relative to the window leaves out widgets on the tab pages not in front,
        // so each tab gets its own list. Disabled widgets are left out too.
        if (w->focusPolicy() & Qt::TabFocus && w->isVisibleTo(window) && w->isEnabled())
            chain << (w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                                : w->objectName());
    }
    QTextStream(stdout) << name << ": " << chain.join(QStringLiteral(" > ")) << '\n';
}
}  // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // LANG=de_DE.UTF-8 shows the dialogs in German.
    installProgramLanguage();
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::tempPath();
    QDir().mkpath(folder);

    QMainWindow owner;
    owner.resize(872, 634);
    owner.show();
    TaskSettings settings;
    settings.watermark.text = QStringLiteral("(c) 2024");
    TaskListModel tasks;
    ScriptedPrompts prompts;

    for (const TaskKindInfo &info : taskCatalogue()) {
        auto dialog = createTaskDialog(info.kind, settings, tasks, prompts, &owner);
        // Kinds added at once have no dialog to show.
        if (!dialog)
            continue;
        dialog->show();
        const QString base = QString::fromLatin1(info.keyword);
        QTabWidget *pages = dialog->pages();
        for (int i = 0; i < pages->count(); ++i) {
            if (!pages->isTabVisible(i))
                continue;
            pages->setCurrentIndex(i);
            QString page = pages->widget(i)->objectName();
            // Cuts the last four characters, so page names must end in "Page": a page called
            // cropPage under the keyword crop gives crop-crop.png.
            page.chop(int(qstrlen("Page")));
            const QString name = base + QLatin1Char('-') + page;
            save(dialog.get(), folder, name);
            printTabOrder(dialog.get(), name);
        }
        // Leaves without storing, so the next dialog starts from the same settings.
        dialog->reject();
    }

    TaskPickerDialog picker(settings, tasks, prompts, false, &owner);
    picker.show();
    // A selected entry enables Add, which would otherwise be grey in the picture and absent from
    // the tab order.
    picker.entryItem(TaskKind::Crop)->setSelected(true);
    save(&picker, folder, QStringLiteral("picker"));
    printTabOrder(&picker, QStringLiteral("picker"));
    return 0;
}
