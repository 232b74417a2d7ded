#include "engine/run/RunOutputPlan.h"

#include "engine/ImageIO.h"
#include "engine/OutputNaming.h"
#include "engine/TextTokens.h"
#include "engine/Upright.h"

namespace {
// The rename settings with the tokens of Name filled in from the source.
// Names are formed before the images load: the header is enough.
RenameSettings renameFor(const RunJob &job, const RunImage &image)
{
    RenameSettings rename = job.settings.rename;
    if (!containsTextToken(rename.pattern))
        return rename;
    ImageParams params = readImageParameters(image.fullPath()).value_or(ImageParams());
    if (job.autoOrient) {
        const QSize size = uprightSize(QSize(params.width, params.height), params.exifOrientation);
        params.width = size.width();
        params.height = size.height();
    }
    rename.pattern = expandTextTokens(rename.pattern, textTokensFor(image.fullPath(), params), true);
    return rename;
}
}  // namespace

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
        renamed ? newBaseName(image.name, image.path, renameFor(job, image), position, rowCount) : image.name;
    if (!usesCopyRoute(job) && job.ticked.contains(TaskKind::Convert))
        plan.name = withConvertExtension(plan.name, job.settings.convert.format);
    plan.name = withExtensionCase(plan.name, job.settings.rename.extensionCase);
    plan.target = outputPathFor(job.outputFolder, plan.relative, plan.name);
    return plan;
}
