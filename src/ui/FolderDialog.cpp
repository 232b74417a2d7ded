#include "ui/FolderDialog.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QToolButton>

FolderDialog::FolderDialog(QWidget *owner, const QString &title, const QString &startFolder)
    : QFileDialog(owner, title, startFolder)
{
    setObjectName(QStringLiteral("folderDialog"));
    setFileMode(QFileDialog::Directory);
    setOption(QFileDialog::ShowDirsOnly);
    // Qt's own dialog: the desktop's may not create what is typed.
    setOption(QFileDialog::DontUseNativeDialog);
    auto *model = findChild<QFileSystemModel *>();
    if (model) {
        connect(model, &QFileSystemModel::fileRenamed, this,
                [this](const QString &folder, const QString &, const QString &newName) {
                    selectNewFolder(QDir(folder).filePath(newName));
                });
    }
    // Connected after the dialog's own handler: the folder exists by then.
    if (auto *newFolder = findChild<QToolButton *>(QStringLiteral("newFolderButton"))) {
        connect(newFolder, &QToolButton::clicked, this, [this] {
            const QStringList chosen = selectedFiles();
            if (!chosen.isEmpty() && QFileInfo(chosen.constFirst()).isDir())
                selectNewFolder(chosen.constFirst());
        });
    }
}

void FolderDialog::selectNewFolder(const QString &path)
{
    selectFile(path);
}

void FolderDialog::accept()
{
    const QStringList chosen = selectedFiles();
    if (!chosen.isEmpty()) {
        const QString folder = chosen.constFirst();
        // Made now; a folder that cannot be made is refused by Qt's own check.
        if (!QFileInfo::exists(folder))
            QDir().mkpath(folder);
    }
    QFileDialog::accept();
}
