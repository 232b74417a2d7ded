#pragma once

#include "collection/ImageListModel.h"

#include <QSet>
#include <QStringList>

#include <functional>

// Reads what a new row shows: name, resolution (from the header only),
// type and folder. A file whose size cannot be read still gets a row, with an
// empty resolution and sort key 0.
ImageRow readImageRow(const QString &fullPath);
// The Type column of a file no decoder can read.
QString unreadableTypeText();

// Takes pending paths into the image list in two phases, as the intake window
// drives them: search (files taken as they are, folders searched recursively),
// then add (recognised, existing, not yet listed files become rows). Progress
// callbacks return false to abort.
class ImageIntake {
public:
    // Whether the list is empty is taken now: while it was, the duplicate test
    // is skipped, which keeps the first filling of a large folder fast.
    explicit ImageIntake(ImageListModel &list) : m_list(list), m_listWasEmpty(list.count() == 0) {}

    // Fills the found list. Returns false when aborted; nothing is then to be added.
    bool search(const QStringList &pendingPaths, const std::function<bool(int found)> &progress = {});
    // Adds the found files; rows added before an abort stay. Returns the number added.
    int add(const std::function<bool(int position, int total)> &progress = {});

    // From now on add() hands each new row to `take` instead of inserting it,
    // so the headers can be read on a worker thread while the list stays on
    // its own. The duplicate test then works on the paths listed now plus
    // those handed over since. Call on the list's thread, before add().
    void sendRowsTo(std::function<void(ImageRow &&row)> take);

    const QStringList &found() const { return m_found; }

private:
    ImageListModel &m_list;
    QStringList m_found;
    QStringList m_foundRoots;  // for each found path, the folder searched ("" for a file given)
    bool m_listWasEmpty;
    std::function<void(ImageRow &&)> m_take;
    QSet<QString> m_listed;  // folded full paths, while rows go to m_take
};
