/*
 * Splits a source list among processes that don't talk to each other. A process learns its Shard
 * from parseShard() or shardFromEnvironment(), both of which give only 0 <= index < count.
 * pathRelativeToRoots() reduces a source to a path that machines agree on, and shareOf() hashes
 * that path to a share number to compare with the Shard's index. The split covers each source once
 * only if all processes use the same count, the same roots in the same order and the same hash.
 */
#include "app/Sharding.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

std::optional<Shard> parseShard(const QString &text)
{
    static const QRegularExpression form(QStringLiteral("^(\\d{1,6})/(\\d{1,6})$"));
    // Six digits also keep toInt() from overflowing. A larger kMaxShards needs a wider pattern.
    static_assert(kMaxShards == 999999, "the form takes six digits");
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const Shard shard{m.captured(1).toInt(), m.captured(2).toInt()};
    // The pattern admits no sign, so the index can't be negative. "0/1" passes; "3/3" and "0/0"
    // don't.
    if (shard.count < 1 || shard.index >= shard.count)
        return std::nullopt;
    return shard;
}

QString pathRelativeToRoots(const QString &source, const QStringList &roots)
{
    const QString file = QDir::cleanPath(QFileInfo(source).absoluteFilePath());
    // The list may hold a root's path as given or with its links resolved.
    for (const QString &root : roots) {
        const QFileInfo info(root);
        for (const QString &base : {QDir::cleanPath(info.absoluteFilePath()), info.canonicalFilePath()}) {
            // canonicalFilePath() is empty for a root that doesn't exist.
            if (base.isEmpty())
                continue;
            if (file == base)
                return info.fileName();
            // The slash keeps the root /data/photo from claiming /data/photos/x.jpg; the root "/"
            // already ends in one.
            const QString prefix = base.endsWith(QLatin1Char('/')) ? base : base + QLatin1Char('/');
            if (file.startsWith(prefix))
                return file.mid(prefix.size());
        }
    }
    // Under no root only the name is left, so files of the same name in different folders land in
    // the same share.
    return QFileInfo(file).fileName();
}

// The result depends on the path alone, not on its place in the list. The count must be at least
// 1, as it is the divisor.
int shareOf(const QString &relativePath, int count)
{
    quint64 hash = 14695981039346656037ull;
    for (const char byte : relativePath.toUtf8()) {
        // The cast stops a signed char from extending its sign into the upper bits, which would
        // give non-ASCII paths another share on platforms where char is signed.
        hash ^= quint8(byte);
        hash *= 1099511628211ull;
    }
    return int(hash % quint64(count));
}

