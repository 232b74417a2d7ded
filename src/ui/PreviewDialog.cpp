#include "ui/PreviewDialog.h"

#include "ui/PreviewRenderingDialog.h"
#include "ui/PreviewSource.h"
#include "ui/ZoomImageView.h"

#include <QFileInfo>
#include <QKeyEvent>
#include <QTimer>
#include <QVBoxLayout>

PreviewDialog::PreviewDialog(PreviewSource &source, TaskSettings settings, TaskKindSet ticked, bool fitOption,
                             QColor background, QWidget *owner, bool autoOrient)
    : QDialog(owner,
              Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint),
      m_source(source), m_recipe{std::move(settings), ticked, fitOption, background, autoOrient}
{
    setModal(true);
    setWindowTitle(tr("Preview"));
    setMinimumSize(100, 100);
    resize(792, 573);
    m_imageView = new ZoomImageView(this);
    m_imageView->installEventFilter(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_imageView);
    connect(m_imageView, &ZoomImageView::clicked, this, &QDialog::accept);

    m_startTimer = new QTimer(this);
    m_startTimer->setSingleShot(true);
    m_startTimer->setInterval(10);
    connect(m_startTimer, &QTimer::timeout, this, &PreviewDialog::renderCurrentImage);
}

void PreviewDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    m_imageView->setFit(m_recipe.fitOption);
    m_startTimer->start();
}

void PreviewDialog::renderCurrentImage()
{
    // The title names the image shown, which changes as the user steps.
    setWindowTitle(tr("Preview - %1").arg(QFileInfo(m_source.currentImagePath()).fileName()));
    PreviewRenderingDialog loading(*m_imageView, m_source.currentImagePath(), m_recipe, this);
    loading.exec();
}

void PreviewDialog::keyReleaseEvent(QKeyEvent *event)
{
    stepOnArrowKey(event->key());
    QDialog::keyReleaseEvent(event);
}

bool PreviewDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_imageView && event->type() == QEvent::KeyRelease) {
        stepOnArrowKey(static_cast<QKeyEvent *>(event)->key());
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void PreviewDialog::stepOnArrowKey(int key)
{
    const int delta = key == Qt::Key_Right ? 1 : key == Qt::Key_Left ? -1 : 0;
    if (delta != 0 && m_source.stepSelection(delta))
        m_startTimer->start();
}
