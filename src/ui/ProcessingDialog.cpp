/*
 * Shows one processing run and owns the worker thread that carries it out. Showing the window
 * starts a short timer, the timer starts the thread, and the thread's end closes the window
 * through finishRun(). The worker reports through the RunHost methods, which post their work to
 * the UI thread, so the labels, the log and m_outcomes are touched there alone. The overwrite
 * question also needs a reply, which travels back in m_answer under m_answerLock.
 */
#include "ui/ProcessingDialog.h"

#include "model/LogModel.h"
#include "runlog/RunLog.h"
#include "runlog/RunSummary.h"
#include "support/Prompts.h"
#include "support/Translation.h"

#include <QCloseEvent>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QMutexLocker>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include <cmath>

namespace {
// "Processed: 3 of 10 (Errors: 0)"
QString countText(int position, int count, int errors)
{
    // Each arg() call fills the lowest-numbered place still open, so the calls must keep the order
    // of the places in the text.
    return QStringLiteral("%1 %2 %3 %4 (%5 %6)")
        .arg(translated(Texts::Processed))
        .arg(position)
        .arg(translated(Texts::Of))
        .arg(count)
        .arg(translated(Texts::Errors))
        .arg(errors);
}
}  // namespace

ProcessingDialog::ProcessingDialog(RunJob job, ProcessingRun::Pipeline pipeline, LogModel &log,
                                   Prompts &prompts, QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_log(log), m_prompts(prompts)
{
    setModal(true);
    // Read before the job is moved into the run further down; afterwards its image list can no
    // longer be relied on.
    const int imageCount = int(job.images.size());
    m_elapsedText = translated(Texts::TimeElapsed);
    m_remainingText = translated(Texts::TimeRemaining);
    m_imageCount = imageCount;
    m_alreadyExistsText = translated(Texts::AlreadyExists);
    // RunHost is a private base, so the conversion has to be made here, inside the class;
    // make_unique could not do it for itself.
    m_run =
        std::make_unique<ProcessingRun>(std::move(job), static_cast<RunHost &>(*this), std::move(pipeline));

    setWindowTitle(translated(Texts::Processing));
    setFixedSize(432, 256);

    m_sourceLabel = new QLabel(translated(Texts::Source) + QStringLiteral(" ..."), this);
    m_outputLabel = new QLabel(translated(Texts::Output) + QStringLiteral(" ..."), this);
    m_countLabel = new QLabel(countText(0, imageCount, 0), this);
    m_totalLabel = new QLabel(translated(Texts::Total), this);
    m_progressBar = new QProgressBar(this);
    m_progressBar->setTextVisible(false);
    m_progressBar->setFixedHeight(16);
    // A range of 0 to 0 would turn the bar into a busy indicator, so an empty job still gets a
    // maximum of 1.
    m_progressBar->setRange(0, qMax(imageCount, 1));
    m_progressBar->setValue(0);
    m_percentLabel = new QLabel(QStringLiteral("0%"), this);
    m_percentLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Room for the widest text is kept from the start, so the bar does not shrink as "0%" grows to
    // "100%".
    m_percentLabel->setMinimumWidth(m_percentLabel->fontMetrics().horizontalAdvance(QStringLiteral("100%")));
    m_elapsedLabel = new QLabel(this);
    // Empty until a few images tell how long one takes.
    m_remainingLabel = new QLabel(this);
    m_cancelButton = new QPushButton(translated(Texts::Cancel), this);
    m_cancelButton->setDefault(true);
    m_cancelButton->setAutoDefault(true);
    // These labels show file names, and a name with something like "<b>" in it would otherwise be
    // taken for rich text.
    for (QLabel *l : {m_sourceLabel, m_outputLabel})
        l->setTextFormat(Qt::PlainText);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->addWidget(m_sourceLabel);
    layout->addWidget(m_outputLabel);
    layout->addWidget(m_countLabel);
    layout->addSpacing(6);
    layout->addWidget(m_totalLabel);
    auto *bar = new QHBoxLayout;
    bar->addWidget(m_progressBar, 1);
    bar->addWidget(m_percentLabel);
    layout->addLayout(bar);
    layout->addWidget(m_elapsedLabel);
    layout->addWidget(m_remainingLabel);
    layout->addStretch(1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_cancelButton);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    connect(m_cancelButton, &QPushButton::clicked, this, &ProcessingDialog::cancelRun);

    // The run begins from the event loop 100 ms after the window is shown, not inside the
    // constructor or showEvent().
    m_startTimer = new QTimer(this);
    m_startTimer->setSingleShot(true);
    m_startTimer->setInterval(100);
    connect(m_startTimer, &QTimer::timeout, this, &ProcessingDialog::startRun);
    m_elapsedTimer = new QTimer(this);
    m_elapsedTimer->setInterval(1000);
    connect(m_elapsedTimer, &QTimer::timeout, this, &ProcessingDialog::countSecond);
    updateElapsedLabel();
    m_elapsedTimer->start();
}

ProcessingDialog::~ProcessingDialog()
{
    // Without a thread the run never started, and there is nothing to release or wait for.
    if (!m_thread)
        return;
    // Quitting mid-run: the worker may be waiting for an overwrite answer
    // that this thread will never give now; release it with "Cancel".
    m_run->requestCancel();
    {
        QMutexLocker lock(&m_answerLock);
        // Set under the lock, so the worker cannot test m_closing and then fall asleep just after
        // the wake-up was sent. The lock must be given up before wait() below, because the worker
        // needs it to leave its own wait.
        m_closing = true;
        m_answered.wakeAll();
    }
    m_thread->wait();
}

void ProcessingDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A window can be shown more than once, for example after being minimized; once a thread
    // exists, no second run is started.
    if (!m_thread)
        m_startTimer->start();
}

