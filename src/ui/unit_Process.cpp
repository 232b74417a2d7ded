/*
 * Runs a batch job on a worker thread and shows its progress in a modal dialog. The constructor
 * builds the ProcessingRun and the widgets, showing the dialog starts a short timer, and that
 * timer starts the worker. The worker reports through the RunHost methods, which post each change
 * to the UI thread, so widgets, counters and log are touched there alone. Cancelling only asks the
 * run to stop; the dialog ends when the thread's finished signal arrives.
 */
#include "ui/unit_Process.h"

#include "engine/run/RunSummary.h"
#include "model/LogModel.h"
#include "support/Prompts.h"
#include "support/Translation.h"

#include <QCloseEvent>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace {
RunTexts translatedRunTexts()
{
    RunTexts t;
    t.source = translated(Texts::Source);
    t.output = translated(Texts::Output);
    t.processed = translated(Texts::Processed);
    t.of = translated(Texts::Of);
    t.errors = translated(Texts::Errors);
    return t;
}
}  // namespace

Tfrm_Process::Tfrm_Process(RunJob job, ProcessingRun::Pipeline pipeline, LogModel &log, Prompts &prompts,
                           QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_log(log),
      m_prompts(prompts)
{
    setModal(true);
    job.texts = translatedRunTexts();
    // Copies what the labels below still need, because job is moved into the run further down.
    const RunTexts texts = job.texts;
    const int imageCount = int(job.images.size());
    m_elapsedText = translated(Texts::TimeElapsed);
    m_remainingText = translated(Texts::TimeRemaining);
    m_imageCount = imageCount;
    m_alreadyExistsText = translated(Texts::AlreadyExists);
    m_run =
        std::make_unique<ProcessingRun>(std::move(job), static_cast<RunHost &>(*this), std::move(pipeline));

    setWindowTitle(translated(Texts::Processing));
    setFixedSize(432, 256);

    lbl_Source = new QLabel(texts.source + QStringLiteral(" ..."), this);
    lbl_Dest = new QLabel(texts.output + QStringLiteral(" ..."), this);
    lbl_Of = new QLabel(
        QStringLiteral("%1 0 %2 %3 (%4 0)").arg(texts.processed, texts.of).arg(imageCount).arg(texts.errors),
        this);
    lbl_Total = new QLabel(translated(Texts::Total), this);
    prg_Total = new QProgressBar(this);
    prg_Total->setTextVisible(false);
    prg_Total->setFixedHeight(16);
    // QProgressBar shows a busy animation when minimum and maximum are both 0, so an empty job
    // gets a range of 0 to 1.
    prg_Total->setRange(0, qMax(imageCount, 1));
    prg_Total->setValue(0);
    lbl_Percent = new QLabel(QStringLiteral("0%"), this);
    lbl_Percent->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lbl_Percent->setMinimumWidth(lbl_Percent->fontMetrics().horizontalAdvance(QStringLiteral("100%")));
    lbl_Elapsed = new QLabel(this);
    // Empty until a few images tell how long one takes.
    lbl_Remaining = new QLabel(this);
    btn_Cancel = new QPushButton(translated(Texts::Cancel), this);
    btn_Cancel->setDefault(true);
    btn_Cancel->setAutoDefault(true);
    // QLabel guesses the format by default and would render a path that looks like HTML as markup.
    for (QLabel *l : {lbl_Source, lbl_Dest})
        l->setTextFormat(Qt::PlainText);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->addWidget(lbl_Source);
    layout->addWidget(lbl_Dest);
    layout->addWidget(lbl_Of);
    layout->addSpacing(6);
    layout->addWidget(lbl_Total);
    auto *bar = new QHBoxLayout;
    bar->addWidget(prg_Total, 1);
    bar->addWidget(lbl_Percent);
    layout->addLayout(bar);
    layout->addWidget(lbl_Elapsed);
    layout->addWidget(lbl_Remaining);
    layout->addStretch(1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btn_Cancel);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    connect(btn_Cancel, &QPushButton::clicked, this, &Tfrm_Process::btn_CancelClick);

    tmr_Start = new QTimer(this);
    tmr_Start->setSingleShot(true);
    tmr_Start->setInterval(100);
    connect(tmr_Start, &QTimer::timeout, this, &Tfrm_Process::tmr_StartTimer);
    tmr_Elapsed = new QTimer(this);
    tmr_Elapsed->setInterval(1000);
    connect(tmr_Elapsed, &QTimer::timeout, this, &Tfrm_Process::tmr_ElapsedTimer);
    updateElapsedLabel();
    tmr_Elapsed->start();
}

Tfrm_Process::~Tfrm_Process()
{
    // There is no thread if the start timer never fired. Otherwise the worker still uses m_run and
    // this object, so it must have returned before the members go.
    if (thr_Process) {
        m_run->requestCancel();
        thr_Process->wait();
    }
}

void Tfrm_Process::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A second show, after the worker exists, must not start another run.
    if (!thr_Process)
        tmr_Start->start();
}

