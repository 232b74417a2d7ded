/*
 * Shows the current image with the ticked tasks applied and lets the arrow keys step to its
 * neighbours. Showing the window or stepping starts one short timer, whose handler asks the source
 * for the current path and runs Tfrm_LoadFull modally to fill the view. Key releases reach
 * img_MainKeyUp from the dialog itself or, when the view has the focus, through the event filter;
 * a click on the image closes the window.
 */
#include "ui/unit_Preview.h"

#include "ui/PreviewSource.h"
#include "ui/ZoomImageView.h"
#include "ui/unit_LoadFull.h"

#include <QFileInfo>
#include <QKeyEvent>
#include <QTimer>
#include <QVBoxLayout>

Tfrm_Preview::Tfrm_Preview(PreviewSource &source, TaskSettings settings, TaskKindSet ticked, bool fitOption,
                           QColor background, QWidget *owner, bool autoOrient)
    : QDialog(owner,
              Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint),
      m_source(source), m_settings(std::move(settings)), m_ticked(ticked), m_fitOption(fitOption),
      m_background(background), m_autoOrient(autoOrient)
{
    setModal(true);
    setWindowTitle(QStringLiteral("Preview"));
    setMinimumSize(100, 100);
    resize(792, 573);
    img_Main = new ZoomImageView(this);
    img_Main->installEventFilter(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(img_Main);
    connect(img_Main, &ZoomImageView::clicked, this, &QDialog::accept);

    tmr_Start = new QTimer(this);
    tmr_Start->setSingleShot(true);
    tmr_Start->setInterval(10);
    connect(tmr_Start, &QTimer::timeout, this, &Tfrm_Preview::tmr_StartTimer);
}

void Tfrm_Preview::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    img_Main->setFit(m_fitOption);
    tmr_Start->start();
}

void Tfrm_Preview::tmr_StartTimer()
{
    // The title names the image shown, which changes as the user steps.
    setWindowTitle(QStringLiteral("Preview - %1").arg(QFileInfo(m_source.currentImagePath()).fileName()));
    Tfrm_LoadFull loading(*img_Main, m_source.currentImagePath(), m_settings, m_ticked, m_fitOption,
                          m_background, this, m_autoOrient);
    loading.exec();
}

void Tfrm_Preview::keyReleaseEvent(QKeyEvent *event)
{
    img_MainKeyUp(event->key());
    QDialog::keyReleaseEvent(event);
}

bool Tfrm_Preview::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == img_Main && event->type() == QEvent::KeyRelease) {
        img_MainKeyUp(static_cast<QKeyEvent *>(event)->key());
        // Consumed here; passed on, the release could travel up to the dialog's keyReleaseEvent
        // and step a second time.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void Tfrm_Preview::img_MainKeyUp(int key)
{
    const int delta = key == Qt::Key_Right ? 1 : key == Qt::Key_Left ? -1 : 0;
    // When stepSelection returns false, the image shown stays and nothing is loaded again.
    // Restarting a timer that is still waiting merges quick steps into one load of the latest
    // image.
    if (delta != 0 && m_source.stepSelection(delta))
        tmr_Start->start();
}
