#include "ui/OutputNameExample.h"

#include "engine/run/RunJob.h"
#include "engine/run/RunOutputPlan.h"

OutputNameExample runNamingExample(RunJob job, int index)
{
    if (index < 0 || index >= int(job.images.size()))
        return {};
    if (!job.ticked.contains(TaskKind::Rename)) {
        job.ticked.insert(TaskKind::Rename);
        ++job.checkedTaskCount;
    }
    return [job = std::move(job), index](const RenameSettings &rename) mutable {
        job.settings.rename = rename;
        return planRunOutput(job, index).name;
    };
}

OutputNameOf runNamingOf(RunJob job)
{
    return [job = std::move(job)](const QString &sourcePath) {
        for (size_t i = 0; i < job.images.size(); ++i) {
            if (job.images[i].fullPath() == sourcePath)
                return planRunOutput(job, int(i)).name;
        }
        return QString();
    };
}
