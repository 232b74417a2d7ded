/*
 * Turns a JPEG on disk by moving its compressed blocks, with the original kept under another name
 * until the new file is complete. The file is moved aside, read back from there, transformed in
 * memory, given a refreshed EXIF block and written under its old path. The step order carries the
 * guarantee: until the new file is written and synced, the renamed original is the only complete
 * copy, so a failure after the move goes through moveBack.
 */
#include "engine/JpegRotation.h"

#include "engine/ImageError.h"
#include "engine/MetadataIO.h"
#include "engine/codecs/JpegCodec.h"
#include "support/AtomicWrite.h"

#include <QFile>

#include <filesystem>
#include <optional>
#include <turbojpeg.h>

namespace {

constexpr int kStartMarkerWindow = 150;
const QByteArray kExifId("Exif\0\0", 6);

std::filesystem::path fsPath(const QString &path)
{
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

std::optional<std::filesystem::file_time_type> modificationTime(const QString &path)
{
    std::error_code ec;
    const auto t = std::filesystem::last_write_time(fsPath(path), ec);
    if (ec)
        return std::nullopt;
    return t;
}

QString asideName(const QString &path)
{
    // For "a.jpg" this tries "a.jpg0", then "a.jpg1", until a name is free.
    for (int n = 0;; ++n) {
        const QString candidate = path + QString::number(n);
        if (!QFile::exists(candidate))
            return candidate;
    }
}

QByteArray transform(const QByteArray &jpeg, RotationDirection direction)
{
    tjhandle handle = tjInitTransform();
    if (!handle)
        throw ImageError(QStringLiteral("JPEG transform unavailable"));
    tjtransform xform{};
    xform.op = direction == RotationDirection::Right ? TJXOP_ROT90 : TJXOP_ROT270;
    xform.options = TJXOPT_TRIM;  // markers are copied unless told otherwise
    unsigned char *out = nullptr;
    unsigned long outSize = 0;
    const int rc = tjTransform(handle, reinterpret_cast<const unsigned char *>(jpeg.constData()),
                               (unsigned long)jpeg.size(), 1, &out, &outSize, &xform, TJFLAG_LIMITSCANS);
    QByteArray result;
    QString error;
    // The bytes and the error text are both copied here, because the buffer and the handle that
    // own them are released just below.
    if (rc == 0 && out)
        result = QByteArray(reinterpret_cast<const char *>(out), qsizetype(outSize));
    else
        error = QString::fromLatin1(tjGetErrorStr2(handle));
    tjFree(out);
    tjDestroy(handle);
    if (result.isEmpty())
        throw ImageError(QStringLiteral("JPEG transform: %1").arg(error));
    return result;
}

// Replaces the payload of the first EXIF APP1 segment.
QByteArray withExif(const QByteArray &jpeg, const QByteArray &exif)
{
    // Starts after the two-byte start marker. Each segment is FF, a marker code and a big-endian
    // length that counts its own two bytes, so the next one begins at pos + 2 + len: length bytes
    // 00 10 mean 16, a step of 18. The walk ends at the start of scan, since entropy-coded data
    // has no such lengths.
    qsizetype pos = 2;
    while (pos + 4 <= jpeg.size() && uchar(jpeg[pos]) == 0xFF) {
        const int marker = uchar(jpeg[pos + 1]);
        if (marker == 0xDA || marker == 0xD9)
            break;
        const int len = uchar(jpeg[pos + 2]) << 8 | uchar(jpeg[pos + 3]);
        if (marker == 0xE1 && jpeg.mid(pos + 4, kExifId.size()) == kExifId) {
            const QByteArray payload = kExifId + exif;
            // The length field has 16 bits and includes itself, which leaves at most 65533 bytes
            // for the payload.
            if (payload.size() + 2 > 0xFFFF)
                return jpeg;
            QByteArray segment("\xFF\xE1", 2);
            segment += char((payload.size() + 2) >> 8);
            segment += char((payload.size() + 2) & 0xFF);
            segment += payload;
            return jpeg.left(pos) + segment + jpeg.mid(pos + 2 + len);
        }
        pos += 2 + len;
    }
    return jpeg;
}

QByteArray updateExif(const QByteArray &rotated)
{
    const ImageParams params = probeJpeg(rotated);
    if (!params.metadata.hasExif())
        return rotated;
    QImage upright;
    try {
        upright = decodeJpeg(rotated, 8).raster.toQImage();
    } catch (const ImageError &) {
        // Orientation is still reset; the old thumbnail is dropped.
    }
    return withExif(rotated, exifAfterRotation(params.metadata.exif, upright));
}

bool writeFile(const QString &path, const QByteArray &data)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    // On the disk before the original, set aside, is removed.
    return f.write(data) == data.size() && f.flush() && syncFileDescriptor(f.handle()) && syncFolderOf(path);
}

}  // namespace

RotationResult rotateJpegInPlace(const QString &path, RotationDirection direction, bool keepTimestamp)
{
    // Must be read before the rename, while path still names the original.
    const auto mtime = modificationTime(path);
    auto restoreTime = [&] {
        if (keepTimestamp && mtime) {
            std::error_code ec;
            std::filesystem::last_write_time(fsPath(path), *mtime, ec);
        }
    };

    const QString aside = asideName(path);
    if (!QFile::rename(path, aside))
        return RotationResult::CannotMoveAside;
    auto moveBack = [&] {
        // QFile::rename does not replace an existing file, so a partly written result has to go
        // first.
        QFile::remove(path);
        QFile::rename(aside, path);
        restoreTime();
    };

    QFile source(aside);
    QByteArray data;
    if (source.open(QIODevice::ReadOnly))
        data = source.readAll();
    source.close();
    // Bytes in front of the start marker are left out of the rotated file: with the marker at
    // offset 128, the transform gets the data from 128 on. A file that could not be read leaves
    // data empty and so ends up here as NotJpeg.
    const qsizetype start = data.left(kStartMarkerWindow).indexOf(QByteArray("\xFF\xD8", 2));
    if (start < 0) {
        moveBack();
        return RotationResult::NotJpeg;
    }
    try {
        const QByteArray rotated = updateExif(transform(data.mid(start), direction));
        if (!writeFile(path, rotated))
            throw ImageError(QStringLiteral("Cannot write %1").arg(path));
    } catch (const std::exception &) {
        moveBack();
        return RotationResult::TransformFailed;
    }
    // The permissions are taken from the set-aside copy, so this has to come before its removal.
    QFile::setPermissions(path, QFile::permissions(aside));
    QFile::remove(aside);
    restoreTime();
    return RotationResult::Rotated;
}
