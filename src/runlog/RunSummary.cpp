/*
 * Makes the short texts of the run log: the closing summary with its duration, and a readable
 * sentence for a decoder's error message. The summary builds on formatDuration, while plainReason
 * works alone from a fixed table of patterns.
 */
#include "runlog/RunSummary.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <array>

QString formatDuration(int seconds)
{
    // A negative time counts as zero and gives "00:00".
    seconds = qMax(seconds, 0);
    // Minutes are taken modulo 60 because full hours go in front below: 3725 seconds give "02:05"
    // here and "1:02:05" in the end.
    const QString minutesAndSeconds = QStringLiteral("%1:%2")
                                          .arg((seconds / 60) % 60, 2, 10, QLatin1Char('0'))
                                          .arg(seconds % 60, 2, 10, QLatin1Char('0'));
    if (seconds < 3600)
        return minutesAndSeconds;
    return QStringLiteral("%1:%2").arg(seconds / 3600).arg(minutesAndSeconds);
}

QString runSummaryLine(const RunCounts &counts, int elapsedSeconds)
{
    // The singular is a string of its own so that it can be translated separately; 0 takes the
    // plural form, "0 errors".
    const QString errors = counts.errors == 1
                               ? QCoreApplication::translate("RunSummary", "1 error")
                               : QCoreApplication::translate("RunSummary", "%1 errors").arg(counts.errors);
    return QCoreApplication::translate("RunSummary", "Done: %1 written, %2 skipped, %3 in %4")
        .arg(counts.written)
        .arg(counts.skipped)
        .arg(errors, formatDuration(elapsedSeconds));
}

QString plainReason(const QString &message)
{
    struct Known {
        const char *pattern;
        // Kept in English and only marked for translation; the lookup happens at each call, so the
        // static table does not freeze a language.
        const char *sentence;
    };
    // Checked in order: the first pattern that matches names the sentence.
    static const std::array<Known, 3> known{{
        {"truncated|premature end|unexpected end|data (is|are) missing|damaged or missing|"
         "short read|end of (file|stream|data)|not enough data",
         QT_TRANSLATE_NOOP("RunSummary", "The file is cut short or damaged.")},
        {"unsupported|not supported",
         QT_TRANSLATE_NOOP("RunSummary", "This variant of the format is not supported.")},
        {"not an? |unknown image format|no picture data|empty input file",
         QT_TRANSLATE_NOOP("RunSummary", "The file is not an image of a known format.")},
    }};
    // One line: a library's message may hold line breaks of its own.
    const QString line = message.simplified();
    // The patterns match anywhere in the line. "Premature end of JPEG file" becomes "The file is
    // cut short or damaged. (Premature end of JPEG file)". A message that fits several rows gets
    // the sentence of the topmost, so moving rows changes results.
    for (const Known &k : known) {
        const QRegularExpression pattern(QString::fromLatin1(k.pattern),
                                         QRegularExpression::CaseInsensitiveOption);
        if (pattern.match(line).hasMatch())
            return QStringLiteral("%1 (%2)").arg(QCoreApplication::translate("RunSummary", k.sentence), line);
    }
    return line;
}
