#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

// Writes a file by way of a temporary file in the target's folder that is
// renamed over the target on commit(), so a failure never leaves a half file
// or destroys the file it was to replace. commit() flushes the temporary file
// to the disk before the rename and the folder after it, so a power loss
// leaves the old file or the new one, never an empty one. Without commit()
// the temporary file is removed.
//
// Temporary files are named ".<target name>.zephrane-<pid>-XXXXXX"; one whose
// process is gone was left by a crash and removeStaleTemporaries() clears it.
class AtomicWrite {
public:
    // The points of a write at which a test can interrupt it.
    enum class Step { Created, BeforeSync, BeforeRename, BeforeFolderSync, Done };
    // Called at each step; it may throw (a failure) or end the process (a crash).
    using FaultHook = std::function<void(Step)>;
    static void setFaultHook(FaultHook hook);

    // Creates the (empty) temporary file; throws std::runtime_error naming
    // the target and the system's reason when the folder cannot take it.
    explicit AtomicWrite(const QString &targetPath);
    ~AtomicWrite();
    AtomicWrite(const AtomicWrite &) = delete;
    AtomicWrite &operator=(const AtomicWrite &) = delete;

    const QString &tempPath() const { return m_temp; }
    const QString &targetPath() const { return m_target; }
    // Writes bytes to the temporary file; errors name the target and the cause.
    void write(const QByteArray &bytes);
    // Gives the temporary file the target's permissions (or the usual ones
    // for a new file), syncs it, renames it over the target and syncs the
    // folder; throws on failure.
    void commit();

    // "Cannot write <target>: <cause in words>": what the user sees of a
    // failed write.
    static QString writeErrorText(const QString &targetPath, int err);
    // True when name is a temporary file of this class.
    static bool isTemporaryName(const QString &fileName);
    // Removes temporary files in folder whose writing process is gone;
    // returns how many.
    static int removeStaleTemporaries(const QString &folder);

private:
    void step(Step s) const;

    QString m_target;
    QString m_temp;
    int m_fd = -1;
    bool m_done = false;
};

// Flushes a written file, or the entry list of the folder that holds path,
// to the disk; false (errno set) on failure.
bool syncFileDescriptor(int fd);
bool syncFolderOf(const QString &path);
