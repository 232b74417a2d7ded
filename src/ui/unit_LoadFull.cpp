/*
 * Loads one preview image and applies the ticked tasks to it behind a small modal window. Showing
 * the window starts a short timer, the timer starts the rendering on a pool thread, and the
 * watcher's finished signal brings the result back to the UI thread, which hands it to the view
 * and closes the window. Until then closing is refused, so exec() returns only once the view has
 * been given its image or an error message.
 */
#include "ui/unit_LoadFull.h"

#include "engine/ImageIO.h"
#include "engine/PreviewRendering.h"
#include "support/Translation.h"
#include "ui/ZoomImageView.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>
#include <QtConcurrent>

Tfrm_LoadFull::Tfrm_LoadFull(ZoomImageView &target, QString path, TaskSettings settings, TaskKindSet ticked,
                             bool fitOption, QColor background, QWidget *owner, bool autoOrient)
    : QDialog(owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_target(target),
      m_path(std::move(path)), m_settings(std::move(settings)), m_ticked(ticked), m_fitOption(fitOption),
      m_background(background), m_autoOrient(autoOrient)
{
    setModal(true);
    setWindowTitle(QStringLiteral("Loading..."));
    setFixedSize(326, 52);
    pnl_Read = new QLabel(QStringLiteral("Loading image..."), this);
    pnl_Read->setAlignment(Qt::AlignCenter);
    pnl_Read->setFrameShape(QFrame::StyledPanel);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pnl_Read);

    tmr_Read = new QTimer(this);
    tmr_Read->setSingleShot(true);
    tmr_Read->setInterval(10);
    connect(tmr_Read, &QTimer::timeout, this, &Tfrm_LoadFull::tmr_ReadTimer);
    connect(&m_watcher, &QFutureWatcher<Result>::finished, this, &Tfrm_LoadFull::renderingFinished);
}

Tfrm_LoadFull::~Tfrm_LoadFull()
{
    // Keeps a rendering from outliving the window; returns at once when none is running.
    m_watcher.waitForFinished();
}

void Tfrm_LoadFull::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_done && !m_watcher.isRunning())
        tmr_Read->start();
}

void Tfrm_LoadFull::closeEvent(QCloseEvent *event)
{
    if (m_done)
        QDialog::closeEvent(event);
    else
        event->ignore();
}

void Tfrm_LoadFull::tmr_ReadTimer()
{
    if (m_fitOption) {
        // Without parameters the view's fit stays as it was.
        const auto params = readImageParameters(m_path);
        if (params)
            m_target.setFit(
                previewFitsView(m_target.viewport()->size(), QSize(params->width, params->height)));
    }
    pnl_Read->setText(translated(Texts::ApplyingEffects));
    // The job captures copies and no pointer to this window, so it uses none of its members from
    // the pool thread. A standard exception becomes text here, since result() would otherwise
    // throw in renderingFinished.
    m_watcher.setFuture(QtConcurrent::run([path = m_path, settings = m_settings, ticked = m_ticked,
                                           background = m_background, autoOrient = m_autoOrient]() -> Result {
        try {
            return {renderPreview(path, settings, ticked, background, autoOrient), {}};
        } catch (const std::exception &e) {
            return {{}, QString::fromStdString(e.what())};
        }
    }));
}

void Tfrm_LoadFull::renderingFinished()
{
    const Result result = m_watcher.result();
    if (result.error.isEmpty())
        m_target.setImage(result.image);
    else
        m_target.setMessage(
            QStringLiteral("%1 cannot be shown.\n\n%2").arg(QFileInfo(m_path).fileName(), result.error));
    // Set before accept(), since closeEvent and showEvent both test it.
    m_done = true;
    accept();
}
