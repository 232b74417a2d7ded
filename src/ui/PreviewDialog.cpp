/*
 * Shows the source's current image as the ticked tasks would leave it. Showing the window or
 * stepping the selection starts a short timer, which calls renderCurrentImage(). That runs a modal
 * PreviewRenderingDialog, which fills the view, and then takes its result for the title and the
 * before/after switch. Keys pressed during that nested event loop still arrive through the event
 * filter, and m_rendering and m_renderAgain turn a step made then into a further round.
 */
#include "ui/PreviewDialog.h"

#include "ui/PreviewRenderingDialog.h"
#include "ui/PreviewSource.h"
#include "ui/ZoomImageView.h"

#include <QFileInfo>
#include <QKeyEvent>
#include <QTimer>
#include <QVBoxLayout>

PreviewDialog::PreviewDialog(PreviewSource &source, TaskSettings settings, TaskKindSet ticked, bool fitOption,
                             QColor background, QWidget *owner, bool autoOrient,
                             std::function<QString(const QString &path)> outputName)
    : QDialog(owner,
              Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint),
      m_source(source), m_recipe{std::move(settings), ticked, fitOption, background, autoOrient},
      m_outputName(std::move(outputName))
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
    // Rendering runs a nested event loop, so it is put off until showEvent() or the key handler
    // has returned. Another start within the 10 ms restarts the wait, so quick steps share one
    // rendering.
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
    const QString path = m_source.currentImagePath();
    // The title names the image shown, which changes as the user steps.
    setWindowTitle(tr("Preview - %1").arg(QFileInfo(path).fileName()));
    const QString output = m_outputName ? m_outputName(path) : QString();
    PreviewRenderingDialog loading(*m_imageView, path, m_recipe, this, QFileInfo(output).suffix());
    // Arrow keys pressed while the image is made still count, one a press.
    loading.installEventFilter(this);
    m_rendering = true;
    m_renderAgain = false;
    // Emptied first, so that B cannot bring back the previous image if this one fails or is passed
    // over.
    m_image = {};
    m_showingBefore = false;
    loading.exec();
    m_rendering = false;
    // Three presses of Right while image 4 is made move the selection to 7 and lead to one more
    // round, which makes 7; 5 and 6 are skipped. Until then m_image stays empty, which keeps
    // showBefore() idle.
    if (m_renderAgain) {
        m_startTimer->start();
        return;
    }
    m_image = loading.takeResult();
    updateTitle();
}

void PreviewDialog::updateTitle()
{
    const QString path = m_source.currentImagePath();
    const QString source = QFileInfo(path).fileName();
    const QSize size = m_imageView->imageSize();
    if (size.isEmpty())
        return;
    if (m_showingBefore) {
        setWindowTitle(tr("Preview - %1 before the tasks (%2 x %3 pixels)")
                           .arg(source)
                           .arg(size.width())
                           .arg(size.height()));
        return;
    }
    const QString output = m_outputName ? m_outputName(path) : QString();
    if (output.isEmpty()) {
        setWindowTitle(tr("Preview - %1").arg(source));
        return;
    }
    QString title =
        tr("Preview - %1 -> %2 (%3 x %4 pixels").arg(source, output).arg(size.width()).arg(size.height());
    // A negative count adds no encoded size to the title. SI units count in thousands, so 1500
    // bytes reads 1.5 kB. The bracket opened in the title text is closed after this.
    if (m_image.bytes >= 0)
        title +=
            QStringLiteral(", ") + locale().formattedDataSize(m_image.bytes, 1, QLocale::DataSizeSIFormat);
    setWindowTitle(title + QLatin1Char(')'));
}

void PreviewDialog::showBefore(bool before)
{
    if (m_image.after.width == 0 || before == m_showingBefore)
        return;
    // Both are read before setImage() changes the view. zoomBy() takes a factor, so a saved zoom
    // of 2.0 comes back as 2.0 provided setImage() leaves the zoom at 1.0.
    const bool fit = m_imageView->fit();
    const double zoom = m_imageView->zoom();
    m_imageView->setImage(before ? m_image.before : m_image.after);
    if (!fit)
        m_imageView->zoomBy(zoom, QRectF(m_imageView->viewport()->rect()).center());
    m_showingBefore = before;
    updateTitle();
}

void PreviewDialog::keyPressEvent(QKeyEvent *event)
{
    if (!handleKey(event->key()))
        QDialog::keyPressEvent(event);
}

bool PreviewDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && (watched == m_imageView || watched != this)) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // The image being made takes only the steps; zooming waits for it.
        if (watched != m_imageView && key != Qt::Key_Left && key != Qt::Key_Right)
            return false;
        return handleKey(key);
    }
    return QDialog::eventFilter(watched, event);
}

bool PreviewDialog::handleKey(int key)
{
    const QPointF centre = QRectF(m_imageView->viewport()->rect()).center();
    switch (key) {
    case Qt::Key_Right:
    case Qt::Key_Left:
        // Each press moves one image; the picture follows once it is made.
        if (m_source.stepSelection(key == Qt::Key_Right ? 1 : -1)) {
            if (m_rendering)
                m_renderAgain = true;
            else
                m_startTimer->start();
        }
        // True at the ends of the list as well, so the arrow key does not go on to the view.
        return true;
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        // This factor and the 0.8 for minus cancel out: 1.25 x 0.8 = 1.
        m_imageView->zoomBy(1.25, centre);
        return true;
    case Qt::Key_Minus:
        m_imageView->zoomBy(0.8, centre);
        return true;
    case Qt::Key_1:
        // Brings the zoom to 1.0 whatever it is now: at 0.5 the factor is 2.
        m_imageView->zoomBy(1.0 / m_imageView->zoom(), centre);
        return true;
    case Qt::Key_F:
        m_imageView->setFit(true);
        return true;
    case Qt::Key_B:
        showBefore(!m_showingBefore);
        return true;
    }
    return false;
}
