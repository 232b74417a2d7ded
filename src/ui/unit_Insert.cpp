/*
 * Takes in files and folders in two phases while a modal window shows progress: a search that
 * collects file paths, then an adding phase that reads each accepted file into a row for the image
 * list. Each phase has its own worker thread, and the first is joined before the second starts. On
 * the UI thread a refresh timer reads the shared flags and counters, moves finished rows into the
 * list and starts the next phase. The workers touch neither widgets nor the list model.
 */
#include "ui/unit_Insert.h"

#include "collection/FolderSearch.h"
#include "collection/ImageIntake.h"
#include "collection/ImageListModel.h"
#include "collection/RecognisedExtensions.h"
#include "support/Translation.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMutexLocker>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

Tfrm_Insert::Tfrm_Insert(ImageListModel &list, QStringList pendingPaths, QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_list(list),
      m_pending(std::move(pendingPaths)), m_listWasEmpty(list.count() == 0)
{
    setModal(true);
    m_searching = translated(Texts::SearchingForImages);
    m_foundWord = translated(Texts::Found);
    m_adding = translated(Texts::AddingImages);
    m_of = translated(Texts::Of);
    setWindowTitle(m_adding);
    setFixedSize(344, 102);

    lbl_Add = new QLabel(this);
    lbl_Add->setFixedHeight(36);
    lbl_Add->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    lbl_Add->setTextFormat(Qt::PlainText);
    btn_Abort = new QPushButton(translated(Texts::Abort), this);
    btn_Abort->setFixedSize(75, 25);
    btn_Abort->setDefault(true);
    btn_Abort->setAutoDefault(true);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lbl_Add);
    layout->addWidget(btn_Abort, 0, Qt::AlignHCenter);
    layout->addStretch(1);
    connect(btn_Abort, &QPushButton::clicked, this, &Tfrm_Insert::btn_AbortClick);
    setLabel(m_searching);

    tmr_Search = new QTimer(this);
    tmr_Search->setSingleShot(true);
    tmr_Search->setInterval(10);
    connect(tmr_Search, &QTimer::timeout, this, &Tfrm_Insert::tmr_SearchTimer);
    // Progress and new rows reach the window at this pace.
    tmr_Refresh = new QTimer(this);
    tmr_Refresh->setInterval(40);
    connect(tmr_Refresh, &QTimer::timeout, this, &Tfrm_Insert::tmr_RefreshTimer);
}

// The worker uses this object's members, so it must have ended before they are destroyed.
Tfrm_Insert::~Tfrm_Insert()
{
    if (m_worker) {
        m_abort = true;
        m_worker->wait();
    }
}

void Tfrm_Insert::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_worker && !m_finished)
        tmr_Search->start();
}

void Tfrm_Insert::closeEvent(QCloseEvent *event)
{
    if (!m_finished)
        event->ignore();
    else
        QDialog::closeEvent(event);
}

void Tfrm_Insert::reject()
{
    if (m_finished)
        QDialog::reject();
}

// Only raises the flag: the worker stops at its next check, and the refresh tick that finds it
// done closes the window.
void Tfrm_Insert::btn_AbortClick()
{
    m_abort = true;
}

void Tfrm_Insert::setLabel(const QString &text)
{
    if (lbl_Add->text() == text)
        return;
    lbl_Add->setText(text);
    m_labelHistory << text;
}

void Tfrm_Insert::tmr_SearchTimer()
{
    m_abort = false;
    m_phase = Phase::Search;
    m_workerDone = false;
    m_worker = QThread::create([this] { searchOnWorker(); });
    m_worker->start();
    tmr_Refresh->start();
}

