#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// --shard K/N: the K-th (0 to N-1) of N disjoint shares of a source list.
struct Shard {
    int index = 0;
    int count = 1;
};

constexpr int kMaxShards = 999999;

// "K/N" with 0 <= K < N; nothing for anything else.
std::optional<Shard> parseShard(const QString &text);

// The path of a source relative to the first given root that holds it (a
// root that is the file itself gives its name), so that machines which see
// the roots under different mount points agree on it.
QString pathRelativeToRoots(const QString &source, const QStringList &roots);

// The share a source belongs to: a stable hash (FNV-1a, 64 bits, over the
// UTF-8 relative path) modulo the number of shares.
int shareOf(const QString &relativePath, int count);

// --shard auto: the share a scheduler gave this process, from its
// environment: a Slurm job array (SLURM_ARRAY_TASK_ID with _COUNT, or with
// _MIN, _MAX and _STEP), a Kubernetes indexed Job (JOB_COMPLETION_INDEX) or
// GNU parallel (PARALLEL_SEQ, from 1). `count` (--shard-count) gives or
// overrides the number of shares. `note` says which variables were used; on
// failure it is the error, naming what is missing.
std::optional<Shard> shardFromEnvironment(const std::function<QString(const char *name)> &variable,
                                          std::optional<int> count, QString &note);
