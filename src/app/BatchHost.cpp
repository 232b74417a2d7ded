/*
 * Turns run callbacks into output: log text or JSON on stdout, a self-overwriting progress line on
 * stderr. Both may share one terminal, so log output first erases the progress line, tracked by
 * m_lineShown. runStarted sets the total and restarts the clock, setProgress and imageFinished
 * update the counts, and finish comes last because it ends the line and reports the totals.
 */
#include "app/BatchHost.h"

#include "app/ProgressLine.h"
#include "model/LogModel.h"
#include "runlog/RunLog.h"

#include <cstdio>

BatchHost::BatchHost(Options options) : m_options(options)
{
    // Started here too, so finish() has a valid clock even without runStarted.
    m_clock.start();
}

void BatchHost::runStarted(int imageCount)
{
    m_total = imageCount;
    m_clock.restart();
    drawProgress(true);
    const LogLine started = runStartedLine();
    addLogLine(started.text, started.color);
}

void BatchHost::setProgress(int position, int, int)
{
    m_done = position;
    // The last image forces a redraw; otherwise the 100 ms limit could leave the count short of
    // the total.
    drawProgress(position == m_total);
}

void BatchHost::addLogLine(const QString &text, LogColor color)
{
    if (m_options.json)
        return;
    // The flag is read before this line replaces it, so in quiet mode only the first black line
    // after a red one passes.
    const bool errorReason = m_afterError && color == LogColor::Black;
    m_afterError = color == LogColor::Red;
    // Errors are red, the summary blue or red; a reason follows its error.
    if (m_options.quiet && color != LogColor::Red && color != LogColor::Blue && !errorReason)
        return;
    clearProgress();
    std::fputs(escapeControlCharacters(text).toLocal8Bit().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
    drawProgress(true);
}

void BatchHost::imageFinished(const ImageOutcome &report)
{
    for (const LogLine &line : imageLogLines(report))
        addLogLine(line.text, line.color);
    m_summary.add(report);
    if (!m_options.json || (m_options.quiet && report.status != ImageOutcome::Status::Error))
        return;
    clearProgress();
    std::fputs(imageJsonLine(report).constData(), stdout);
    std::fflush(stdout);
}

void BatchHost::runFinished(const RunEnd &end)
{
    for (const LogLine &line : runEndLines(end))
        addLogLine(line.text, line.color);
}

void BatchHost::finish()
{
    if (m_lineShown) {
        std::fputc('\n', stderr);
        std::fflush(stderr);
        m_lineShown = false;
    }
    if (m_options.json) {
        m_summary.milliseconds = m_clock.elapsed();
        std::fputs(summaryJsonLine(m_summary, false).constData(), stdout);
        std::fflush(stdout);
    }
}

void BatchHost::drawProgress(bool force)
{
    if (!m_options.progress || m_options.quiet || m_total <= 0)
        return;
    // A few redraws a second are enough for the eye and cheap on a slow terminal.
    const qint64 now = m_clock.elapsed();
    if (!force && m_lastDraw >= 0 && now - m_lastDraw < 100)
        return;
    m_lastDraw = now;
    const QString text = progressLineText(m_done, m_total, m_summary.errors, double(now) / 1000.0);
    // \r returns to column one and ESC[K erases to the line's end, so a shorter text leaves no
    // tail of a longer one.
    std::fprintf(stderr, "\r%s\033[K", text.toLocal8Bit().constData());
    std::fflush(stderr);
    m_lineShown = true;
}

void BatchHost::clearProgress()
{
    if (!m_lineShown)
        return;
    std::fputs("\r\033[K", stderr);
    std::fflush(stderr);
    m_lineShown = false;
    m_lastDraw = -1;  // drawn again at the next chance
}
