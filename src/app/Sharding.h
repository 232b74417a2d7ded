#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// --shard K/N: the K-th (0 to N-1) of N disjoint shares of a source list.
struct Shard {
    int index = 0;
    int count = 1;
};

// "K/N" with 0 <= K < N; nothing for anything else.
std::optional<Shard> parseShard(const QString &text);

// The path of a source relative to the first given root that holds it (a
// root that is the file itself gives its name), so that machines which see
// the roots under different mount points agree on it.
QString pathRelativeToRoots(const QString &source, const QStringList &roots);

// The share a source belongs to: a stable hash (FNV-1a, 64 bits, over the
// UTF-8 relative path) modulo the number of shares.
int shareOf(const QString &relativePath, int count);