// Asks for Slurm, then Kubernetes, then GNU parallel, and takes the first whose index variable
// holds a number. A malformed value sets `bad` and the search goes on, but the result is then
// nothing.
std::optional<Shard> shardFromEnvironment(const std::function<QString(const char *)> &variable,
                                          std::optional<int> count, QString &note)
{
    QStringList used;
    if (count)
        used << QStringLiteral("--shard-count %1").arg(*count);
    bool bad = false;
    // A variable's whole number; a value that is set but not one is an error.
    const auto number = [&](const char *name) -> std::optional<int> {
        const QString text = variable(name).trimmed();
        if (text.isEmpty())
            return std::nullopt;
        // Nine digits fit an int. Unset and blank values both count as absent.
        static const QRegularExpression digits(QStringLiteral("^\\d{1,9}$"));
        if (!digits.match(text).hasMatch()) {
            if (!bad)
                note = QCoreApplication::translate("Sharding", "--shard auto: %1='%2' is not a whole number")
                           .arg(QLatin1String(name), variable(name));
            bad = true;
            return std::nullopt;
        }
        used << QStringLiteral("%1=%2").arg(QLatin1String(name), text);
        return text.toInt();
    };
    const auto fail = [&](const QString &message) -> std::optional<Shard> {
        note = QStringLiteral("--shard auto: ") + message;
        return std::nullopt;
    };

    QString scheduler;
    std::optional<int> index;
    if (const auto id = number("SLURM_ARRAY_TASK_ID")) {
        scheduler = QCoreApplication::translate("Sharding", "Slurm job array");
        // A Slurm array may start anywhere and skip ids, while shares run from 0 without gaps.
        // With min 10, step 5 and max 30, id 20 is share (20 - 10) / 5 = 2 of (30 - 10) / 5 + 1 =
        // 5, and id 22 is refused. The step is at least 1 because it divides.
        const int min = number("SLURM_ARRAY_TASK_MIN").value_or(0);
        const int step = std::max(1, number("SLURM_ARRAY_TASK_STEP").value_or(1));
        if (*id < min || (*id - min) % step != 0)
            return bad ? std::nullopt
                       : fail(QCoreApplication::translate(
                                  "Sharding", "SLURM_ARRAY_TASK_ID=%1 is not min + a multiple of the step "
                                              "(SLURM_ARRAY_TASK_MIN=%2, SLURM_ARRAY_TASK_STEP=%3)")
                                  .arg(*id)
                                  .arg(min)
                                  .arg(step));
        index = (*id - min) / step;
        // A count from --shard-count wins, and Slurm's own count isn't read then. A max below min
        // gives 0, which the range check refuses.
        if (!count) {
            if (const auto n = number("SLURM_ARRAY_TASK_COUNT"))
                count = *n;
            else if (const auto max = number("SLURM_ARRAY_TASK_MAX"))
                count = *max >= min ? (*max - min) / step + 1 : 0;
            else if (!bad)
                return fail(QCoreApplication::translate(
                    "Sharding", "SLURM_ARRAY_TASK_ID is set, but neither SLURM_ARRAY_TASK_COUNT "
                                "nor SLURM_ARRAY_TASK_MAX; give --shard-count N"));
        }
    } else if (const auto completion = number("JOB_COMPLETION_INDEX")) {
        scheduler = QCoreApplication::translate("Sharding", "Kubernetes indexed Job");
        index = *completion;
        if (!count && !bad)
            return fail(QCoreApplication::translate(
                "Sharding", "JOB_COMPLETION_INDEX is set, but not the number of shares; give "
                            "--shard-count N (the Job's completions)"));
    } else if (const auto seq = number("PARALLEL_SEQ")) {
        scheduler = QCoreApplication::translate("Sharding", "GNU parallel");
        if (*seq < 1)
            return fail(QCoreApplication::translate("Sharding", "PARALLEL_SEQ counts from 1, not 0"));
        index = *seq - 1;
        if (!count && !bad)
            return fail(QCoreApplication::translate("Sharding",
                                                    "PARALLEL_SEQ is set, but not the number of shares; give "
                                                    "--shard-count N (the number of jobs)"));
    } else if (!bad) {
        return fail(QCoreApplication::translate(
            "Sharding", "found none of SLURM_ARRAY_TASK_ID (Slurm job array), JOB_COMPLETION_INDEX "
                        "(Kubernetes indexed Job) or PARALLEL_SEQ (GNU parallel); give --shard K/N "
                        "instead"));
    }
    // Has to come before the checks below: after a malformed value, index or count may be empty
    // and must not be dereferenced.
    if (bad)
        return std::nullopt;
    if (*count < 1 || *count > kMaxShards)
        return fail(
            QCoreApplication::translate("Sharding", "the number of shares must be from 1 to %1, not %2")
                .arg(kMaxShards)
                .arg(*count));
    // Happens when --shard-count is smaller than the number of jobs. shareOf() stays below the
    // count, so no source could belong to this share.
    if (*index >= *count)
        return fail(
            QCoreApplication::translate("Sharding", "share %1 is not below the number of shares, %2 (%3)")
                .arg(*index)
                .arg(*count)
                .arg(used.join(QStringLiteral(", "))));
    note = QCoreApplication::translate("Sharding", "--shard auto: share %1/%2 from the %3 (%4)")
               .arg(*index)
               .arg(*count)
               .arg(scheduler, used.join(QStringLiteral(", ")));
    return Shard{*index, *count};
}
