#pragma once

#include <QString>

// Writes a file by way of a temporary file in the target's folder that is
// renamed over the target on commit(), so a failure never leaves a half file
// or destroys the file it was to replace. Without commit() the temporary file
// is removed.
class AtomicWrite {
public:
    // Creates the (empty) temporary file; throws std::runtime_error with the
    // system's reason when the folder cannot take it.
    explicit AtomicWrite(const QString &targetPath);
    ~AtomicWrite();
    AtomicWrite(const AtomicWrite &) = delete;
    AtomicWrite &operator=(const AtomicWrite &) = delete;

    const QString &tempPath() const { return m_temp; }
    const QString &targetPath() const { return m_target; }
    // Gives the temporary file the target's permissions (or the usual ones
    // for a new file) and renames it over the target; throws on failure.
    void commit();

private:
    QString m_target;
    QString m_temp;
    bool m_done = false;
};
