// Where the main window hands over to windows that live in their own
// modules: the task dialogs and picker, the update check, the preview and
// the about box.
#include "model/TaskCatalogue.h"
#include "support/Prompts.h"
#include "ui/DesktopOpen.h"
#include "ui/FilesView.h"
#include "ui/PreviewSource.h"
#include "ui/TaskCommands.h"
#include "ui/ThumbnailGrid.h"
#include "ui/unit_About.h"
#include "ui/unit_Main.h"
#include "ui/unit_Preview.h"
#include "update/UpdateCheck.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QPalette>

void Tfrm_Main::openTaskDialog(TaskKind kind)
{
    runTaskCommand(kind, m_taskSettings, m_tasks, *m_prompts, this);
}

void Tfrm_Main::openTaskPicker()
{
    ::openTaskPicker(m_taskSettings, m_tasks, *m_prompts, MultipleTaskSelection1->isChecked(), this);
}

// The lookup returns an optional, and an empty one ends the call silently, so a caller may pass a
// row's keyword unchecked.
void Tfrm_Main::editTaskRow(const QString &keyword)
{
    // Kinds added at once and unknown keywords open nothing.
    if (const auto kind = editableTaskKind(keyword))
        openTaskDialog(*kind);
}

void Tfrm_Main::startUpdateCheck()
{
    const QUrl site = makerSiteFromSettings();
    // The window owns the check in case it closes first; otherwise the check deletes itself once
    // it has finished.
    auto *check = new UpdateCheck(site, this);
    // The signal comes after this function has returned, so the site is captured by value.
    connect(check, &UpdateCheck::updateAvailable, this, [this, site](const QString &version) {
        const Prompts::Button answer =
            m_prompts->messageBox(this, QStringLiteral("Update"), updateQuestionText(version),
                                  Prompts::Icon::Information, Prompts::Button::Yes | Prompts::Button::No);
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
    // Keeps a reference, so the window must outlive the source.
    explicit MainPreviewSource(Tfrm_Main &main) : m_main(main) {}
    QString currentImagePath() const override { return m_main.CurrentImagePath(); }
    bool stepSelection(int delta) override { return m_main.stepImageSelection(delta); }

private:
    Tfrm_Main &m_main;
};
}  // namespace

// Moves by `delta` from the current image and returns false, with the selection unchanged, at
// either end or when nothing is selected. With five images and the last one current, index 4, a
// step of 1 gives 5 and is refused.
bool Tfrm_Main::stepImageSelection(int delta)
{
    if (m_thumbsShown) {
        const int next = lw_Thumbs->currentImage() + delta;
        // The current index needs its own test: with -1 for none, a step of 1 would give 0 and
        // pass the range check.
        if (lw_Thumbs->currentImage() < 0 || next < 0 || next >= lw_Thumbs->thumbnails()->count())
            return false;
        lw_Thumbs->selectIndex(next);
    } else {
        const QList<int> rows = selectedImageRows();
        // Steps from the first of the selected rows, and ClearAndSelect then reduces a multiple
        // selection to the one new row.
        const int next = rows.isEmpty() ? -1 : rows.first() + delta;
        if (next < 0 || next >= m_images.count())
            return false;
        lw_Files->selectionModel()->setCurrentIndex(
            m_images.index(next, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        lw_Files->scrollTo(m_images.index(next, 0));
    }
    // The new image may allow other commands than the last.
    UpdateImageCommands();
    return true;
}

void Tfrm_Main::openPreview()
{
    if (CurrentImagePath().isEmpty())
        return;
    // Declared before the preview, so it is destroyed after it. The ticked kinds and options are
    // read once, at opening.
    MainPreviewSource source(*this);
    Tfrm_Preview preview(source, m_taskSettings, m_tasks.tickedKinds(), FitImageinFullPreview1->isChecked(),
                         palette().color(QPalette::Button), this, AutoOrient1->isChecked());
    preview.exec();
}

void Tfrm_Main::showAbout()
{
    Tfrm_About about(*m_prompts, makerSiteFromSettings(), this);
    about.exec();
}
