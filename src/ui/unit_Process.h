#pragma once

#include "engine/run/ProcessingRun.h"
#include "ui/TaskbarProgress.h"

#include <QDialog>

#include <memory>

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
// is done. It has no close box; Cancel asks the run to stop after the image
// in hand, Esc first asks whether to (it is easily pressed to close a menu).
class Tfrm_Process : public QDialog, private RunHost {
    Q_OBJECT
public:
    Tfrm_Process(RunJob job, ProcessingRun::Pipeline pipeline, LogModel &log, Prompts &prompts,
                 QWidget *owner);
    ~Tfrm_Process() override;

    int ElapsedSeconds() const { return m_elapsedSeconds; }
    int errorCount() const { return m_run->errorCount(); }

    QLabel *lbl_Source = nullptr;
    QLabel *lbl_Dest = nullptr;
    QLabel *lbl_Of = nullptr;
    QLabel *lbl_Total = nullptr;
    QProgressBar *prg_Total = nullptr;
    QLabel *lbl_Percent = nullptr;
    QLabel *lbl_Elapsed = nullptr;
    QLabel *lbl_Remaining = nullptr;
    QPushButton *btn_Cancel = nullptr;

public slots:
    void btn_CancelClick();
    void reject() override;  // Esc

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private slots:
    void tmr_StartTimer();
    void tmr_ElapsedTimer();
    void thr_ProcessTerminate();

private:
    // RunHost, called on the worker thread; each call is carried out on the
    // UI thread in the order it was made.
    void runStarted(int imageCount) override;
    void setSourceLabel(const QString &text) override;
    void setOutputLabel(const QString &text) override;
    void setProgress(int position, int maximum, const QString &countText,
                     const QString &percentText) override;
    void addLogLine(const QString &text, LogColor color) override;
    void runFinished(const QString &outputFolder) override;
    OverwriteAnswer askOverwrite(const QString &outputName) override;
    OverwriteAnswer askOverwriteOnUiThread(const QString &outputName);
    void updateElapsedLabel();
    void updateRemainingLabel();

    LogModel &m_log;
    Prompts &m_prompts;
    std::unique_ptr<ProcessingRun> m_run;
    QThread *thr_Process = nullptr;
    QTimer *tmr_Start = nullptr;
    QTimer *tmr_Elapsed = nullptr;
    TaskbarProgress m_taskbar;
    int m_elapsedSeconds = 0;
    int m_position = 0;
    int m_imageCount = 0;
    bool m_finished = false;
    QString m_elapsedText;
    QString m_remainingText;
    QString m_alreadyExistsText;
};
