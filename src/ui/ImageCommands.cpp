// Commands on the selected image: rotate, properties, open, preview.
#include "collection/ImageIntake.h"
#include "support/FileTimes.h"
#include "support/Prompts.h"
#include "support/Translation.h"
#include "ui/DesktopOpen.h"
#include "ui/ImagePane.h"
#include "ui/ImagePropertiesWindow.h"
#include "ui/MainWindow.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>

void MainWindow::rotateImage(bool clockwise)
{
    const QString path = m_imagePane->currentImagePath();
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
    if (m_actions[MainAction::KeepImageTimestamps]->isChecked() && age)
        setFileModificationTime(path, *age);
    // The list shows the new resolution.
    m_images.replaceRow(m_images.indexOfPath(path), readImageRow(path));
    m_imagePane->remakeCurrentThumbnail();
}

void MainWindow::showImageProperties()
{
    const QString path = m_imagePane->currentImagePath();
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return;
    if (m_prompts->shellProperties(this, path))
        return;
    // No file manager answered: a window of our own, not modal.
    auto *window = new ImagePropertiesWindow(path, this);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
}

void MainWindow::openImage()
{
    const QString path = m_imagePane->imageToOpen();
    if (!path.isEmpty())
        openWithDesktop(*m_prompts, this, path);
}

void MainWindow::previewImage()
{
    if (m_imagePane->selectedCount() == 1)
        openPreview();
}
