// Commands on the selected image: rotate, properties, open, preview.
#include "support/FileTimes.h"
#include "support/Prompts.h"
#include "ui/ImagePane.h"
#include "ui/ImagePropertiesWindow.h"
#include "ui/MainWindow.h"

#include <QAction>
#include <QFileInfo>

void MainWindow::rotateImage(bool clockwise)
{
    const QString path = m_imagePane->currentImagePath();
    if (path.isEmpty())
        return;
    const std::optional<timespec> age = fileModificationTime(path);
    // A file that is not JPEG data, or that the transform refuses, comes
    // back unchanged and nothing is said.
    if (m_services.rotateImage)
        m_services.rotateImage(path, clockwise);
    if (m_actions[MainAction::KeepImageTimestamps]->isChecked() && age)
        setFileModificationTime(path, *age);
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
        m_prompts->shellOpen(this, path);
}

void MainWindow::previewImage()
{
    if (m_imagePane->selectedCount() == 1)
        openPreview();
}
