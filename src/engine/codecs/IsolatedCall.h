#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

// Runs work in a forked child process and returns the bytes it produced.
// For libraries that abort() on hostile input (Debian builds GDCM with
// assertions on): a crash or abort of the child becomes an ImageError here,
// the program goes on. An ImageError thrown by work is passed back as is.
// With a timeout (seconds, 0 for none) a child still busy after it is killed
// and the file reported as damaged.
QByteArray runIsolated(const std::function<QByteArray()> &work, const QString &what, int timeoutSeconds = 0);