void Tfrm_Process::closeEvent(QCloseEvent *event)
{
    // The window closes only by itself, when the worker is done.
    if (!m_finished)
        event->ignore();
    else
        QDialog::closeEvent(event);
}

void Tfrm_Process::tmr_StartTimer()
{
    thr_Process = QThread::create([this] { m_run->execute(); });
    // The queued connection brings the slot to the UI thread, behind the label and log updates the
    // worker posted earlier to this same object.
    connect(thr_Process, &QThread::finished, this, &Tfrm_Process::thr_ProcessTerminate, Qt::QueuedConnection);
    thr_Process->start();
}

void Tfrm_Process::thr_ProcessTerminate()
{
    // Set before accept(), since closeEvent() and reject() hold the dialog open while it is false.
    m_finished = true;
    tmr_Elapsed->stop();
    m_taskbar.stop();
    // The finished signal is sent from the ending thread itself, so wait() covers the moment until
    // it is really gone.
    thr_Process->wait();
    accept();
}

void Tfrm_Process::btn_CancelClick()
{
    m_run->requestCancel();
}

void Tfrm_Process::reject()
{
    if (m_finished) {
        QDialog::reject();
        return;
    }
    const Prompts::Button answer =
        m_prompts.messageBox(this, translated(Texts::Processing), translated(Texts::StopQuestion),
                             Prompts::Icon::Question, Prompts::Button::Yes | Prompts::Button::No);
    // The run goes on while the question is open and may end before it is answered; then there is
    // nothing left to cancel.
    if (answer == Prompts::Button::Yes && !m_finished)
        btn_CancelClick();
}

void Tfrm_Process::tmr_ElapsedTimer()
{
    // Counts timer ticks, not clock time, so ticks missed while the UI thread is busy are not made
    // up.
    ++m_elapsedSeconds;
    updateElapsedLabel();
    updateRemainingLabel();
}

