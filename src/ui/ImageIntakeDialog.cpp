/*
 * Runs the image intake in two worker phases, search and then add, while a timer on the UI thread
 * polls their progress. Showing the window starts a short timer that launches the search;
 * refresh() sees the worker finish, starts the add phase or closes the dialog. The threads share
 * atomics for the abort flag, counters and completion, and a mutex guards the queue of rows read.
 * Widgets and the list model are touched from the UI thread, so the worker callbacks only store
 * values for refresh() to pick up.
 */
#include "ui/ImageIntakeDialog.h"

#include "collection/ImageListModel.h"
#include "support/Translation.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMutexLocker>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

// The customised window flags ask for a title bar without a close button, leaving Abort as the
// visible way to stop.
ImageIntakeDialog::ImageIntakeDialog(ImageListModel &list, QStringList pendingPaths, QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_list(list),
      m_pending(std::move(pendingPaths)), m_intake(list)
{
    setModal(true);
    m_searching = translated(Texts::SearchingForImages);
    m_foundWord = translated(Texts::Found);
    m_adding = translated(Texts::AddingImages);
    m_of = translated(Texts::Of);
    setWindowTitle(m_adding);
    setFixedSize(344, 102);

    m_progressLabel = new QLabel(this);
    m_progressLabel->setFixedHeight(36);
    m_progressLabel->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    m_progressLabel->setTextFormat(Qt::PlainText);
    m_abortButton = new QPushButton(translated(Texts::Abort), this);
    m_abortButton->setFixedSize(75, 25);
    m_abortButton->setDefault(true);
    m_abortButton->setAutoDefault(true);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_progressLabel);
    layout->addWidget(m_abortButton, 0, Qt::AlignHCenter);
    layout->addStretch(1);
    connect(m_abortButton, &QPushButton::clicked, this, &ImageIntakeDialog::abort);
    setLabel(m_searching);

    m_searchTimer = new QTimer(this);
    m_searchTimer->setSingleShot(true);
    m_searchTimer->setInterval(10);
    connect(m_searchTimer, &QTimer::timeout, this, &ImageIntakeDialog::startSearch);
    // Progress and new rows reach the window at this pace.
    m_refreshTimer = new QTimer(this);
    m_refreshTimer->setInterval(40);
    connect(m_refreshTimer, &QTimer::timeout, this, &ImageIntakeDialog::refresh);
}

ImageIntakeDialog::~ImageIntakeDialog()
{
    // The worker uses this object's members, so it must have ended before they are destroyed.
    // Raising the flag makes it stop at its next step.
    if (m_worker) {
        m_abort = true;
        m_worker->wait();
    }
}

void ImageIntakeDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Showing the window again neither starts a second worker nor repeats a finished intake.
    if (!m_worker && !m_finished)
        m_searchTimer->start();
}

void ImageIntakeDialog::closeEvent(QCloseEvent *event)
{
    if (!m_finished)
        event->ignore();
    else
        QDialog::closeEvent(event);
}

void ImageIntakeDialog::reject()
{
    if (m_finished)
        QDialog::reject();
}

void ImageIntakeDialog::abort()
{
    m_abort = true;
}

void ImageIntakeDialog::setLabel(const QString &text)
{
    // Refresh runs every 40 ms, so unchanged text is skipped and the history holds just the
    // changes.
    if (m_progressLabel->text() == text)
        return;
    m_progressLabel->setText(text);
    m_labelHistory << text;
}

void ImageIntakeDialog::startSearch()
{
    m_abort = false;
    m_phase = Phase::Search;
    m_workerDone = false;
    m_worker.reset(QThread::create([this] { searchOnWorker(); }));
    m_worker->start();
    m_refreshTimer->start();
}

void ImageIntakeDialog::searchOnWorker()
{
    int step = 0;
    m_searchCompleted = m_intake.search(m_pending, [this, &step](int found) {
        if (m_stepHook)
            m_stepHook(Phase::Search, step++);
        m_foundCount = found;
        return !m_abort;
    });
    // Set last: once refresh() sees this flag, m_searchCompleted already holds the result of the
    // search.
    m_workerDone = true;
}

void ImageIntakeDialog::startAddPhase()
{
    // The done flag is raised shortly before the thread really ends, so it is joined before its
    // object is destroyed and the shared state is reset.
    m_worker->wait();
    m_worker.reset();
    m_abort = false;
    m_phase = Phase::Add;
    m_workerDone = false;
    // While this is 0, refresh() leaves the search text in place; the first file to be added
    // switches the label.
    m_position = 0;
    // Nothing else can change the list while this window is open.
    m_intake.sendRowsTo([this](ImageRow &&row) {
        QMutexLocker lock(&m_rowsLock);
        m_readyRows.push_back(std::move(row));
    });
    m_worker.reset(QThread::create([this] { addOnWorker(); }));
    m_worker->start();
}

void ImageIntakeDialog::addOnWorker()
{
    // Positions count from 1, the hook's steps from 0. The abort flag is tested after the hook, so
    // an abort raised there stops the adding before that file.
    m_intake.add([this](int position, int) {
        if (m_stepHook)
            m_stepHook(Phase::Add, position - 1);
        if (m_abort)
            return false;
        m_position = position;
        return true;
    });
    m_workerDone = true;
}

void ImageIntakeDialog::drainRows()
{
    // Swapping keeps the lock short: the worker can queue more rows while the model takes this
    // batch.
    std::vector<ImageRow> rows;
    {
        QMutexLocker lock(&m_rowsLock);
        rows.swap(m_readyRows);
    }
    m_list.addImageRows(std::move(rows), &m_added);
}

void ImageIntakeDialog::refresh()
{
    // Read before the rows are drained. If it were read afterwards, rows queued between the drain
    // and the read could be missed on the last pass.
    const bool done = m_workerDone;
    if (m_phase == Phase::Search) {
        setLabel(QStringLiteral("%1 %2 %3").arg(m_searching).arg(m_foundCount.load()).arg(m_foundWord));
        if (!done)
            return;
        // An abort that comes after the search has completed, but before this tick, still counts
        // and adds nothing.
        if (!m_searchCompleted || m_abort) {
            m_abortedSearch = true;
            finish();
            return;
        }
        startAddPhase();
        return;
    }
    drainRows();
    if (m_position > 0)
        setLabel(QStringLiteral("%1 %2 %3 %4")
                     .arg(m_adding)
                     .arg(m_position.load())
                     .arg(m_of)
                     .arg(m_intake.found().size()));
    if (done) {
        m_abortedAdd = m_abort;
        drainRows();
        finish();
    }
}

void ImageIntakeDialog::finish()
{
    // Stopped first, so no further tick can enter refresh() after the worker is gone. m_finished
    // must be set before accept(), since closeEvent() and reject() refuse until then.
    m_refreshTimer->stop();
    if (m_worker) {
        m_worker->wait();
        m_worker.reset();
    }
    m_finished = true;
    accept();
}
