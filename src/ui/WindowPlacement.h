#pragma once

#include <QRect>

// A window's outer rectangle made to fit `area` (a screen's available part):
// shrunk to it where larger, then moved inside it, so that a size or place
// stored on another screen or at another scale never hides the menu or the
// status bar.
QRect fitIntoArea(const QRect &frame, const QRect &area);
