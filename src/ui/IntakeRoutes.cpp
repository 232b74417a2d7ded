// Every way images come into the list: the add-images and add-folder
// dialogs, drops on either view, Paste, the command line and project files
// all fill PendingPaths and run the intake window.
#include "collection/ClipboardFiles.h"
#include "collection/RecognisedExtensions.h"
#include "support/Prompts.h"
#include "ui/ImageDialogFilter.h"
#include "ui/ImageIntakeDialog.h"
#include "ui/MainWindow.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace {
// Longest path the clipboard's file list hands over.
constexpr int kClipboardPathLimit = 260;
}  // namespace

void MainWindow::RunIntake()
{
    const bool thumbs = m_thumbsShown;
    {
        ImageIntakeDialog window(m_images, PendingPaths, this);
        window.exec();
    }
    if (thumbs) {
        // Rebuild the grid with the new rows.
        ShowListView();
        ShowThumbnailView();
    }
    PendingPaths.clear();
    UpdateImageCommands();
}

void MainWindow::runIntakeOn(const QStringList &paths)
{
    PendingPaths = paths;
    RunIntake();
}

void MainWindow::btn_AddImagesClick()
{
    const QStringList files = m_prompts->openFiles(this, imageOpenDialog(), true);
    if (!files.isEmpty())
        runIntakeOn(files);
}

void MainWindow::btn_AddFolderClick()
{
    const QString folder =
        m_prompts->chooseFolder(this, QStringLiteral("Select a directory containing photos."), QString());
    if (!folder.isEmpty())
        runIntakeOn({folder});
}

void MainWindow::dropPaths(const QStringList &paths)
{
    if (!paths.isEmpty())
        runIntakeOn(paths);
}

void MainWindow::Images1Click()
{
    Paste1->setEnabled(clipboardHasFiles(QGuiApplication::clipboard()->mimeData()));
}

void MainWindow::Paste1Click()
{
    QStringList paths;
    for (const QString &p : ReadClipboardFiles(QGuiApplication::clipboard()->mimeData())) {
        if (p.size() <= kClipboardPathLimit)
            paths << p;
    }
    runIntakeOn(paths);
}
