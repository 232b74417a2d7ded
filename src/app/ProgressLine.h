#pragma once

#include <QString>

// The progress line of a batch run on a terminal: images done of total,
// errors, images per second, elapsed and remaining time.
QString progressLineText(int done, int total, int errors, double elapsedSeconds);

// "m:ss", or "h:mm:ss" from an hour on.
QString durationText(double seconds);
