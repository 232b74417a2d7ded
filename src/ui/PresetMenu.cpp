/*
 * Saves, applies, renames and deletes task presets, each a file in one folder whose path
 * presetPath() makes from the preset's name. The folder is the one record of which presets exist:
 * the menu and the dialog read the names through presetNames() and keep no list beyond the items
 * they show. Changes they make to the folder are therefore followed by rebuild() or fill(). The
 * task list, settings and prompts are held by reference and must outlive the menu.
 */
#include "ui/PresetMenu.h"

#include "model/TaskListModel.h"
#include "storage/Presets.h"
#include "storage/TaskFile.h"
#include "support/FileError.h"
#include "support/Prompts.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Asks for a preset name until it is usable; nothing on cancel.
std::optional<QString> askPresetName(Prompts &prompts, QObject *owner, const QString &title,
                                     const QString &start)
{
    QString name = start;
    for (;;) {
        const std::optional<QString> answer =
            prompts.askText(owner, title, PresetMenu::tr("Preset name:"), name);
        if (!answer)
            return std::nullopt;
        // The trimmed answer is also the start text of the next round, so a refused name can be
        // corrected instead of typed again.
        name = answer->trimmed();
        const QString problem = presetNameProblem(name);
        if (problem.isEmpty())
            return name;
        prompts.messageBox(owner, title, problem, Prompts::Icon::Warning, Prompts::Button::Ok);
    }
}

bool confirmReplace(Prompts &prompts, QObject *owner, const QString &title, const QString &name)
{
    return prompts.messageBox(owner, title,
                              PresetMenu::tr("A preset named \"%1\" exists. Replace it?").arg(name),
                              Prompts::Icon::Question, Prompts::Button::Yes | Prompts::Button::No,
                              Prompts::Button::No) == Prompts::Button::Yes;
}
}  // namespace

PresetMenu::PresetMenu(TaskListModel &tasks, TaskSettings &settings, Prompts &prompts, QString folder,
                       QWidget *parent)
    : QMenu(tr("&Presets"), parent), m_tasks(tasks), m_settings(settings), m_prompts(prompts),
      m_folder(std::move(folder))
{
    setObjectName(QStringLiteral("presetMenu"));
    // Read when it opens: a preset may have been copied in meanwhile.
    connect(this, &QMenu::aboutToShow, this, &PresetMenu::rebuild);
    // Filled now as well, so the actions and their enabled states exist before the menu first
    // opens.
    rebuild();
}

void PresetMenu::rebuild()
{
    // Deletes the menu's own actions from the last build, so a pointer to one of them must not be
    // kept across a rebuild.
    clear();
    QAction *save = addAction(tr("&Save as preset..."), this, &PresetMenu::saveAsPreset);
    save->setObjectName(QStringLiteral("actionSaveAsPreset"));
    save->setEnabled(m_tasks.count() > 0);
    addSeparator();
    const QStringList names = presetNames(m_folder);
    for (const QString &name : names) {
        // "&&": a name is shown as it is, not as mnemonics.
        QAction *a = addAction(QString(name).replace(QLatin1Char('&'), QStringLiteral("&&")));
        // The text of a preset named R&D is now R&&D; the data and the handler keep the real name,
        // which presetPath() needs.
        a->setData(name);
        connect(a, &QAction::triggered, this, [this, name] { applyPreset(name); });
    }
    if (names.isEmpty())
        addAction(tr("(no presets)"))->setEnabled(false);
    addSeparator();
    QAction *manage = addAction(tr("&Manage presets..."), this, &PresetMenu::managePresets);
    manage->setObjectName(QStringLiteral("actionManagePresets"));
    manage->setEnabled(!names.isEmpty());
}

void PresetMenu::saveAsPreset()
{
    const QString title = tr("Save as preset");
    // The menu item is disabled for an empty task list, but as a public slot this can be called
    // without it.
    if (m_tasks.count() == 0)
        return;
    const std::optional<QString> name = askPresetName(m_prompts, parent(), title, QString());
    if (!name)
        return;
    const QString path = presetPath(*name, m_folder);
    if (QFileInfo::exists(path) && !confirmReplace(m_prompts, parent(), title, *name))
        return;
    try {
        // The folder need not exist before the first save; mkpath() makes missing parents too and
        // accepts a folder already there.
        QDir().mkpath(m_folder);
        // Rows of an earlier, longer preset stay in the file, above its Count,
        // where no import reads them.
        exportTaskFile(path, m_tasks, m_settings);
    } catch (const FileError &e) {
        m_prompts.messageBox(parent(), title, e.message(), Prompts::Icon::Error, Prompts::Button::Ok);
        return;
    }
    rebuild();
    emit message(tr("Preset \"%1\" saved.").arg(*name));
}

