#pragma once

#include <QColor>
#include <QFlags>
#include <QFont>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

// Everything modal goes through this interface: message boxes, file, folder
// and font dialogs, and the desktop's open and properties requests. The main
// window owns the Qt implementation; tests install a scripted one.
//
// `owner` is the window that asks (or nullptr); the Qt implementation puts
// the dialog over it.
class Prompts {
public:
    enum class Icon { Information, Warning, Error, Question };

    enum class Button {
        None = 0,
        Ok = 0x01,
        Cancel = 0x02,
        Yes = 0x04,
        No = 0x08,
        YesToAll = 0x10,
        NoToAll = 0x20,
    };
    Q_DECLARE_FLAGS(Buttons, Button)

    struct FileDialog {
        QString title;
        QString filter;            // Qt form, e.g. "Zephrane Tasks (*.ztf)"
        QString defaultExtension;  // without dot; appended to a name typed without one
        QString startFolder;
    };

    struct FontChoice {
        QFont font;
        QColor color;
    };

    virtual ~Prompts() = default;

    // Shows a message box and returns the button pressed; closing the box
    // with Esc gives Cancel when the box has one. `defaultButton` (one of
    // `buttons`) is the one Enter presses; None leaves the toolkit's choice.
    virtual Button messageBox(QObject *owner, const QString &title, const QString &text, Icon icon,
                              Buttons buttons, Button defaultButton = Button::None) = 0;

    // Existing files chosen to open (one unless `multiple`); empty on cancel.
    virtual QStringList openFiles(QObject *owner, const FileDialog &dialog, bool multiple) = 0;
    // The file chosen to save to, after asking before overwriting an
    // existing one when `confirmOverwrite`; empty on cancel.
    virtual QString saveFile(QObject *owner, const FileDialog &dialog, bool confirmOverwrite) = 0;
    // A folder; empty on cancel.
    virtual QString chooseFolder(QObject *owner, const QString &title, const QString &startFolder) = 0;
    // A line of text, such as a name, starting from `text`; nothing on cancel.
    virtual std::optional<QString> askText(QObject *owner, const QString &title, const QString &label,
                                           const QString &text) = 0;
    // A font with its colour; nothing on cancel.
    virtual std::optional<FontChoice> chooseFont(QObject *owner, const QFont &font, const QColor &color) = 0;

    // Opens a file (by its type's default application) or a URL; false when
    // the desktop could not.
    virtual bool shellOpen(QObject *owner, const QString &pathOrUrl) = 0;
    // Shows the file manager's properties of a file; false when no file
    // manager answered (the caller then shows its own).
    virtual bool shellProperties(QObject *owner, const QString &path) = 0;
    // Shows an HTML manual inside the program: the last resort when the
    // desktop cannot open it, so the manual is always reachable. `path` may
    // be a file URL with a section ("file:///.../Zephrane.html#resize").
    virtual void showManual(QObject *owner, const QString &path) = 0;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(Prompts::Buttons)
