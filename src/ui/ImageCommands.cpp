// Commands on the images already listed: remove, select all, rotate,
// properties, open, preview.
#include "collection/ImageIntake.h"
#include "support/FileTimes.h"
#include "support/Prompts.h"
#include "support/Translation.h"
#include "ui/DesktopOpen.h"
#include "ui/FilesView.h"
#include "ui/ImagePropertiesWindow.h"
#include "ui/ThumbnailGrid.h"
#include "ui/unit_Main.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>

void Tfrm_Main::btn_RemoveImagesClick()
{
    if (m_thumbsShown) {
        ThumbnailModel *thumbs = lw_Thumbs->thumbnails();
        const QList<int> selected = lw_Thumbs->selectedIndices();
        if (selected.isEmpty())
            return;
        if (selected.size() == thumbs->count()) {
            thumbs->clear();
            m_images.clear();
        } else {
            // Thumbnail i is row i.
            lw_Files->setUpdatesEnabled(false);
            m_images.removeRowsAt(selected);
            lw_Files->setUpdatesEnabled(true);
            lw_Thumbs->clearSelection();
            thumbs->removeIndices(selected);
        }
    } else {
        const QList<int> selected = selectedImageRows();
        if (selected.isEmpty())
            return;
        lw_Files->setUpdatesEnabled(false);
        if (selected.size() == m_images.count())
            m_images.clear();
        else
            m_images.removeRowsAt(selected);
        lw_Files->setUpdatesEnabled(true);
    }
    UpdateImageCommands();
}

void Tfrm_Main::SelectAll1Click()
{
    if (m_thumbsShown)
        lw_Thumbs->selectAllThumbnails();
    else
        lw_Files->selectAll();
    UpdateImageCommands();
}

void Tfrm_Main::btn_RotateLeftClick()
{
    RotateImage(false);
}

void Tfrm_Main::btn_RotateRightClick()
{
    RotateImage(true);
}

void Tfrm_Main::RotateImage(bool clockwise)
{
    const QString path = CurrentImagePath();
    if (path.isEmpty())
        return;
    const std::optional<timespec> age = fileModificationTime(path);
    // A file that is not JPEG data, or that the transform or the write
    // refuses (a read-only folder), comes back unchanged: say so.
    if (!m_services.rotateImage)
        return;
    if (!m_services.rotateImage(path, clockwise)) {
        m_prompts->messageBox(this, QStringLiteral("Zephrane"),
                              translated(Texts::NotRotated).arg(QDir::toNativeSeparators(path)),
                              Prompts::Icon::Warning, Prompts::Button::Ok);
        return;
    }
    if (KeepImageTimestamps1->isChecked() && age)
        setFileModificationTime(path, *age);
    // The list shows the new resolution.
    m_images.replaceRow(m_images.indexOfPath(path), readImageRow(path));
    if (m_thumbsShown)
        lw_Thumbs->thumbnails()->remake(lw_Thumbs->currentImage());
}

void Tfrm_Main::btn_ImagePropertiesClick()
{
    const QString path = CurrentImagePath();
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return;
    if (m_prompts->shellProperties(this, path))
        return;
    // No file manager answered: a window of our own, not modal.
    auto *window = new ImagePropertiesWindow(path, this);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
}

void Tfrm_Main::OpenImage()
{
    QString path;
    if (m_thumbsShown) {
        if (lw_Thumbs->selectedCount() > 0)
            path = CurrentImagePath();
    } else {
        const QList<int> rows = selectedImageRows();
        if (!rows.isEmpty())
            path = m_images.row(rows.first()).fullPath();
    }
    if (!path.isEmpty())
        openWithDesktop(*m_prompts, this, path);
}

void Tfrm_Main::btn_PreviewClick()
{
    if (selectedImageCount() == 1)
        openPreview();
}