void Tfrm_Insert::searchOnWorker()
{
    int step = 0;
    for (const QString &pending : std::as_const(m_pending)) {
        if (m_stepHook)
            m_stepHook(Phase::Search, step++);
        // Tested after the hook, so an abort raised inside the hook takes effect in this same
        // step.
        if (m_abort)
            break;
        const QFileInfo info(pending);
        if (pending.isEmpty()) {
            // an empty line names nothing
        } else if (info.isFile()) {
            m_found << pending;
        } else if (info.isDir()) {
            FolderSearch::run(pending, [&](const QString &path) {
                if (m_stepHook)
                    m_stepHook(Phase::Search, step++);
                if (m_abort)
                    return false;
                m_found << path;
                // During the search the UI thread shows this counter and leaves m_found alone
                // until the worker has been joined.
                m_foundCount = int(m_found.size());
                return true;
            });
        }
        m_foundCount = int(m_found.size());
    }
    m_workerDone = true;
}

void Tfrm_Insert::startAddPhase()
{
    // The done flag is set inside the thread, which may still be winding up, so it must be joined
    // before it is deleted.
    m_worker->wait();
    delete m_worker;
    m_worker = nullptr;
    m_abort = false;
    m_phase = Phase::Add;
    m_workerDone = false;
    m_position = 0;
    // Nothing else can change the list while this window is open, so the
    // duplicate test works on the paths listed now plus those added since.
    if (!m_listWasEmpty) {
        // Filled before the new worker starts; from then on only that worker uses it. Keys are
        // folded with asciiLower here and in addOnWorker alike, so that equal paths match.
        m_listed.reserve(m_list.count());
        for (const ImageRow &r : m_list.rows())
            m_listed.insert(asciiLower(r.fullPath()));
    }
    m_worker = QThread::create([this] { addOnWorker(); });
    m_worker->start();
}

void Tfrm_Insert::addOnWorker()
{
    const int total = int(m_found.size());
    for (int i = 0; i < total; ++i) {
        if (m_stepHook)
            m_stepHook(Phase::Add, i);
        if (m_abort)
            break;
        // Counts skipped files too: with 3 found and the second a duplicate, progress still runs
        // 1, 2, 3 while two rows are added.
        m_position = i + 1;
        const QString path = QFileInfo(m_found[i]).absoluteFilePath();
        if (!QFileInfo(path).isFile() || !hasRecognisedExtension(path))
            continue;
        if (!m_listWasEmpty) {
            const QString key = asciiLower(path);
            if (m_listed.contains(key))
                continue;
            m_listed.insert(key);
        }
        // Read before taking the lock, so the UI thread does not wait for file access in
        // drainRows.
        ImageRow row = readImageRow(path);
        QMutexLocker lock(&m_rowsLock);
        m_readyRows.push_back(std::move(row));
    }
    m_workerDone = true;
}

void Tfrm_Insert::drainRows()
{
    std::vector<ImageRow> rows;
    {
        QMutexLocker lock(&m_rowsLock);
        // Swapping keeps the lock short; the model is then changed without it, on the UI thread.
        rows.swap(m_readyRows);
    }
    m_list.addImageRows(std::move(rows), &m_added);
}

void Tfrm_Insert::tmr_RefreshTimer()
{
    // Read before the counter and the rows: the worker sets it last, so when it is true here, this
    // tick picks up everything.
    const bool done = m_workerDone;
    if (m_phase == Phase::Search) {
        setLabel(QStringLiteral("%1 %2 %3").arg(m_searching).arg(m_foundCount.load()).arg(m_foundWord));
        if (!done)
            return;
        // An abort during the search drops all the paths found; nothing is added.
        if (m_abort) {
            m_abortedSearch = true;
            finish();
            return;
        }
        startAddPhase();
        return;
    }
    drainRows();
    if (m_position > 0)
        setLabel(
            QStringLiteral("%1 %2 %3 %4").arg(m_adding).arg(m_position.load()).arg(m_of).arg(m_found.size()));
    if (done) {
        // An abort in this phase keeps the rows read so far.
        m_abortedAdd = m_abort;
        drainRows();
        finish();
    }
}

void Tfrm_Insert::finish()
{
    tmr_Refresh->stop();
    if (m_worker) {
        m_worker->wait();
        delete m_worker;
        m_worker = nullptr;
    }
    m_finished = true;
    accept();
}
