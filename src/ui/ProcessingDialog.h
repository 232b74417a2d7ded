#pragma once

#include "collection/ImageListModel.h"
#include "engine/run/ProcessingRun.h"
#include "model/LogLine.h"
#include "ui/TaskbarProgress.h"

#include <QDialog>
#include <QHash>
#include <QMutex>
#include <QWaitCondition>

#include <memory>
#include <optional>

class LogModel;
class Prompts;
class QLabel;
class QProgressBar;
class QPushButton;
class QThread;
class QTimer;

// "mm:ss" of an elapsed time; hours are not shown, so 3725 s read 02:05.
QString formatElapsed(int seconds);

// The processing window: shows the run's progress while its worker handles
// the images, asks the overwrite question, and closes itself when the worker
// is done. Cancel asks the run to stop after the image in hand; Esc and the
// close button first ask whether to (Esc is easily pressed to close a menu),
// and no further image starts while they ask.
class ProcessingDialog : public QDialog, private RunHost {
    Q_OBJECT
public:
    ProcessingDialog(RunJob job, ProcessingRun::Pipeline pipeline, LogModel &log, Prompts &prompts,
                     QWidget *owner);
    ~ProcessingDialog() override;

    int elapsedSeconds() const { return m_elapsedSeconds; }
    int errorCount() const { return m_run->errorCount(); }
    // What became of each image handled so far, by full source path.
    const QHash<QString, RunOutcome> &outcomes() const { return m_outcomes; }

    QLabel *sourceLabel() const { return m_sourceLabel; }
    QLabel *outputLabel() const { return m_outputLabel; }
    QLabel *countLabel() const { return m_countLabel; }
    QProgressBar *progressBar() const { return m_progressBar; }
    QLabel *percentLabel() const { return m_percentLabel; }
    QLabel *elapsedLabel() const { return m_elapsedLabel; }
    QLabel *remainingLabel() const { return m_remainingLabel; }
    QPushButton *cancelButton() const { return m_cancelButton; }

public slots:
    void cancelRun();
    void reject() override;  // Esc

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private slots:
    void startRun();
    void countSecond();
    void finishRun();

private:
    // RunHost, called on the worker thread; each call is carried out on the
    // UI thread in the order it was made.
    void runStarted(int imageCount) override;
    void imageStarted(const QString &name) override;
    void outputNamed(const QString &name) override;
    void setProgress(int position, int maximum, int errors) override;
    void addLogLines(const QList<LogLine> &lines);
    void runFinished(const RunEnd &end) override;
    OverwriteAnswer askOverwrite(const QString &outputName) override;
    void imageFinished(const ImageOutcome &report) override;
    OverwriteAnswer askOverwriteOnUiThread(const QString &outputName);
    void askToStop();
    void updateElapsedLabel();
    void updateRemainingLabel();

    LogModel &m_log;
    Prompts &m_prompts;
    std::unique_ptr<ProcessingRun> m_run;
    std::unique_ptr<QThread> m_thread;
    // The overwrite question: the worker waits here rather than in a blocking
    // call into the UI thread, so the window can release it when it goes away
    // with the question still unasked.
    QMutex m_answerLock;
    QWaitCondition m_answered;
    std::optional<OverwriteAnswer> m_answer;
    bool m_closing = false;
    QLabel *m_sourceLabel = nullptr;
    QLabel *m_outputLabel = nullptr;
    QLabel *m_countLabel = nullptr;
    QLabel *m_totalLabel = nullptr;
    QProgressBar *m_progressBar = nullptr;
    QLabel *m_percentLabel = nullptr;
    QLabel *m_elapsedLabel = nullptr;
    QLabel *m_remainingLabel = nullptr;
    QPushButton *m_cancelButton = nullptr;
    QTimer *m_startTimer = nullptr;
    QTimer *m_elapsedTimer = nullptr;
    TaskbarProgress m_taskbar;
    int m_elapsedSeconds = 0;
    int m_position = 0;
    int m_imageCount = 0;
    bool m_finished = false;
    bool m_askingToStop = false;
    QString m_elapsedText;
    QString m_remainingText;
    QString m_alreadyExistsText;
    QHash<QString, RunOutcome> m_outcomes;
};
