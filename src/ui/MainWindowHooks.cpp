// Where the main window hands over to windows that live in their own
// modules: the task dialogs and picker, the update check, the preview and
// the about box.
#include "collection/RunJobFromLists.h"
#include "model/TaskCatalogue.h"
#include "support/Prompts.h"
#include "ui/AboutDialog.h"
#include "ui/DesktopOpen.h"
#include "ui/ImagePane.h"
#include "ui/MainWindow.h"
#include "ui/PreviewDialog.h"
#include "ui/PreviewSource.h"
#include "ui/TaskCommands.h"
#include "update/UpdateCheck.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QPalette>

OutputNameExample MainWindow::outputNameExample() const
{
    const QString current = m_imagePane->currentImagePath();
    const int row = !current.isEmpty() ? m_images.indexOfPath(current) : m_images.count() > 0 ? 0 : -1;
    if (row < 0)
        return {};
    return runNamingExample(namingJob(), row);
}

RunJob MainWindow::namingJob() const
{
    // Only the names are read: the folder is a placeholder.
    RunOptions options;
    options.outputFolder = QStringLiteral("/");
    options.preserveFolders = m_actions[MainAction::PreserveFolderStructure]->isChecked();
    options.relativeFolders = m_actions[MainAction::RelativeFolderStructure]->isChecked();
    options.autoOrient = m_actions[MainAction::AutoOrient]->isChecked();
    return makeRunJob(m_images.rows(), m_tasks, m_taskSettings, options);
}

void MainWindow::openTaskDialog(TaskKind kind)
{
    runTaskCommand(kind, m_taskSettings, m_tasks, *m_prompts, this, outputNameExample());
}

void MainWindow::openTaskPicker()
{
    ::openTaskPicker(m_taskSettings, m_tasks, *m_prompts,
                     m_actions[MainAction::MultipleTaskSelection]->isChecked(), this, outputNameExample());
}

void MainWindow::editTaskRow(const QString &keyword)
{
    // Kinds added at once and unknown keywords open nothing.
    if (const auto kind = editableTaskKind(keyword))
        openTaskDialog(*kind);
}

void MainWindow::startUpdateCheck()
{
    const QUrl site = makerSiteFromSettings();
    auto *check = new UpdateCheck(site, this);
    connect(check, &UpdateCheck::updateAvailable, this, [this, site](const QString &version) {
        const Prompts::Button answer =
            m_prompts->messageBox(this, tr("Update"), updateQuestionText(version), Prompts::Icon::Information,
                                  Prompts::Button::Yes | Prompts::Button::No);
        if (answer == Prompts::Button::Yes)
            openWithDesktop(*m_prompts, this, site.toString());
    });
    connect(check, &UpdateCheck::finished, check, &QObject::deleteLater);
    check->start();
}

namespace {
// Steps the main window's selection for the preview.
class MainPreviewSource : public PreviewSource {
public:
    explicit MainPreviewSource(ImagePane &pane) : m_pane(pane) {}
    QString currentImagePath() const override { return m_pane.currentImagePath(); }
    bool stepSelection(int delta) override { return m_pane.stepSelection(delta); }

private:
    ImagePane &m_pane;
};
}  // namespace

void MainWindow::openPreview()
{
    if (m_imagePane->currentImagePath().isEmpty())
        return;
    MainPreviewSource source(*m_imagePane);
    PreviewDialog preview(source, m_taskSettings, m_tasks.tickedKinds(),
                          m_actions[MainAction::FitImageInPreview]->isChecked(),
                          palette().color(QPalette::Button), this,
                          m_actions[MainAction::AutoOrient]->isChecked(), runNamingOf(namingJob()));
    preview.exec();
}

void MainWindow::showAbout()
{
    AboutDialog about(*m_prompts, makerSiteFromSettings(), this);
    about.exec();
}
