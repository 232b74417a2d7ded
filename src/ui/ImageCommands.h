#pragma once

#include "ui/MainParts.h"
#include "ui/MainWindowServices.h"

#include <QObject>

#include <functional>

class QWidget;

// The commands on the selected image: Images > "Preview", "Properties",
// "Rotate left" and "Rotate right", and opening an image from either view.
// It answers its own actions and the pane's open request.
class ImageCommands : public QObject {
    Q_OBJECT
public:
    // openPreview: the window's preview of the selected image.
    ImageCommands(MainParts parts, MainWindowServices::ImageRotator rotator,
                  std::function<void()> openPreview, QWidget *owner);

public slots:
    void rotateImage(bool clockwise);
    void showImageProperties();
    void openImage();
    void previewImage();

private:
    MainParts m_parts;
    MainWindowServices::ImageRotator m_rotateImage;
    std::function<void()> m_openPreview;
    QWidget *m_owner;
};
