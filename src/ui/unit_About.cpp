/*
 * Builds a fixed-size modal box and closes it on nearly any input. Mouse events on the picture and
 * on the name, version and link labels pass through eventFilter(), which acts on release; clicks
 * elsewhere on the box reach mousePressEvent() and close it on press. Only the link label leads to
 * the desktop's opener instead of accept().
 */
#include "ui/unit_About.h"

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

Tfrm_About::Tfrm_About(Prompts &prompts, QUrl makerSite, QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                         Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_prompts(prompts), m_site(std::move(makerSite))
{
    // Comes before the icon below is loaded from its ":/icons" resource path.
    ensureUiResources();
    setWindowTitle(QStringLiteral("About"));
    setModal(true);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(27, 35, 46));
    pal.setColor(QPalette::WindowText, Qt::white);
    setPalette(pal);

    // A screen at exactly 120 dpi still gets the 96 pixel picture; 144 dpi gets 128.
    const bool large = screen() && screen()->logicalDotsPerInch() > 120;
    auto *picture = new QLabel(this);
    picture->setPixmap(QIcon(QStringLiteral(":/icons/zephrane.svg")).pixmap(large ? 128 : 96));

    lbl_Name = new QLabel(QStringLiteral("Zephrane"), this);
    QFont nameFont = font();
    nameFont.setBold(true);
    nameFont.setPointSizeF(nameFont.pointSizeF() + 6);
    lbl_Name->setFont(nameFont);

    lbl_Version = new QLabel(QStringLiteral("Version %1.%2").arg(kVersionMajor).arg(kVersionMinor), this);
    QFont versionFont = font();
    versionFont.setBold(true);
    versionFont.setPointSizeF(versionFont.pointSizeF() + 1);
    lbl_Version->setFont(versionFont);

    // Reads m_site, because makerSite has been moved from. The label shows host and path without
    // scheme or trailing slashes, so a bare "/" path leaves the host alone; a click still opens
    // the full URL.
    QString address = m_site.host() + m_site.path();
    while (address.endsWith(QLatin1Char('/')))
        address.chop(1);
    lbl_Link = new QLabel(address, this);
    QFont linkFont = font();
    linkFont.setUnderline(true);
    lbl_Link->setFont(linkFont);
    QPalette linkPalette = lbl_Link->palette();
    linkPalette.setColor(QPalette::WindowText, QColor(30, 121, 187));
    lbl_Link->setPalette(linkPalette);
    lbl_Link->setCursor(Qt::PointingHandCursor);

    for (QWidget *w : std::initializer_list<QWidget *>{picture, lbl_Name, lbl_Version, lbl_Link})
        w->installEventFilter(this);

    lbl_Licence =
        new QLabel(QStringLiteral("Free software under the GNU General Public License, version 3."), this);
    lbl_Licence->setWordWrap(true);
    btn_Close = new QPushButton(QStringLiteral("Close"), this);
    btn_Close->setObjectName(QStringLiteral("btn_Close"));
    btn_Close->setDefault(true);
    connect(btn_Close, &QPushButton::clicked, this, &QDialog::accept);

    auto *text = new QVBoxLayout;
    text->addWidget(lbl_Name);
    text->addWidget(lbl_Version);
    text->addWidget(lbl_Licence);
    text->addStretch(1);
    text->addWidget(lbl_Link);
    text->addWidget(btn_Close, 0, Qt::AlignRight);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 16, 24, 16);
    layout->setSpacing(16);
    layout->addWidget(picture, 0, Qt::AlignTop);
    layout->addLayout(text, 1);
    // Taken last, as the size hint depends on the finished layout.
    setFixedSize(sizeHint().expandedTo(QSize(360, 150)));
}

bool Tfrm_About::eventFilter(QObject *watched, QEvent *event)
{
    // Without this the labels would pass the press on to the dialog, whose mousePressEvent() would
    // close the box before a release could open the link.
    if (event->type() == QEvent::MouseButtonPress)
        return true;  // acted on when released
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        if (watched == lbl_Link)
            openWithDesktop(m_prompts, this, m_site.toString());
        else
            accept();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void Tfrm_About::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        accept();
}

// Keys with empty text, such as a lone Shift or an arrow, go to QDialog. Esc does have text, so it
// ends in accept() here and not in QDialog's reject().
void Tfrm_About::keyPressEvent(QKeyEvent *event)
{
    // Any key that types a character closes the box, Enter and Esc among them.
    if (!event->text().isEmpty())
        accept();
    else
        QDialog::keyPressEvent(event);
}
