#pragma once

#include "collection/ImageIntake.h"
#include "collection/ImageRow.h"

#include <QDialog>
#include <QMutex>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

class ImageListModel;
class QLabel;
class QPushButton;
class QThread;
class QTimer;

// The intake window: searches the pending paths for image files, then adds
// every recognised file not yet listed, with a progress text and "Abort".
// ImageIntake does the search and the header reading on a worker thread;
// rows are added here, on the UI thread, in batches. Abort during the search adds nothing;
// during the adding it keeps the rows added so far. Closes by itself.
class ImageIntakeDialog : public QDialog {
    Q_OBJECT
public:
    enum class Phase { Search, Add };

    ImageIntakeDialog(ImageListModel &list, QStringList pendingPaths, QWidget *owner);
    ~ImageIntakeDialog() override;

    QLabel *progressLabel() const { return m_progressLabel; }
    QPushButton *abortButton() const { return m_abortButton; }

    // Called on the worker at each step (after each pending path and match of
    // the search; before each found file of the adding) with its number.
    // Lets tests act at a known point.
    void setWorkerStepHook(std::function<void(Phase, int)> hook) { m_stepHook = std::move(hook); }

    int addedCount() const { return m_added; }
    bool aborted() const { return m_abortedSearch || m_abortedAdd; }
    // Texts the label showed, in order (tests).
    const QStringList &labelHistory() const { return m_labelHistory; }

public slots:
    // Thread-safe: only raises the abort flag.
    void abort();
    void reject() override;  // Esc: the window closes only by itself

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private slots:
    void startSearch();
    void refresh();

private:
    QLabel *m_progressLabel = nullptr;
    QPushButton *m_abortButton = nullptr;
    void searchOnWorker();
    void addOnWorker();
    void startAddPhase();
    void drainRows();
    void finish();
    void setLabel(const QString &text);

    ImageListModel &m_list;
    QStringList m_pending;
    ImageIntake m_intake;

    QString m_searching, m_foundWord, m_adding, m_of;
    QTimer *m_searchTimer = nullptr;
    QTimer *m_refreshTimer = nullptr;
    std::unique_ptr<QThread> m_worker;  // the search or the adding, while it runs
    std::function<void(Phase, int)> m_stepHook;

    std::atomic<bool> m_abort{false};
    std::atomic<int> m_foundCount{0};
    std::atomic<int> m_position{0};
    std::atomic<bool> m_workerDone{false};
    std::atomic<bool> m_searchCompleted{false};
    Phase m_phase = Phase::Search;
    bool m_finished = false;
    bool m_abortedSearch = false;
    bool m_abortedAdd = false;
    int m_added = 0;
    QMutex m_rowsLock;
    std::vector<ImageRow> m_readyRows;  // read by the worker, not yet added
    QStringList m_labelHistory;
};
