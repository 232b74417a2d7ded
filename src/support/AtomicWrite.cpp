#include "support/AtomicWrite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// The umask is process-wide and changing it is not thread-safe: read it once,
// before any thread starts, instead of at every write.
mode_t readUmask()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}
const mode_t kUmask = readUmask();

AtomicWrite::FaultHook &faultHook()
{
    static AtomicWrite::FaultHook hook;
    return hook;
}

const QString kTempMarker = QStringLiteral(".zephrane-");

const QRegularExpression &temporaryPattern()
{
    static const QRegularExpression re(QStringLiteral("^\\..+\\.zephrane-(\\d+)-[A-Za-z0-9]{6}$"));
    return re;
}
}  // namespace

void AtomicWrite::setFaultHook(FaultHook hook)
{
    faultHook() = std::move(hook);
}

QString AtomicWrite::writeErrorText(const QString &targetPath, int err)
{
    return QStringLiteral("Cannot write %1: %2").arg(targetPath, QString::fromLocal8Bit(std::strerror(err)));
}

bool AtomicWrite::isTemporaryName(const QString &fileName)
{
    return temporaryPattern().match(fileName).hasMatch();
}

int AtomicWrite::removeStaleTemporaries(const QString &folder)
{
    int removed = 0;
    const QDir dir(folder);
    const QStringList names =
        dir.entryList({QStringLiteral(".*") + kTempMarker + QStringLiteral("*")}, QDir::Files | QDir::Hidden);
    for (const QString &name : names) {
        const QRegularExpressionMatch m = temporaryPattern().match(name);
        if (!m.hasMatch())
            continue;
        const long pid = m.captured(1).toLong();
        // A live process (this one included) may still be writing it.
        if (pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno == EPERM))
            continue;
        if (QFile::remove(dir.filePath(name)))
            ++removed;
    }
    return removed;
}

AtomicWrite::AtomicWrite(const QString &targetPath) : m_target(targetPath)
{
    const QFileInfo info(targetPath);
    QByteArray pattern =
        QFile::encodeName(info.absolutePath() + QStringLiteral("/.") + info.fileName() + kTempMarker +
                          QString::number(::getpid()) + QStringLiteral("-XXXXXX"));
    m_fd = ::mkstemp(pattern.data());
    if (m_fd < 0)
        throw std::runtime_error(writeErrorText(targetPath, errno).toStdString());
    m_temp = QFile::decodeName(pattern);
    try {
        step(Step::Created);
    } catch (...) {
        // No destructor runs for a constructor that throws.
        ::close(m_fd);
        ::unlink(pattern.constData());
        throw;
    }
}

AtomicWrite::~AtomicWrite()
{
    if (m_fd >= 0)
        ::close(m_fd);
    if (!m_done)
        ::unlink(QFile::encodeName(m_temp).constData());
}

void AtomicWrite::step(Step s) const
{
    if (const FaultHook &hook = faultHook())
        hook(s);
}

void AtomicWrite::write(const QByteArray &bytes)
{
    const char *p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(m_fd, p, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            throw std::runtime_error(writeErrorText(m_target, n < 0 ? errno : ENOSPC).toStdString());
        p += n;
        left -= n;
    }
}

void AtomicWrite::commit()
{
    const QByteArray temp = QFile::encodeName(m_temp);
    const QByteArray target = QFile::encodeName(m_target);
    step(Step::BeforeSync);
    struct stat st {};
    const mode_t mode = ::stat(target.constData(), &st) == 0 ? (st.st_mode & 07777) : (0666 & ~kUmask);
    ::fchmod(m_fd, mode);
    // A library may have written through its own handle; the data is in the
    // page cache either way, and fsync on our descriptor flushes the file.
    if (!syncFileDescriptor(m_fd))
        throw std::runtime_error(writeErrorText(m_target, errno).toStdString());
    ::close(m_fd);
    m_fd = -1;
    step(Step::BeforeRename);
    if (::rename(temp.constData(), target.constData()) != 0)
        throw std::runtime_error(writeErrorText(m_target, errno).toStdString());
    m_done = true;
    step(Step::BeforeFolderSync);
    // The new name is in place; only its survival of a power loss is at stake.
    if (!syncFolderOf(m_target))
        throw std::runtime_error(writeErrorText(m_target, errno).toStdString());
    step(Step::Done);
}

bool syncFileDescriptor(int fd)
{
    while (::fsync(fd) != 0) {
        if (errno != EINTR)
            return false;
    }
    return true;
}

bool syncFolderOf(const QString &path)
{
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool ok = syncFileDescriptor(fd);
    // Some file systems cannot sync a folder; that is no failure of the write.
    if (!ok && (errno == EINVAL || errno == EROFS))
        ok = true;
    const int saved = errno;
    ::close(fd);
    errno = saved;
    return ok;
}
