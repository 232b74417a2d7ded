#include "ui/OutputNameExample.h"

#include "engine/run/RunJob.h"
#include "engine/run/RunOutputPlan.h"

#include <memory>
#include <vector>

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
    // Names made without the sources' headers are worked out for the whole
    // list once, told apart as the run tells them ("IMG-2.webp"). A name
    // made of header tokens is the image's own: telling it apart would read
    // every header of the list.
    auto named = std::make_shared<std::vector<RunOutputPlan>>();
    return [job = std::move(job), named](const QString &sourcePath) {
        for (size_t i = 0; i < job.images.size(); ++i) {
            if (job.images[i].fullPath() != sourcePath)
                continue;
            if (outputNameNeedsHeader(job))
                return planRunOutput(job, int(i)).name;
            if (named->empty())
                *named = planRunOutputs(job);
            return (*named)[i].name;
        }
        return QString();
    };
}
