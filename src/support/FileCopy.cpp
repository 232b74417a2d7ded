/*
 * Copies in pieces of 64 KiB through an AtomicWrite, so a read error midway leaves the target as
 * it was.
 */
#include "support/FileCopy.h"

#include "support/AtomicWrite.h"

#include <QFile>

#include <stdexcept>

void copyFileAtomically(const QString &source, const QString &target)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        throw std::runtime_error(QStringLiteral("%1: %2").arg(source, in.errorString()).toStdString());
    AtomicWrite write(target);
    for (;;) {
        const QByteArray chunk = in.read(1 << 16);
        // An empty chunk can mean the end or a failure, so the error is tested first.
        if (in.error() != QFileDevice::NoError)
            throw std::runtime_error(QStringLiteral("%1: %2").arg(source, in.errorString()).toStdString());
        if (chunk.isEmpty())
            break;
        write.write(chunk);
    }
    write.commit();
}