void ProcessingDialog::closeEvent(QCloseEvent *event)
{
    // The window closes only by itself, when the worker is done; the close
    // button asks to stop, as Esc does.
    if (m_finished) {
        QDialog::closeEvent(event);
        return;
    }
    // Close events are accepted by default, so without this the window would vanish while the
    // worker goes on.
    event->ignore();
    askToStop();
}

void ProcessingDialog::startRun()
{
    m_thread.reset(QThread::create([this] { m_run->execute(); }));
    // Connected before start(), so even a very short run is noticed. The queued connection puts
    // finishRun() behind the updates the worker has already posted, so the last log lines and
    // outcomes arrive before the window closes.
    connect(m_thread.get(), &QThread::finished, this, &ProcessingDialog::finishRun, Qt::QueuedConnection);
    m_thread->start();
}

void ProcessingDialog::finishRun()
{
    // From here on closeEvent() and reject() let the window close instead of asking.
    m_finished = true;
    m_elapsedTimer->stop();
    m_taskbar.stop();
    // The finished signal is sent shortly before the thread has really ended, and a QThread must
    // not be destroyed while it runs.
    m_thread->wait();
    accept();
}

void ProcessingDialog::cancelRun()
{
    // This only asks: the window stays open until the worker returns and finishRun() closes it.
    m_run->requestCancel();
}

void ProcessingDialog::reject()
{
    if (m_finished) {
        QDialog::reject();
        return;
    }
    askToStop();
}

void ProcessingDialog::askToStop()
{
    // The message box runs an event loop of its own, so another request to close could arrive
    // while it is open; the flag drops it.
    if (m_askingToStop)
        return;
    m_askingToStop = true;
    // No image starts while the question is open: the answer decides.
    m_run->pause();
    const Prompts::Button answer =
        m_prompts.messageBox(this, translated(Texts::Processing), translated(Texts::StopQuestion),
                             Prompts::Icon::Question, Prompts::Button::Yes | Prompts::Button::No);
    // The request comes before resume(). The other way round, the worker could begin another image
    // before it heard of it.
    if (answer == Prompts::Button::Yes)
        cancelRun();
    m_run->resume();
    m_askingToStop = false;
}

void ProcessingDialog::countSecond()
{
    // Elapsed time is a count of timer ticks, so it stands still whenever m_elapsedTimer is
    // stopped.
    ++m_elapsedSeconds;
    updateElapsedLabel();
    updateRemainingLabel();
}

