/*
 * Builds a fixed-size modal box with name, version, licence and a web link, and decides which
 * input closes it. Clicks on the picture and on the name, version and link labels pass through
 * eventFilter(), which opens the link or accepts; presses that no child takes reach
 * mousePressEvent(), and typed keys keyPressEvent(). These handlers and the Close button all close
 * the box through accept().
 */
#include "ui/AboutDialog.h"

#include "support/Prompts.h"
#include "ui/DesktopOpen.h"
#include "ui/UiResources.h"
#include "update/UpdateCheck.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

// `prompts` is kept by reference for opening the link later, so it must outlive the box.
AboutDialog::AboutDialog(Prompts &prompts, QUrl makerSite, QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                         Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_prompts(prompts), m_site(std::move(makerSite))
{
    ensureUiResources();
    setWindowTitle(tr("About"));
    setModal(true);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(27, 35, 46));
    pal.setColor(QPalette::WindowText, Qt::white);
    setPalette(pal);

    // At 144 dpi the picture is asked for at 128 pixels, at 96 or 120 dpi at 96; a missing screen
    // counts as small.
    const bool large = screen() && screen()->logicalDotsPerInch() > 120;
    auto *picture = new QLabel(this);
    picture->setPixmap(QIcon(QStringLiteral(":/icons/zephrane.svg")).pixmap(large ? 128 : 96));

    m_nameLabel = new QLabel(QStringLiteral("Zephrane"), this);
    QFont nameFont = font();
    nameFont.setBold(true);
    nameFont.setPointSizeF(nameFont.pointSizeF() + 6);
    m_nameLabel->setFont(nameFont);

    m_versionLabel = new QLabel(tr("Version %1.%2").arg(kVersionMajor).arg(kVersionMinor), this);
    QFont versionFont = font();
    versionFont.setBold(true);
    versionFont.setPointSizeF(versionFont.pointSizeF() + 1);
    m_versionLabel->setFont(versionFont);

    // Shows the address without its scheme and trailing slashes, so a bare "/" path leaves the
    // host alone; m_site keeps the full address for opening.
    QString address = m_site.host() + m_site.path();
    while (address.endsWith(QLatin1Char('/')))
        address.chop(1);
    m_linkLabel = new QLabel(address, this);
    QFont linkFont = font();
    linkFont.setUnderline(true);
    m_linkLabel->setFont(linkFont);
    QPalette linkPalette = m_linkLabel->palette();
    linkPalette.setColor(QPalette::WindowText, QColor(30, 121, 187));
    m_linkLabel->setPalette(linkPalette);
    m_linkLabel->setCursor(Qt::PointingHandCursor);

    for (QWidget *w : std::initializer_list<QWidget *>{picture, m_nameLabel, m_versionLabel, m_linkLabel})
        w->installEventFilter(this);

    m_licenceLabel = new QLabel(tr("Free software under the GNU General Public License, version 3."), this);
    m_licenceLabel->setWordWrap(true);
    m_closeButton = new QPushButton(tr("Close"), this);
    m_closeButton->setObjectName(QStringLiteral("closeButton"));
    m_closeButton->setDefault(true);
    connect(m_closeButton, &QPushButton::clicked, this, &QDialog::accept);

    auto *text = new QVBoxLayout;
    text->addWidget(m_nameLabel);
    text->addWidget(m_versionLabel);
    text->addWidget(m_licenceLabel);
    text->addStretch(1);
    text->addWidget(m_linkLabel);
    text->addWidget(m_closeButton, 0, Qt::AlignRight);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 16, 24, 16);
    layout->setSpacing(16);
    layout->addWidget(picture, 0, Qt::AlignTop);
    layout->addLayout(text, 1);
    // Comes after the layouts are filled, since sizeHint() is computed from them; 360 by 150 is
    // the least size.
    setFixedSize(sizeHint().expandedTo(QSize(360, 150)));
}

bool AboutDialog::eventFilter(QObject *watched, QEvent *event)
{
    // Swallowed here because an unhandled press would travel up to the box, whose
    // mousePressEvent() accepts, and a click on the link would close it before the release.
    if (event->type() == QEvent::MouseButtonPress)
        return true;  // acted on when released
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        if (watched == m_linkLabel)
            openWithDesktop(m_prompts, this, m_site.toString());
        else
            accept();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void AboutDialog::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        accept();
}

// Keys without text, such as the arrows, go on to QDialog.
void AboutDialog::keyPressEvent(QKeyEvent *event)
{
    // Any key that types a character closes the box, Enter and Esc among them.
    if (!event->text().isEmpty())
        accept();
    else
        QDialog::keyPressEvent(event);
}
