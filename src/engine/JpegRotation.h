#pragma once

#include <QString>

enum class RotationDirection {
    Left,   // 90 degrees counter-clockwise
    Right,  // 90 degrees clockwise
};

enum class RotationResult {
    Rotated,          // the file now holds the rotated picture
    NotJpeg,          // no JPEG start marker near the start: file restored unchanged
    TransformFailed,  // the transform or the write failed: file restored unchanged
    CannotMoveAside,  // the file could not be moved aside: nothing touched
};

// Rotates a JPEG file in place without re-encoding it: whole blocks are moved,
// a partial block at the edge that would land on the left or top is dropped,
// every marker is kept, the EXIF orientation is reset to normal and the EXIF
// thumbnail rebuilt. For safety the file is first moved aside (to its path
// with the first free number appended) and the copy removed only on success;
// on failure the copy is moved back. With keepTimestamp the file's
// modification time is set back to what it was, whatever the outcome.
RotationResult rotateJpegInPlace(const QString &path, RotationDirection direction, bool keepTimestamp);
