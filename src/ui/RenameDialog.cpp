/*
 * Edits the rename part of the shared task settings on a single page and writes it back on
 * confirmation. The constructor builds the controls, fills them from m_settings.rename and only
 * then connects their change signals to updateExample. shownSettings reads the controls back into
 * a RenameSettings, and both the live example and confirm use it, so the example is computed from
 * the very values that would be stored. Until confirm runs, m_settings is only read.
 */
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

RenameDialog::RenameDialog(TaskSettings &settings, TaskListModel &tasks, Prompts &prompts, QWidget *owner,
                           OutputNameExample example)
    : TaskDialog(tr("Rename"), prompts, owner), m_settings(settings), m_tasks(tasks),
      m_example(std::move(example))
{
    setObjectName(QStringLiteral("renameDialog"));
    QWidget *page = addPage(QStringLiteral("namePage"), tr("Name"));
    m_nameEdit = new QLineEdit(page);
    m_nameEdit->setObjectName(QStringLiteral("nameEdit"));
    // Made before the controls below it, so that Tab reaches it next.
    auto *tokens = tokenMenuButton(QStringLiteral("nameTokensButton"), page,
                                   [this](const QString &token) { m_nameEdit->insert(token); },
                                   {QStringLiteral("{n}"), QStringLiteral("{n:3}")});
    m_prefixCheck = new QCheckBox(tr("Add folder name as prefix"), page);
    m_prefixCheck->setObjectName(QStringLiteral("prefixCheck"));
    m_keepCaseRadio = namedWidget<QRadioButton>(QStringLiteral("keepCaseRadio"), tr("No change"), page);
    m_lowercaseRadio =
        namedWidget<QRadioButton>(QStringLiteral("lowercaseRadio"), tr("Lowercase (.jpg)"), page);
    m_uppercaseRadio =
        namedWidget<QRadioButton>(QStringLiteral("uppercaseRadio"), tr("Uppercase (.JPG)"), page);
    // One radio of the three stays checked; shownSettings relies on this when it takes "neither of
    // the first two" to mean uppercase.
    auto *cases = new QButtonGroup(this);
    cases->addButton(m_keepCaseRadio);
    cases->addButton(m_lowercaseRadio);
    cases->addButton(m_uppercaseRadio);

    auto *nameLabel = new QLabel(tr("File &name:"), page);
    nameLabel->setBuddy(m_nameEdit);
    auto *grid = new QGridLayout(page);
    grid->setColumnMinimumWidth(0, 16);
    grid->addWidget(nameLabel, 0, 0, 1, 2);
    grid->addWidget(m_nameEdit, 1, 0, 1, 3);
    grid->addWidget(tokens, 1, 3);
    // Right under the name, so the example reads as its result.
    m_exampleLabel = new QLabel(page);
    m_exampleLabel->setObjectName(QStringLiteral("exampleLabel"));
    m_exampleLabel->setTextFormat(Qt::PlainText);
    m_exampleLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_exampleLabel->setVisible(bool(m_example));
    grid->addWidget(m_exampleLabel, 2, 0, 1, 4);
    grid->addWidget(m_prefixCheck, 3, 0, 1, 3);
    grid->setRowMinimumHeight(4, 8);
    grid->addWidget(new QLabel(tr("Extension case:"), page), 5, 0, 1, 3);
    grid->addWidget(m_keepCaseRadio, 6, 1);
    grid->addWidget(m_lowercaseRadio, 7, 1);
    grid->addWidget(m_uppercaseRadio, 8, 1);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(9, 1);

    // Filled before the signals are connected, so loading doesn't run the example function once
    // per control. An extensionCase other than 1 or 2 shows as "No change".
    const RenameSettings &r = m_settings.rename;
    m_nameEdit->setText(r.pattern);
    m_prefixCheck->setChecked(r.asPrefix);
    (r.extensionCase == 1   ? m_lowercaseRadio
     : r.extensionCase == 2 ? m_uppercaseRadio
                            : m_keepCaseRadio)
        ->setChecked(true);

    connect(m_nameEdit, &QLineEdit::textChanged, this, &RenameDialog::updateExample);
    // Moving from one radio to another toggles both, so updateExample runs twice for one click.
    for (QAbstractButton *b :
         {static_cast<QAbstractButton *>(m_prefixCheck), static_cast<QAbstractButton *>(m_keepCaseRadio),
          static_cast<QAbstractButton *>(m_lowercaseRadio), static_cast<QAbstractButton *>(m_uppercaseRadio)})
        connect(b, &QAbstractButton::toggled, this, &RenameDialog::updateExample);
    updateExample();
}

RenameSettings RenameDialog::shownSettings() const
{
    // Starting from the stored settings keeps the value of any field that has no control here.
    RenameSettings r = m_settings.rename;
    r.pattern = m_nameEdit->text();
    r.asPrefix = m_prefixCheck->isChecked();
    // The reverse of the constructor's choice: 0 keeps the case, 1 is lowercase, 2 is uppercase.
    r.extensionCase = m_keepCaseRadio->isChecked() ? 0 : m_lowercaseRadio->isChecked() ? 1 : 2;
    return r;
}

void RenameDialog::updateExample()
{
    if (!m_example)
        return;
    // An empty result clears the label instead of leaving "Example:" with nothing after it.
    const QString name = m_example(shownSettings());
    m_exampleLabel->setText(name.isEmpty() ? QString() : tr("Example: %1").arg(name));
}

bool RenameDialog::confirm()
{
    RenameSettings &r = m_settings.rename;
    // Stored first, because the row's caption is made from r. An empty name is accepted as it
    // stands.
    r = shownSettings();
    m_tasks.addTaskRow(taskKeyword(TaskKind::Rename), renameCaption(r));
    return true;
}
