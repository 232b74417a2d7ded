#include "ui/TaskDialog.h"

#include "support/Translation.h"
#include "ui/NumericField.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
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
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("PageControl1"));

    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("btn_OK"));
    m_ok->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("btn_Cancel"));
    m_help = new QPushButton(QStringLiteral("Help"), this);
    m_help->setObjectName(QStringLiteral("btn_Help"));
    connect(m_ok, &QPushButton::clicked, this, &TaskDialog::btn_OKClick);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_help, &QPushButton::clicked, this, &TaskDialog::btn_HelpClick);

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

NumericField *TaskDialog::numericField(const QString &editName, const QString &upDownName, int minimum,
                                       int maximum, bool leaveHandler, QWidget *parent)
{
    return new NumericField(editName, upDownName, minimum, maximum, leaveHandler, m_prompts, parent);
}

void TaskDialog::showEvent(QShowEvent *event)
{
    // The bottom strip's buttons come after the pages' controls.
    if (!m_tabOrderDone) {
        m_tabOrderDone = true;
        QWidget *last = m_pages;
        for (QWidget *w = m_pages->nextInFocusChain(); w && w != m_pages; w = w->nextInFocusChain()) {
            if (m_pages->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus))
                last = w;
        }
        setTabOrder(last, m_ok);
        setTabOrder(m_ok, m_cancel);
        setTabOrder(m_cancel, m_help);
    }
    QDialog::showEvent(event);
}

void TaskDialog::btn_OKClick()
{
    if (confirm())
        accept();
}

void TaskDialog::btn_HelpClick()
{
    openHelpFile(m_prompts, this);
}

int comboIndexOr(const QComboBox *box, int fallback)
{
    return box->currentIndex() >= 0 ? box->currentIndex() : fallback;
}
