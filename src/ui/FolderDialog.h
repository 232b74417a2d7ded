#pragma once

#include <QFileDialog>

// The output folder dialog: Qt's folder dialog, where a typed folder that does
// not exist yet is created rather than refused, and a folder made with "New
// Folder" (and renamed in place) becomes the choice.
class FolderDialog : public QFileDialog {
    Q_OBJECT
public:
    FolderDialog(QWidget *owner, const QString &title, const QString &startFolder);

public slots:
    void accept() override;

private:
    void selectNewFolder(const QString &path);
};
