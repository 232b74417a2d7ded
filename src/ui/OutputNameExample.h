#pragma once

#include "model/TaskSettings.h"

#include <QString>

#include <functional>

struct RunJob;

// The output file name a run would give the image in hand under the given
// rename settings, for the dialogs that show it live; empty when there is no
// image. The dialogs read names only through it, so the source of the name
// can change without them.
using OutputNameExample = std::function<QString(const RenameSettings &rename)>;

// The run's own naming for the image at `index` of `job`, as though the
// rename task were ticked; nothing for an index outside the job.
OutputNameExample runNamingExample(RunJob job, int index);

// The output file name of a source of the job as the job stands, told
// apart from the names of earlier images as the run tells them (unless the
// name is made of header tokens); empty for a path the job does not hold.
// The preview shows it.
using OutputNameOf = std::function<QString(const QString &sourcePath)>;
OutputNameOf runNamingOf(RunJob job);
