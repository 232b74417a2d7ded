/*
 * Keeps an image only when its root-relative path falls in the chosen share, and stores its index
 * in the full list rather than in the share.
 */
#include "app/BatchImages.h"

std::vector<RunImage> batchImages(const std::vector<ImageRow> &rows, const QStringList &roots,
                                  const std::optional<Shard> &shard)
{
    std::vector<RunImage> images;
    for (int i = 0; i < int(rows.size()); ++i) {
        const ImageRow &row = rows[i];
        if (shard && shareOf(pathRelativeToRoots(row.path + row.name, roots), shard->count) != shard->index)
            continue;
        images.push_back({row.name, row.path, i, row.root});
    }
    return images;
}
