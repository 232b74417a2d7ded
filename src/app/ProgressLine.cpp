/*
 * Formats the state of a batch run as one translated line, with the time left projected from the
 * average speed since the start.
 */
#include "app/ProgressLine.h"

#include <QCoreApplication>

#include <cmath>

QString durationText(double seconds)
{
    // Rounding comes before the split into fields, so 59.6 s carries over to "1:00". Negative
    // input counts as 0.
    const qint64 s = std::max<qint64>(0, qint64(std::llround(seconds)));
    if (s >= 3600)
        return QStringLiteral("%1:%2:%3")
            .arg(s / 3600)
            .arg(s / 60 % 60, 2, 10, QLatin1Char('0'))
            .arg(s % 60, 2, 10, QLatin1Char('0'));
    return QStringLiteral("%1:%2").arg(s / 60).arg(s % 60, 2, 10, QLatin1Char('0'));
}

QString progressLineText(int done, int total, int errors, double elapsedSeconds)
{
    // With 30 of 100 images done in 12 s the rate is 2.5, and the other 70 need 28 s: "0:28".
    const double rate = elapsedSeconds > 0 ? done / elapsedSeconds : 0.0;
    // No estimate before the first image is done.
    const QString remaining =
        done > 0 && rate > 0 ? durationText((total - done) / rate) : QStringLiteral("-:--");
    return QCoreApplication::translate("ProgressLine",
                                       "%1/%2 images, %3 errors, %4 images/s, %5 elapsed, %6 left")
        .arg(done)
        .arg(total)
        .arg(errors)
        .arg(rate, 0, 'f', 1)
        .arg(durationText(elapsedSeconds), remaining);
}
