/*
 * Stands in for the real prompts without opening a window: each request is first added to one list
 * and then answered from a queue. The list keeps the order of calls across all kinds, so a test
 * can check which request followed which. Clearing it leaves the queued answers alone, and answers
 * not taken stay for later calls.
 */
#include "support/ScriptedPrompts.h"

#include <algorithm>

namespace {
// Fills the fields that several kinds share. The others keep the defaults of Request, so an icon
// read from a file request says Information and means nothing.
ScriptedPrompts::Request request(ScriptedPrompts::Kind kind, QObject *owner, const QString &title,
                                 const QString &text = QString())
{
    ScriptedPrompts::Request r;
    r.kind = kind;
    r.owner = owner;
    r.title = title;
    r.text = text;
    return r;
}
}  // namespace

int ScriptedPrompts::count(Kind kind) const
{
    return static_cast<int>(std::count_if(m_requests.cbegin(), m_requests.cend(),
                                          [kind](const Request &r) { return r.kind == kind; }));
}

Prompts::Button ScriptedPrompts::messageBox(QObject *owner, const QString &title, const QString &text,
                                            Icon icon, Buttons buttons, Button defaultButton)
{
    Request r = request(Kind::MessageBox, owner, title, text);
    r.icon = icon;
    r.buttons = buttons;
    r.defaultButton = defaultButton;
    m_requests << r;
    // A queued button is returned as it is, even if `buttons` does not offer it. The default
    // button is recorded but has no say in the answer.
    if (!m_buttons.isEmpty())
        return m_buttons.dequeue();
    for (const Button b : {Button::Cancel, Button::No, Button::Ok}) {
        if (buttons.testFlag(b))
            return b;
    }
    // Reached when none of the three is offered, for example with Yes alone.
    return Button::None;
}

QStringList ScriptedPrompts::openFiles(QObject *owner, const FileDialog &dialog, bool multiple)
{
    Request r = request(Kind::OpenFiles, owner, dialog.title);
    r.fileDialog = dialog;
    r.multiple = multiple;
    m_requests << r;
    return m_openFiles.isEmpty() ? QStringList() : m_openFiles.dequeue();
}

QString ScriptedPrompts::saveFile(QObject *owner, const FileDialog &dialog, bool confirmOverwrite)
{
    Request r = request(Kind::SaveFile, owner, dialog.title);
    r.fileDialog = dialog;
    r.confirmOverwrite = confirmOverwrite;
    m_requests << r;
    return m_saveFiles.isEmpty() ? QString() : m_saveFiles.dequeue();
}

QString ScriptedPrompts::chooseFolder(QObject *owner, const QString &title, const QString &startFolder)
{
    // The start folder is recorded as the request's text.
    Request r = request(Kind::ChooseFolder, owner, title, startFolder);
    m_requests << r;
    return m_folders.isEmpty() ? QString() : m_folders.dequeue();
}

std::optional<QString> ScriptedPrompts::askText(QObject *owner, const QString &title, const QString &label,
                                                const QString &text)
{
    Request r = request(Kind::AskText, owner, title, text);
    r.label = label;
    m_requests << r;
    // Cancelling can be scripted in two ways: by an empty queue or by a queued nullopt, which lets
    // a later answer follow it.
    return m_texts.isEmpty() ? std::nullopt : m_texts.dequeue();
}

std::optional<Prompts::FontChoice> ScriptedPrompts::chooseFont(QObject *owner, const QFont &font,
                                                               const QColor &color)
{
    Request r = request(Kind::ChooseFont, owner, QString());
    r.font = font;
    r.color = color;
    m_requests << r;
    return m_fonts.isEmpty() ? std::nullopt : m_fonts.dequeue();
}

bool ScriptedPrompts::shellOpen(QObject *owner, const QString &pathOrUrl)
{
    m_requests << request(Kind::ShellOpen, owner, QString(), pathOrUrl);
    // The check comes first because dequeue() must not be called on an empty queue.
    // shellProperties() draws on the same queue, so answers have to be queued in the order of both
    // calls.
    return !m_shell.isEmpty() && m_shell.dequeue();
}

void ScriptedPrompts::showManual(QObject *owner, const QString &path)
{
    m_requests << request(Kind::ShowManual, owner, QString(), path);
}

bool ScriptedPrompts::shellProperties(QObject *owner, const QString &path)
{
    m_requests << request(Kind::ShellProperties, owner, QString(), path);
    return !m_shell.isEmpty() && m_shell.dequeue();
}
