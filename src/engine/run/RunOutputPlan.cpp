#include "engine/run/RunOutputPlan.h"

#include "engine/OutputNaming.h"

bool usesCopyRoute(const RunJob &job)
{
    return job.ticked.contains(TaskKind::Rename) && job.checkedTaskCount == 1;
}

RunOutputPlan planRunOutput(const RunJob &job, int index)
{
    const RunImage &image = job.images[size_t(index)];
    // A share of a larger list keeps the counters that list would give.
    const int position = image.listIndex >= 0 ? image.listIndex : index;
    const int rowCount = job.listCount > 0 ? job.listCount : int(job.images.size());
    const bool renamed = job.ticked.contains(TaskKind::Rename);

    RunOutputPlan plan;
    plan.relative = relativeFolderFor(image.path, job.preserveFolders);
    plan.name =
        renamed ? newBaseName(image.name, image.path, job.settings.rename, position, rowCount) : image.name;
    if (!usesCopyRoute(job) && job.ticked.contains(TaskKind::Convert))
        plan.name = withConvertExtension(plan.name, job.settings.convert.Format);
    plan.name = withExtensionCase(plan.name, job.settings.rename.Extension);
    plan.target = outputPathFor(job.outputFolder, plan.relative, plan.name);
    return plan;
}
