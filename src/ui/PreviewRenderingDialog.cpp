/*
 * Makes one preview image on a worker thread while a small modal window is open. Showing the
 * window starts a timer, the timer calls startRendering(), and the watcher calls
 * renderingFinished() back on the UI thread, where the view is filled and the window accepts
 * itself. m_done marks that the result has been taken; closing and destruction both depend on it.
 */
#include "ui/PreviewRenderingDialog.h"

#include "engine/ImageIO.h"
#include "engine/PreviewRendering.h"
#include "runlog/RunSummary.h"
#include "support/Translation.h"
#include "ui/ZoomImageView.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>
#include <QtConcurrent>

PreviewRenderingDialog::PreviewRenderingDialog(ZoomImageView &target, QString path, PreviewRecipe recipe,
                                               QWidget *owner, QString outputExtension)
    : QDialog(owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_target(target),
      m_path(std::move(path)), m_recipe(std::move(recipe)), m_outputExtension(std::move(outputExtension))
{
    setModal(true);
    setWindowTitle(tr("Loading..."));
    setFixedSize(326, 52);
    m_messageLabel = new QLabel(tr("Loading image..."), this);
    m_messageLabel->setAlignment(Qt::AlignCenter);
    m_messageLabel->setFrameShape(QFrame::StyledPanel);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_messageLabel);

    m_startTimer = new QTimer(this);
    m_startTimer->setSingleShot(true);
    m_startTimer->setInterval(10);
    connect(m_startTimer, &QTimer::timeout, this, &PreviewRenderingDialog::startRendering);
    // Connected before setFuture(), so that a very quick end of the work cannot be missed.
    connect(&m_watcher, &QFutureWatcher<Result>::finished, this, &PreviewRenderingDialog::renderingFinished);
}

PreviewRenderingDialog::~PreviewRenderingDialog()
{
    // Once finished, the result has been taken: the future is no longer
    // valid and waiting on it would never return.
    if (!m_done)
        m_watcher.waitForFinished();
}

void PreviewRenderingDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_done && !m_watcher.isRunning())
        m_startTimer->start();
}

void PreviewRenderingDialog::closeEvent(QCloseEvent *event)
{
    if (m_done)
        QDialog::closeEvent(event);
    else
        event->ignore();
}

void PreviewRenderingDialog::startRendering()
{
    if (m_recipe.fitOption) {
        // The image's size is read ahead of the rendering to settle whether it is fitted to the
        // view; if it cannot be read, the view's fit setting stays as it was.
        const auto params = readImageParameters(m_path);
        if (params)
            m_target.setFit(
                previewFitsView(m_target.viewport()->size(), QSize(params->width, params->height)));
    }
    m_messageLabel->setText(translated(Texts::ApplyingEffects));
    // The worker gets copies and touches neither this window nor the view. A standard exception
    // becomes the result's error text, which renderingFinished() shows in place of the image.
    m_watcher.setFuture(
        QtConcurrent::run([path = m_path, r = m_recipe, extension = m_outputExtension]() -> Result {
            try {
                return {renderPreview(path, r.settings, r.ticked, r.background, r.autoOrient, extension), {}};
            } catch (const std::exception &e) {
                return {{}, QString::fromStdString(e.what())};
            }
        }));
}

void PreviewRenderingDialog::renderingFinished()
{
    Result result = m_watcher.future().takeResult();
    if (result.error.isEmpty()) {
        m_target.setImage(result.image.after);
        m_result = std::move(result.image);
    } else {
        // One line in plain words; the decoder's own text only in brackets.
        m_target.setMessage(
            tr("%1 cannot be shown: %2").arg(QFileInfo(m_path).fileName(), plainReason(result.error)));
    }
    // Set before accept(), because closeEvent() turns down a close while this is false.
    m_done = true;
    accept();
}
