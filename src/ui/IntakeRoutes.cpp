// Every way images come into the list: the add-images and add-folder
// dialogs, drops on either view, Paste, the command line and project files
// all run the intake window over their paths.
#include "collection/ClipboardFiles.h"
#include "collection/RecognisedExtensions.h"
#include "support/Prompts.h"
#include "ui/ImageDialogFilter.h"
#include "ui/ImageIntakeDialog.h"
#include "ui/ImagePane.h"
#include "ui/MainController.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace {
// Longest path the clipboard's file list hands over.
constexpr int kClipboardPathLimit = 260;
}  // namespace

void MainController::runIntake()
{
    {
        ImageIntakeDialog window(m_parts.images, m_pendingPaths, m_owner);
        window.exec();
    }
    m_parts.imagePane.refreshThumbnails();
    m_pendingPaths.clear();
}

void MainController::runIntakeOn(const QStringList &paths)
{
    m_pendingPaths = paths;
    runIntake();
}

void MainController::addImages()
{
    const QStringList files = m_parts.prompts.openFiles(m_owner, imageOpenDialog(), true);
    if (!files.isEmpty())
        runIntakeOn(files);
}

void MainController::addFolder()
{
    const QString folder =
        m_parts.prompts.chooseFolder(m_owner, tr("Select a directory containing photos."), QString());
    if (!folder.isEmpty())
        runIntakeOn({folder});
}

void MainController::takeDroppedPaths(const QStringList &paths)
{
    if (!paths.isEmpty())
        runIntakeOn(paths);
}

void MainController::pasteImages()
{
    QStringList paths;
    for (const QString &p : readClipboardFiles(QGuiApplication::clipboard()->mimeData())) {
        if (p.size() <= kClipboardPathLimit)
            paths << p;
    }
    runIntakeOn(paths);
}
