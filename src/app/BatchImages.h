#pragma once

#include "app/Sharding.h"
#include "collection/ImageListModel.h"
#include "engine/run/RunJob.h"

#include <optional>
#include <vector>

// The images of a batch run from the sorted, de-duplicated list: all of
// them, or one share, each keeping its place in the whole list.
std::vector<RunImage> batchImages(const std::vector<ImageRow> &rows, const QStringList &roots,
                                  const std::optional<Shard> &shard);