QString formatElapsed(int seconds)
{
    // Both parts are padded to two digits: 599 s gives 9 and 59, shown as "09:59", and 3600 s
    // starts again at "00:00".
    return QStringLiteral("%1:%2")
        .arg((seconds / 60) % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

void ProcessingDialog::updateElapsedLabel()
{
    m_elapsedLabel->setText(m_elapsedText + QLatin1Char(' ') + formatElapsed(m_elapsedSeconds));
}

void ProcessingDialog::updateRemainingLabel()
{
    // A guess from the pace so far; the first images say too little.
    constexpr int kImagesBeforeGuessing = 3;
    // The lower limit also keeps m_position from being zero in the division below.
    if (m_position < kImagesBeforeGuessing || m_position >= m_imageCount || m_elapsedSeconds == 0) {
        m_remainingLabel->clear();
        return;
    }
    // Seconds per finished image times the images left: 20 s for 4 of 10 images gives 20 * 6 / 4 =
    // 30 s. The product is taken in 64 bits, as it could overflow an int on a long run, and it is
    // capped before the cast back.
    const qint64 left = qint64(m_elapsedSeconds) * (m_imageCount - m_position) / m_position;
    m_remainingLabel->setText(m_remainingText + QLatin1Char(' ') +
                              formatDuration(int(qMin<qint64>(left, 359999))));
}

// --- RunHost: from the worker to the UI thread, in order ---

void ProcessingDialog::runStarted(int imageCount)
{
    addLogLines({runStartedLine()});
    // Values are captured by copy here and in the methods below, because the worker's call has
    // usually returned, and its arguments may be gone, by the time the UI thread runs the lambda.
    QMetaObject::invokeMethod(
        this,
        [this, imageCount] {
            m_progressBar->setRange(0, qMax(imageCount, 1));
            m_taskbar.start(imageCount);
        },
        Qt::QueuedConnection);
}

void ProcessingDialog::imageStarted(const QString &name)
{
    QMetaObject::invokeMethod(
        this, [this, name] { m_sourceLabel->setText(translated(Texts::Source) + QLatin1Char(' ') + name); },
        Qt::QueuedConnection);
}

void ProcessingDialog::outputNamed(const QString &name)
{
    QMetaObject::invokeMethod(
        this, [this, name] { m_outputLabel->setText(translated(Texts::Output) + QLatin1Char(' ') + name); },
        Qt::QueuedConnection);
}

void ProcessingDialog::setProgress(int position, int maximum, int errors)
{
    QMetaObject::invokeMethod(
        this,
        [this, position, maximum, errors] {
            m_countLabel->setText(countText(position, maximum, errors));
            // Must be stored before updateRemainingLabel(), which works from it.
            m_position = position;
            updateRemainingLabel();
            m_progressBar->setValue(position);
            // Rounded to the nearest whole: 2 of 3 shows 67%, and 199 of 200 is 99.5 and already
            // shows 100%. A maximum of 0 shows 0% rather than dividing by it.
            const long percent = maximum > 0 ? std::lround(double(position) * 100.0 / double(maximum)) : 0;
            m_percentLabel->setText(QStringLiteral("%1%").arg(percent));
            m_taskbar.setValue(position);
        },
        Qt::QueuedConnection);
}

void ProcessingDialog::addLogLines(const QList<LogLine> &lines)
{
    // The list is posted as one event, so lines handed over together stay together in the log.
    QMetaObject::invokeMethod(
        this,
        [this, lines] {
            for (const LogLine &line : lines)
                m_log.addLogLine(line.text, line.color);
        },
        Qt::QueuedConnection);
}

void ProcessingDialog::runFinished(const RunEnd &end)
{
    addLogLines(runEndLines(end));
    // Posted after the end lines, so the link stands below them.
    QMetaObject::invokeMethod(
        this,
        [this, outputFolder = end.outputFolder] {
            m_log.addLink(tr("Output folder: ") + QDir::toNativeSeparators(outputFolder),
                          QUrl::fromLocalFile(outputFolder).toString());
        },
        Qt::QueuedConnection);
}

void ProcessingDialog::imageFinished(const ImageOutcome &report)
{
    addLogLines(imageLogLines(report));
    // The outcome is built on the worker; only the insertion is posted, since outcomes() is read
    // on the UI thread. The key is the source path, so a second report for the same path replaces
    // the first.
    RunOutcome outcome;
    outcome.status = report.status;
    outcome.reason = runReasonText(report.status == ImageOutcome::Status::Error ? plainReason(report.reason)
                                                                                : report.reason);
    QMetaObject::invokeMethod(
        this, [this, source = report.source, outcome] { m_outcomes.insert(source, outcome); },
        Qt::QueuedConnection);
}

OverwriteAnswer ProcessingDialog::askOverwrite(const QString &outputName)
{
    // The one place where the worker waits for the UI thread; updates sent
    // before it are carried out first, as they are queued ahead of it.
    QMutexLocker lock(&m_answerLock);
    // An answer left from an earlier question would end the wait below at once.
    m_answer.reset();
    QMetaObject::invokeMethod(
        this,
        [this, outputName] {
            // Asked without holding the lock, which is taken only to store the answer; the
            // destructor needs the same lock, and the box may stay open for long.
            const OverwriteAnswer answer = askOverwriteOnUiThread(outputName);
            QMutexLocker lock(&m_answerLock);
            m_answer = answer;
            m_answered.wakeAll();
        },
        Qt::QueuedConnection);
    // wait() gives up the lock while it sleeps, which lets the UI thread store the answer. The
    // loop is needed because a wait can also end without a reason.
    while (!m_answer && !m_closing)
        m_answered.wait(&m_answerLock);
    // No answer means the window is going away, and that counts as Cancel.
    return m_answer.value_or(OverwriteAnswer::Cancel);
}

OverwriteAnswer ProcessingDialog::askOverwriteOnUiThread(const QString &outputName)
{
    // The time the question is open does not count as elapsed.
    m_elapsedTimer->stop();
    // Both values go into one arg() call, so a file name that itself contains "%2" is left as it
    // is.
    const QString text = tr("File \"%1\" %2").arg(outputName, m_alreadyExistsText);
    // No is the default: Enter must never replace the user's file.
    const Prompts::Button pressed =
        m_prompts.messageBox(this, tr("Warning"), text, Prompts::Icon::Warning,
                             Prompts::Button::Yes | Prompts::Button::YesToAll | Prompts::Button::No |
                                 Prompts::Button::NoToAll | Prompts::Button::Cancel,
                             Prompts::Button::No);
    m_elapsedTimer->start();
    switch (pressed) {
    case Prompts::Button::Yes:
        return OverwriteAnswer::Yes;
    case Prompts::Button::No:
        return OverwriteAnswer::No;
    case Prompts::Button::YesToAll:
        return OverwriteAnswer::YesToAll;
    case Prompts::Button::NoToAll:
        return OverwriteAnswer::NoToAll;
    // Whatever is not one of the four answers above counts as Cancel, not as leave to overwrite.
    default:
        return OverwriteAnswer::Cancel;
    }
}
