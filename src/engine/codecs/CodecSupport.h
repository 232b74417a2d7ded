#pragma once

#include <QByteArray>
#include <QString>

// Text of a metadata block that may be UTF-8 or Latin-1.
QString decodeText(const QByteArray &bytes);

// Runs the body of a callback that a C library calls. No C++ exception may
// unwind through the library's frames (it would skip its clean-up, or
// terminate in a noexcept frame): false when the body threw, and the
// callback then reports failure the library's own way (an error return, a
// longjmp from its error function).
template <typename Body> bool succeedsInCallback(Body &&body) noexcept
{
    try {
        body();
        return true;
    } catch (...) {
        return false;
    }
}
