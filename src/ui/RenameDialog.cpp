#include "ui/RenameDialog.h"

#include "model/TaskCaptions.h"
#include "model/TaskCatalogue.h"
#include "model/TaskListModel.h"
#include "model/TaskSettings.h"
#include "ui/DialogWidgets.h"
#include "ui/TokenMenuButton.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

RenameDialog::RenameDialog(TaskSettings &settings, TaskListModel &tasks, Prompts &prompts, QWidget *owner)
    : TaskDialog(tr("Rename"), prompts, owner), m_settings(settings), m_tasks(tasks)
{
    setObjectName(QStringLiteral("renameDialog"));
    QWidget *page = addPage(QStringLiteral("namePage"), tr("Name"));
    m_nameEdit = new QLineEdit(page);
    m_nameEdit->setObjectName(QStringLiteral("nameEdit"));
    m_prefixCheck = new QCheckBox(tr("Add folder name as prefix"), page);
    m_prefixCheck->setObjectName(QStringLiteral("prefixCheck"));
    m_keepCaseRadio = namedWidget<QRadioButton>(QStringLiteral("keepCaseRadio"), tr("No change"), page);
    m_lowercaseRadio =
        namedWidget<QRadioButton>(QStringLiteral("lowercaseRadio"), tr("Lowercase (.jpg)"), page);
    m_uppercaseRadio =
        namedWidget<QRadioButton>(QStringLiteral("uppercaseRadio"), tr("Uppercase (.JPG)"), page);
    auto *cases = new QButtonGroup(this);
    cases->addButton(m_keepCaseRadio);
    cases->addButton(m_lowercaseRadio);
    cases->addButton(m_uppercaseRadio);

    auto *nameLabel = new QLabel(tr("File name:"), page);
    nameLabel->setBuddy(m_nameEdit);
    auto *grid = new QGridLayout(page);
    grid->setColumnMinimumWidth(0, 16);
    grid->addWidget(nameLabel, 0, 0, 1, 2);
    grid->addWidget(m_nameEdit, 1, 0, 1, 3);
    auto *tokens = tokenMenuButton(QStringLiteral("nameTokensButton"), page,
                                   [this](const QString &token) { m_nameEdit->insert(token); });
    grid->addWidget(tokens, 1, 3);
    grid->addWidget(m_prefixCheck, 2, 0, 1, 3);
    grid->setRowMinimumHeight(3, 8);
    grid->addWidget(new QLabel(tr("Extension case:"), page), 4, 0, 1, 3);
    grid->addWidget(m_keepCaseRadio, 5, 1);
    grid->addWidget(m_lowercaseRadio, 6, 1);
    grid->addWidget(m_uppercaseRadio, 7, 1);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(8, 1);

    const RenameSettings &r = m_settings.rename;
    m_nameEdit->setText(r.pattern);
    m_prefixCheck->setChecked(r.asPrefix);
    (r.extensionCase == 1   ? m_lowercaseRadio
     : r.extensionCase == 2 ? m_uppercaseRadio
                            : m_keepCaseRadio)
        ->setChecked(true);
}

bool RenameDialog::confirm()
{
    RenameSettings &r = m_settings.rename;
    r.pattern = m_nameEdit->text();
    r.asPrefix = m_prefixCheck->isChecked();
    r.extensionCase = m_keepCaseRadio->isChecked() ? 0 : m_lowercaseRadio->isChecked() ? 1 : 2;
    m_tasks.addTaskRow(taskKeyword(TaskKind::Rename), renameCaption(r));
    return true;
}
