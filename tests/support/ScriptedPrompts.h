#pragma once

#include "support/Prompts.h"

#include <QList>
#include <QQueue>

// Prompts for tests: answers come from queues, one per kind of request, and
// every request is recorded. An empty queue gives a cancel-like answer
// (Cancel, else No, else Ok for message boxes; nothing for dialogs; false for
// shell requests), so nothing ever blocks.
class ScriptedPrompts : public Prompts {
public:
    enum class Kind {
        MessageBox,
        OpenFiles,
        SaveFile,
        ChooseFolder,
        AskText,
        ChooseFont,
        ShellOpen,
        ShellProperties,
        ShowManual
    };

    struct Request {
        Kind kind = Kind::MessageBox;
        QObject *owner = nullptr;
        QString title;
        QString text;   // message text; for shell requests the path; the starting text
        QString label;  // of a text request
        Icon icon = Icon::Information;
        Buttons buttons;
        Button defaultButton = Button::None;
        FileDialog fileDialog;
        bool multiple = false;
        bool confirmOverwrite = false;
        QFont font;
        QColor color;
    };

    void answerButton(Button b) { m_buttons.enqueue(b); }
    void answerOpenFiles(const QStringList &paths) { m_openFiles.enqueue(paths); }
    void answerSaveFile(const QString &path) { m_saveFiles.enqueue(path); }
    void answerFolder(const QString &path) { m_folders.enqueue(path); }
    void answerFont(const std::optional<FontChoice> &choice) { m_fonts.enqueue(choice); }
    void answerText(const std::optional<QString> &text) { m_texts.enqueue(text); }
    void answerShell(bool ok) { m_shell.enqueue(ok); }

    const QList<Request> &requests() const { return m_requests; }
    int count(Kind kind) const;
    void clearRequests() { m_requests.clear(); }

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

private:
    QList<Request> m_requests;
    QQueue<Button> m_buttons;
    QQueue<QStringList> m_openFiles;
    QQueue<QString> m_saveFiles;
    QQueue<QString> m_folders;
    QQueue<std::optional<FontChoice>> m_fonts;
    QQueue<std::optional<QString>> m_texts;
    QQueue<bool> m_shell;
};
