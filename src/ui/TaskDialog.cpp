#include "ui/TaskDialog.h"

#include "support/Translation.h"
#include "ui/MenuMnemonics.h"
#include "ui/NumericField.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
constexpr int kClientWidth = 476;
constexpr int kClientHeight = 375;
}  // namespace

double screenScale(const QWidget *widget)
{
    const QScreen *screen = widget && widget->screen() ? widget->screen() : QGuiApplication::primaryScreen();
    return screen ? std::max(1.0, screen->logicalDotsPerInch() / 96.0) : 1.0;
}

QSize scaledSize(const QWidget *widget, int width, int height)
{
    const double s = screenScale(widget);
    return QSize(qRound(width * s), qRound(height * s));
}

TaskDialog::TaskDialog(const QString &caption, Prompts &prompts, QWidget *owner)
    : QDialog(owner), m_prompts(prompts)
{
    setWindowTitle(caption);
    setModal(true);
    // A dialog: no minimise or maximise buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("pages"));

    m_ok = new QPushButton(tr("OK"), this);
    m_ok->setObjectName(QStringLiteral("okButton"));
    m_ok->setDefault(true);
    m_cancel = new QPushButton(tr("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    m_help = new QPushButton(tr("Help"), this);
    m_help->setObjectName(QStringLiteral("helpButton"));
    m_help->setShortcut(QKeySequence::HelpContents);
    connect(m_ok, &QPushButton::clicked, this, &TaskDialog::confirmAndClose);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_help, &QPushButton::clicked, this, &TaskDialog::showHelp);

    auto *strip = new QHBoxLayout;
    strip->addStretch(1);
    strip->addWidget(m_ok);
    strip->addWidget(m_cancel);
    strip->addWidget(m_help);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pages, 1);
    layout->addLayout(strip);

    setFixedSize(scaledSize(owner ? owner : this, kClientWidth, kClientHeight));
}

QWidget *TaskDialog::addPage(const QString &name, const QString &caption)
{
    auto *page = new QWidget;
    page->setObjectName(name);
    m_pages->addTab(page, caption);
    return page;
}

NumericField *TaskDialog::numericField(const QString &editName, const QString &fieldName, IntRange range,
                                       bool leaveHandler, QWidget *parent)
{
    return new NumericField(editName, fieldName, range.min, range.max, leaveHandler, m_prompts, parent);
}

void TaskDialog::showEvent(QShowEvent *event)
{
    // One chain through every page's controls, then the button strip, then
    // the tab bar, so Tab reaches everything and comes back round.
    if (!m_tabOrderDone) {
        m_tabOrderDone = true;
        QList<QWidget *> order;
        for (int i = 0; i < m_pages->count(); ++i)
            order << tabStopsOf(m_pages->widget(i));
        order << m_ok << m_cancel << m_help << m_pages->tabBar();
        for (qsizetype i = 0; i + 1 < order.size(); ++i)
            setTabOrder(order[i], order[i + 1]);
        giveFieldsMnemonics();
        // Typing goes straight into the shown page's first control, not
        // into the tab bar.
        if (const QList<QWidget *> stops = tabStopsOf(m_pages->currentWidget()); !stops.isEmpty())
            stops.first()->setFocus(Qt::TabFocusReason);
    }
    QDialog::showEvent(event);
}

void TaskDialog::giveFieldsMnemonics()
{
    // Each page's buttons and the labels of its fields get a letter of their
    // own; the button strip and the page captions keep theirs on every page.
    QSet<QChar> shared = mnemonicsOf({m_ok, m_cancel, m_help});
    for (int i = 0; i < m_pages->count(); ++i) {
        if (const QChar m = mnemonicOf(m_pages->tabText(i)); !m.isNull())
            shared.insert(m);
    }
    for (int i = 0; i < m_pages->count(); ++i) {
        QList<QWidget *> controls;
        for (QWidget *w : m_pages->widget(i)->findChildren<QWidget *>()) {
            const auto *label = qobject_cast<QLabel *>(w);
            if ((label && label->buddy()) || qobject_cast<QAbstractButton *>(w))
                controls << w;
        }
        assignMnemonics(controls, shared);
    }
}

QList<QWidget *> TaskDialog::tabStopsOf(QWidget *page)
{
    // Controls that take Tab themselves: a part of a compound control (the
    // box of a combo) goes with its owner; a widget that hands its focus on
    // counts through the one it hands it to.
    const auto isStop = [page](QWidget *w) {
        if (!(w->focusPolicy() & Qt::TabFocus) || w->focusProxy())
            return false;
        for (QWidget *p = w->parentWidget(); p && p != page; p = p->parentWidget()) {
            if ((p->focusPolicy() & Qt::TabFocus) && !p->focusProxy())
                return false;
        }
        return true;
    };
    // The order the page set up, as far as its chain goes; then any others.
    QList<QWidget *> stops;
    QWidget *w = page->nextInFocusChain();
    for (int guard = 0; w && w != page && guard < 1000; ++guard, w = w->nextInFocusChain()) {
        if (page->isAncestorOf(w) && isStop(w) && !stops.contains(w))
            stops << w;
    }
    for (QWidget *child : page->findChildren<QWidget *>()) {
        if (isStop(child) && !stops.contains(child))
            stops << child;
    }
    return stops;
}

void TaskDialog::confirmAndClose()
{
    if (confirm())
        accept();
}

void TaskDialog::showHelp()
{
    openHelpFile(m_prompts, this, m_helpSection);
}
