#include "support/AtomicWrite.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace {
std::runtime_error systemError(const QString &what, int err)
{
    return std::runtime_error(
        QStringLiteral("%1: %2").arg(what, QString::fromLocal8Bit(std::strerror(err))).toStdString());
}
}  // namespace

AtomicWrite::AtomicWrite(const QString &targetPath) : m_target(targetPath)
{
    const QFileInfo info(targetPath);
    QByteArray pattern = QFile::encodeName(info.absolutePath() + QStringLiteral("/.") + info.fileName() +
                                           QStringLiteral(".XXXXXX"));
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0)
        throw systemError(targetPath, errno);
    ::close(fd);
    m_temp = QFile::decodeName(pattern);
}

AtomicWrite::~AtomicWrite()
{
    if (!m_done)
        ::unlink(QFile::encodeName(m_temp).constData());
}

void AtomicWrite::commit()
{
    const QByteArray temp = QFile::encodeName(m_temp);
    const QByteArray target = QFile::encodeName(m_target);
    struct stat st {};
    mode_t mode;
    if (::stat(target.constData(), &st) == 0) {
        mode = st.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    ::chmod(temp.constData(), mode);
    if (::rename(temp.constData(), target.constData()) != 0)
        throw systemError(m_target, errno);
    m_done = true;
}
