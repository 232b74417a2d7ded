#pragma once

#include <QDialog>

class QFormLayout;

// The properties of one image file, for desktops without a file manager
// that shows them: name, folder, size, dates, format, pixel size and the
// main EXIF fields. Not modal.
class ImagePropertiesWindow : public QDialog {
    Q_OBJECT
public:
    ImagePropertiesWindow(const QString &path, QWidget *parent);

    // The rows shown, as caption and value (tests).
    QList<QPair<QString, QString>> fields() const { return m_fields; }

private:
    void addField(QFormLayout *form, const QString &caption, const QString &value);
    QList<QPair<QString, QString>> m_fields;
};
