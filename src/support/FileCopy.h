#pragma once

#include <QString>

// Copies a file byte for byte by way of a temporary file beside the target,
// so the target is replaced only by a complete copy (also when source and
// target are the same file). Throws std::runtime_error with the reason.
void copyFileAtomically(const QString &source, const QString &target);