QString formatElapsed(int seconds)
{
    // Both parts are padded to two digits: 65 gives 01:05, 3599 gives 59:59 and 3600 starts again
    // at 00:00.
    return QStringLiteral("%1:%2")
        .arg((seconds / 60) % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

void Tfrm_Process::updateElapsedLabel()
{
    lbl_Elapsed->setText(m_elapsedText + QLatin1Char(' ') + formatElapsed(m_elapsedSeconds));
}

void Tfrm_Process::updateRemainingLabel()
{
    // A guess from the pace so far; the first images say too little.
    constexpr int kImagesBeforeGuessing = 3;
    // The position test also keeps the division below from dividing by zero. With no full second
    // counted yet the result would be 0, so the label stays empty.
    if (m_position < kImagesBeforeGuessing || m_position >= m_imageCount || m_elapsedSeconds == 0) {
        lbl_Remaining->clear();
        return;
    }
    // Average time per image so far times the images left: 4 of 20 images in 10 s gives 10 * 16 /
    // 4 = 40 s. The product is taken in 64 bits so that it cannot overflow.
    const qint64 left = qint64(m_elapsedSeconds) * (m_imageCount - m_position) / m_position;
    lbl_Remaining->setText(m_remainingText + QLatin1Char(' ') +
                           formatDuration(int(qMin<qint64>(left, 359999))));
}

// --- RunHost: from the worker to the UI thread, in order ---

void Tfrm_Process::runStarted(int imageCount)
{
    QMetaObject::invokeMethod(
        this,
        [this, imageCount] {
            prg_Total->setRange(0, qMax(imageCount, 1));
            m_taskbar.start(imageCount);
        },
        Qt::QueuedConnection);
}

void Tfrm_Process::setSourceLabel(const QString &text)
{
    // The text is captured by value: the call returns at once and the worker's string may be gone
    // when the lambda runs.
    QMetaObject::invokeMethod(
        this, [this, text] { lbl_Source->setText(text); }, Qt::QueuedConnection);
}

void Tfrm_Process::setOutputLabel(const QString &text)
{
    QMetaObject::invokeMethod(
        this, [this, text] { lbl_Dest->setText(text); }, Qt::QueuedConnection);
}

void Tfrm_Process::setProgress(int position, int, const QString &countText, const QString &percentText)
{
    QMetaObject::invokeMethod(
        this,
        [this, position, countText, percentText] {
            lbl_Of->setText(countText);
            // Stored before the estimate is refreshed, as updateRemainingLabel() reads it; both
            // happen on the UI thread, so no lock is needed.
            m_position = position;
            updateRemainingLabel();
            prg_Total->setValue(position);
            lbl_Percent->setText(percentText);
            m_taskbar.setValue(position);
        },
        Qt::QueuedConnection);
}

void Tfrm_Process::addLogLine(const QString &text, LogColor color)
{
    QMetaObject::invokeMethod(
        this, [this, text, color] { m_log.AddLogLine(text, color); }, Qt::QueuedConnection);
}

void Tfrm_Process::runFinished(const QString &outputFolder)
{
    QMetaObject::invokeMethod(
        this,
        [this, outputFolder] {
            m_log.addLink(QStringLiteral("Output folder: ") + QDir::toNativeSeparators(outputFolder),
                          QUrl::fromLocalFile(outputFolder).toString());
        },
        Qt::QueuedConnection);
}

OverwriteAnswer Tfrm_Process::askOverwrite(const QString &outputName)
{
    // The one place where the worker waits for the UI thread; updates sent
    // before it are carried out first, as they are queued ahead of it.
    OverwriteAnswer answer = OverwriteAnswer::Cancel;
    // answer can be captured by reference because the worker stands still until the lambda has
    // run. Called from the UI thread itself, this would deadlock.
    QMetaObject::invokeMethod(
        this, [this, outputName, &answer] { answer = askOverwriteOnUiThread(outputName); },
        Qt::BlockingQueuedConnection);
    return answer;
}

OverwriteAnswer Tfrm_Process::askOverwriteOnUiThread(const QString &outputName)
{
    // The time the question is open does not count as elapsed.
    tmr_Elapsed->stop();
    // Both values go in with one arg() call, so a file name that contains %2 is not mistaken for a
    // placeholder.
    const QString text = QStringLiteral("File \"%1\" %2").arg(outputName, m_alreadyExistsText);
    const Prompts::Button pressed = m_prompts.messageBox(
        this, QStringLiteral("Warning"), text, Prompts::Icon::Warning,
        Prompts::Button::Yes | Prompts::Button::No | Prompts::Button::Cancel | Prompts::Button::YesToAll);
    tmr_Elapsed->start();
    switch (pressed) {
    case Prompts::Button::Yes:
        return OverwriteAnswer::Yes;
    case Prompts::Button::No:
        return OverwriteAnswer::No;
    case Prompts::Button::YesToAll:
        return OverwriteAnswer::YesToAll;
    // Any other way out of the box counts as Cancel.
    default:
        return OverwriteAnswer::Cancel;
    }
}
