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
    QFile out(write.tempPath());
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error(QStringLiteral("%1: %2").arg(target, out.errorString()).toStdString());
    char buffer[1 << 16];
    for (;;) {
        const qint64 n = in.read(buffer, sizeof buffer);
        if (n < 0)
            throw std::runtime_error(QStringLiteral("%1: %2").arg(source, in.errorString()).toStdString());
        if (n == 0)
            break;
        if (out.write(buffer, n) != n)
            throw std::runtime_error(QStringLiteral("%1: %2").arg(target, out.errorString()).toStdString());
    }
    if (!out.flush())
        throw std::runtime_error(QStringLiteral("%1: %2").arg(target, out.errorString()).toStdString());
    out.close();
    write.commit();
}
