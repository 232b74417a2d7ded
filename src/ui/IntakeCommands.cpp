/*
 * Collects paths from the file and folder prompts, the clipboard and the image pane's drops, and
 * runs one modal intake window over them. The routes hand their list to runIntakeOn, which stores
 * it in m_pendingPaths and calls runIntake. That member is the only way paths reach the window,
 * and it is empty again after each run.
 */
#include "ui/IntakeCommands.h"

#include "collection/ClipboardFiles.h"
#include "collection/RecognisedExtensions.h"
#include "support/Prompts.h"
#include "ui/ImageDialogFilter.h"
#include "ui/ImageIntakeDialog.h"
#include "ui/ImagePane.h"
#include "ui/MainActions.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace {
// Longest path the clipboard's file list hands over.
constexpr int kClipboardPathLimit = 260;
}  // namespace

IntakeCommands::IntakeCommands(MainParts parts, QWidget *owner)
    : QObject(owner), m_parts(parts), m_owner(owner)
{
    const MainActions &actions = m_parts.actions;
    // With no files on the clipboard Paste adds nothing.
    connect(actions[MainAction::Paste], &QAction::triggered, this, &IntakeCommands::pasteImages);
    connect(actions[MainAction::AddImages], &QAction::triggered, this, &IntakeCommands::addImages);
    connect(actions[MainAction::AddFolder], &QAction::triggered, this, &IntakeCommands::addFolder);
    connect(&m_parts.imagePane, &ImagePane::pathsDropped, this, &IntakeCommands::takeDroppedPaths);
}

void IntakeCommands::runIntake()
{
    {
        // The inner block destroys the window before the thumbnails are refreshed and before the
        // path list it was given is cleared.
        ImageIntakeDialog window(m_parts.images, m_pendingPaths, m_owner);
        window.exec();
    }
    m_parts.imagePane.refreshThumbnails();
    m_pendingPaths.clear();
}

void IntakeCommands::runIntakeOn(const QStringList &paths)
{
    // Replaces the pending paths instead of adding to them.
    m_pendingPaths = paths;
    runIntake();
}

void IntakeCommands::addImages()
{
    const QStringList files = m_parts.prompts.openFiles(m_owner, imageOpenDialog(), true);
    if (!files.isEmpty())
        runIntakeOn(files);
}

void IntakeCommands::addFolder()
{
    const QString folder =
        m_parts.prompts.chooseFolder(m_owner, tr("Select a directory containing photos."), QString());
    if (!folder.isEmpty())
        runIntakeOn({folder});
}

void IntakeCommands::takeDroppedPaths(const QStringList &paths)
{
    if (!paths.isEmpty())
        runIntakeOn(paths);
}

void IntakeCommands::pasteImages()
{
    QStringList paths;
    for (const QString &p : readClipboardFiles(QGuiApplication::clipboard()->mimeData())) {
        // The limit is inclusive and counts UTF-16 units: a path of 260 is kept, one of 261 is
        // left out without a message.
        if (p.size() <= kClipboardPathLimit)
            paths << p;
    }
    runIntakeOn(paths);
}
