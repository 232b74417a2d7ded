#pragma once

#include "support/Prompts.h"

class QPalette;

// Prompts shown with Qt's own dialogs over the owner window.
class QtPrompts : public Prompts {
public:
    Button messageBox(QObject *owner, const QString &title, const QString &text, Icon icon, Buttons buttons,
                      Button defaultButton = Button::None) override;
    QStringList openFiles(QObject *owner, const FileDialog &dialog, bool multiple) override;
    QString saveFile(QObject *owner, const FileDialog &dialog, bool confirmOverwrite) override;
    QString chooseFolder(QObject *owner, const QString &title, const QString &startFolder) override;
    std::optional<QString> askText(QObject *owner, const QString &title, const QString &label,
                                   const QString &text) override;
    std::optional<FontChoice> chooseFont(QObject *owner, const QFont &font, const QColor &color) override;
    bool shellOpen(QObject *owner, const QString &pathOrUrl) override;
    bool shellProperties(QObject *owner, const QString &path) override;
    void showManual(QObject *owner, const QString &path) override;
};

// The manual's HTML as the program's own help window shows it: its web style
// replaced by the palette's colours, pictures wider than maxImageWidth shown
// at that width (their files are looked up in folder).
QString manualForViewer(QString html, const QString &folder, const QPalette &palette, int maxImageWidth);
