#pragma once

#include <QString>

// One image of the image list, as read when it was added (read again after
// the program changes the file, as a rotation does).
struct ImageRow {
    QString name;             // file name with extension, no folder
    QString resolution;       // "4000x3000"; empty when the size could not be read
    QString type;             // the desktop's description of the extension
    QString path;             // folder, always ending in '/'
    int sortKey = 0;          // the width, for sorting by resolution (0 when unknown)
    bool unreadable = false;  // no decoder could read its header: a run would fail on it
    // The folder it was found in when a folder was added ('/'-ended; empty
    // for a file added as such): relative preserved folders start below it.
    QString root;

    QString fullPath() const { return path + name; }
};

// Full paths are compared with only the ASCII letters folded.
QString asciiLower(const QString &s);
