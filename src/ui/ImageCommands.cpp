/*
 * Carries out the commands that act on the image picked in the pane. The constructor ties each
 * menu action and the pane's open request to a slot; each slot asks the pane for its target at
 * that moment, so no path is held between calls. Rotation runs the injected rotator and then
 * brings file time, list row and thumbnail up to date. The other commands hand the image to the
 * desktop, a properties window or the preview callback.
 */
#include "ui/ImageCommands.h"

#include "collection/ImageIntake.h"
#include "collection/ImageListModel.h"
#include "support/FileTimes.h"
#include "support/Prompts.h"
#include "support/Translation.h"
#include "ui/DesktopOpen.h"
#include "ui/ImagePane.h"
#include "ui/ImagePropertiesWindow.h"
#include "ui/MainActions.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>

ImageCommands::ImageCommands(MainParts parts, MainWindowServices::ImageRotator rotator,
                             std::function<void()> openPreview, QWidget *owner)
    : QObject(owner), m_parts(parts), m_rotateImage(std::move(rotator)),
      m_openPreview(std::move(openPreview)), m_owner(owner)
{
    const MainActions &actions = m_parts.actions;
    connect(actions[MainAction::Preview], &QAction::triggered, this, &ImageCommands::previewImage);
    connect(actions[MainAction::ImageProperties], &QAction::triggered, this,
            &ImageCommands::showImageProperties);
    // The lambdas drop the checked flag that triggered carries; connected directly, it would
    // arrive as the clockwise argument.
    connect(actions[MainAction::RotateLeft], &QAction::triggered, this, [this] { rotateImage(false); });
    connect(actions[MainAction::RotateRight], &QAction::triggered, this, [this] { rotateImage(true); });
    connect(&m_parts.imagePane, &ImagePane::openRequested, this, &ImageCommands::openImage);
}

void ImageCommands::rotateImage(bool clockwise)
{
    const QString path = m_parts.imagePane.currentImagePath();
    if (path.isEmpty())
        return;
    // Read before the rotation, because rewriting the file changes its time. An empty result means
    // there is nothing to restore later.
    const std::optional<timespec> age = fileModificationTime(path);
    // A file that is not JPEG data, or that the transform or the write
    // refuses (a read-only folder), comes back unchanged: say so.
    if (!m_rotateImage)
        return;
    if (!m_rotateImage(path, clockwise)) {
        m_parts.prompts.messageBox(m_owner, QStringLiteral("Zephrane"),
                                   translated(Texts::NotRotated).arg(QDir::toNativeSeparators(path)),
                                   Prompts::Icon::Warning, Prompts::Button::Ok);
        return;
    }
    // The time is put back before the row is read again, so the row describes the file in its
    // final state.
    if (m_parts.actions[MainAction::KeepImageTimestamps]->isChecked() && age)
        setFileModificationTime(path, *age);
    // The list shows the new resolution.
    m_parts.images.replaceRow(m_parts.images.indexOfPath(path), readImageRow(path));
    m_parts.imagePane.remakeCurrentThumbnail();
}

void ImageCommands::showImageProperties()
{
    const QString path = m_parts.imagePane.currentImagePath();
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return;
    if (m_parts.prompts.shellProperties(m_owner, path))
        return;
    // No file manager answered: a window of our own, not modal.
    auto *window = new ImagePropertiesWindow(path, m_owner);
    // show() returns at once, so the window has to delete itself when closed.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
}

void ImageCommands::openImage()
{
    const QString path = m_parts.imagePane.imageToOpen();
    if (!path.isEmpty())
        openWithDesktop(m_parts.prompts, m_owner, path);
}

void ImageCommands::previewImage()
{
    // With no image or several selected, the command does nothing.
    if (m_parts.imagePane.selectedCount() == 1)
        m_openPreview();
}
