/*
 * Builds the rename dialog's page and fills it from the stored rename settings. confirm() carries
 * the widget values back into those settings and then adds the task row, whose caption is made
 * from what was just stored. The extension case is a number in the settings and three radio
 * buttons on the page, so the constructor and confirm() must map it the same way.
 */
#include "ui/unit_Rename.h"

#include "model/TaskCaptions.h"
#include "model/TaskCatalogue.h"
#include "model/TaskListModel.h"
#include "model/TaskSettings.h"
#include "ui/TokenMenuButton.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {
QRadioButton *radio(const QString &name, const QString &caption, QWidget *parent)
{
    auto *r = new QRadioButton(caption, parent);
    r->setObjectName(name);
    return r;
}
}  // namespace

Tfrm_Rename::Tfrm_Rename(TaskSettings &settings, TaskListModel &tasks, Prompts &prompts, QWidget *owner)
    : TaskDialog(QStringLiteral("Rename"), prompts, owner), m_settings(settings), m_tasks(tasks)
{
    setObjectName(QStringLiteral("frm_Rename"));
    QWidget *page = addPage(QStringLiteral("tab_Name"), QStringLiteral("Name"));
    txt_Name = new QLineEdit(page);
    txt_Name->setObjectName(QStringLiteral("txt_Name"));
    chk_Prefix = new QCheckBox(QStringLiteral("Add folder name as prefix"), page);
    chk_Prefix->setObjectName(QStringLiteral("chk_Prefix"));
    chk_NoChange = radio(QStringLiteral("chk_NoChange"), QStringLiteral("No change"), page);
    chk_Lowercase = radio(QStringLiteral("chk_Lowercase"), QStringLiteral("Lowercase (.jpg)"), page);
    chk_Uppercase = radio(QStringLiteral("chk_Uppercase"), QStringLiteral("Uppercase (.JPG)"), page);
    // The group makes the three buttons exclusive, so confirm() finds at most one checked.
    auto *cases = new QButtonGroup(this);
    cases->addButton(chk_NoChange);
    cases->addButton(chk_Lowercase);
    cases->addButton(chk_Uppercase);

    auto *nameLabel = new QLabel(QStringLiteral("File name:"), page);
    nameLabel->setBuddy(txt_Name);
    auto *grid = new QGridLayout(page);
    grid->setColumnMinimumWidth(0, 16);
    grid->addWidget(nameLabel, 0, 0, 1, 2);
    grid->addWidget(txt_Name, 1, 0, 1, 3);
    // insert() puts the token at the cursor and replaces a selection, so tokens can go in the
    // middle of a name.
    auto *tokens = tokenMenuButton(QStringLiteral("btn_NameTokens"), page,
                                   [this](const QString &token) { txt_Name->insert(token); });
    grid->addWidget(tokens, 1, 3);
    grid->addWidget(chk_Prefix, 2, 0, 1, 3);
    grid->setRowMinimumHeight(3, 8);
    grid->addWidget(new QLabel(QStringLiteral("Extension case:"), page), 4, 0, 1, 3);
    grid->addWidget(chk_NoChange, 5, 1);
    grid->addWidget(chk_Lowercase, 6, 1);
    grid->addWidget(chk_Uppercase, 7, 1);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(8, 1);

    // Extension 1 checks lowercase and 2 uppercase; every other value falls back to no change, so
    // one button is checked from the start.
    const TRename &r = m_settings.rename;
    txt_Name->setText(r.Name);
    chk_Prefix->setChecked(r.Prefix);
    (r.Extension == 1 ? chk_Lowercase : r.Extension == 2 ? chk_Uppercase : chk_NoChange)->setChecked(true);
}

bool Tfrm_Rename::confirm()
{
    TRename &r = m_settings.rename;
    // Stored as typed; an empty name is accepted here as well.
    r.Name = txt_Name->text();
    r.Prefix = chk_Prefix->isChecked();
    // The reverse of the constructor's mapping: 0 no change, 1 lowercase, 2 uppercase.
    r.Extension = chk_NoChange->isChecked() ? 0 : chk_Lowercase->isChecked() ? 1 : 2;
    m_tasks.AddTaskRow(taskKeyword(TaskKind::Rename), renameCaption(r));
    return true;
}