bool PresetMenu::applyPreset(const QString &name)
{
    const QString path = presetPath(name, m_folder);
    // The file may have been removed since the menu was built. The check comes before the task
    // list is cleared, so a missing preset leaves the current tasks as they are.
    if (!QFileInfo(path).isFile()) {
        m_prompts.messageBox(parent(), tr("Presets"), tr("The preset \"%1\" is gone.").arg(name),
                             Prompts::Icon::Warning, Prompts::Button::Ok);
        rebuild();
        return false;
    }
    m_tasks.clear();
    importTaskFile(path, m_tasks, m_settings);
    emit message(tr("Preset \"%1\" applied.").arg(name));
    return true;
}

void PresetMenu::managePresets()
{
    PresetManagerDialog dialog(m_prompts, m_folder, parentWidget());
    dialog.exec();
    // The dialog works on the folder directly, so the names in this menu may be out of date once
    // it closes.
    rebuild();
}

PresetManagerDialog::PresetManagerDialog(Prompts &prompts, QString folder, QWidget *owner)
    : QDialog(owner), m_prompts(prompts), m_folder(std::move(folder))
{
    setObjectName(QStringLiteral("presetManagerDialog"));
    setWindowTitle(tr("Presets"));
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("presetList"));
    m_rename = new QPushButton(tr("&Rename..."), this);
    m_rename->setObjectName(QStringLiteral("renameButton"));
    m_delete = new QPushButton(tr("&Delete"), this);
    m_delete->setObjectName(QStringLiteral("deleteButton"));
    auto *close = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // The Close button has the reject role, so its click arrives as rejected().
    connect(close, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_rename, &QPushButton::clicked, this, &PresetManagerDialog::renameCurrent);
    connect(m_delete, &QPushButton::clicked, this, &PresetManagerDialog::deleteCurrent);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &PresetManagerDialog::renameCurrent);

    auto *side = new QVBoxLayout;
    side->addWidget(m_rename);
    side->addWidget(m_delete);
    side->addStretch(1);
    auto *top = new QHBoxLayout;
    top->addWidget(m_list, 1);
    top->addLayout(side);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addWidget(close);
    fill(QString());
}

void PresetManagerDialog::fill(const QString &current)
{
    m_list->clear();
    m_list->addItems(presetNames(m_folder));
    const QList<QListWidgetItem *> found = m_list->findItems(current, Qt::MatchExactly);
    // A name that is not in the list selects the first row. An empty list has no current item,
    // which renameCurrent() and deleteCurrent() check for.
    m_list->setCurrentRow(found.isEmpty() ? 0 : m_list->row(found.first()));
    m_rename->setEnabled(m_list->count() > 0);
    m_delete->setEnabled(m_list->count() > 0);
}

void PresetManagerDialog::renameCurrent()
{
    const QListWidgetItem *item = m_list->currentItem();
    if (!item)
        return;
    // The rows show names unchanged, unlike the menu's text, so a row's text can go straight to
    // presetPath().
    const QString old = item->text();
    const QString title = tr("Rename preset");
    const std::optional<QString> name = askPresetName(m_prompts, this, title, old);
    // An unchanged name ends here; otherwise the preset would be found as its own target and
    // offered for replacement.
    if (!name || *name == old)
        return;
    const QString target = presetPath(*name, m_folder);
    if (QFileInfo::exists(target)) {
        if (!confirmReplace(m_prompts, this, title, *name))
            return;
        QFile::remove(target);
    }
    if (!QFile::rename(presetPath(old, m_folder), target)) {
        m_prompts.messageBox(this, title, tr("The preset \"%1\" could not be renamed.").arg(old),
                             Prompts::Icon::Error, Prompts::Button::Ok);
    }
    // Runs after a failed rename too, so the list shows what the folder holds; the new name is
    // selected if it is there.
    fill(*name);
}

void PresetManagerDialog::deleteCurrent()
{
    const QListWidgetItem *item = m_list->currentItem();
    if (!item)
        return;
    const QString name = item->text();
    if (m_prompts.messageBox(this, tr("Delete preset"), tr("Delete the preset \"%1\"?").arg(name),
                             Prompts::Icon::Question, Prompts::Button::Yes | Prompts::Button::No,
                             Prompts::Button::No) != Prompts::Button::Yes)
        return;
    if (!QFile::remove(presetPath(name, m_folder)))
        m_prompts.messageBox(this, tr("Delete preset"),
                             tr("The preset \"%1\" could not be deleted.").arg(name), Prompts::Icon::Error,
                             Prompts::Button::Ok);
    // The list is read again whether or not the file could be deleted, and no name is asked for,
    // so the selection goes to the first row.
    fill(QString());
}
