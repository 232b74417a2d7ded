#include "engine/run/RunOutputPlan.h"

#include "engine/ImageIO.h"
#include "engine/OutputNaming.h"
#include "engine/TextTokens.h"
#include "engine/Upright.h"

#include <QSet>

bool usesCopyRoute(const RunJob &job)
{
    return job.ticked.contains(TaskKind::Rename) && job.checkedTaskCount == 1;
}

namespace {
// The values a rename name's tokens take for a source; names are formed
// before the images load, so the header is enough.
TextTokens renameTokensFor(const RunJob &job, const RunImage &image)
{
    if (!containsTextToken(job.settings.rename.pattern))
        return {};
    ImageParams params = readImageParameters(image.fullPath()).value_or(ImageParams());
    if (job.autoOrient) {
        const QSize size = uprightSize(QSize(params.width, params.height), params.exifOrientation);
        params.width = size.width();
        params.height = size.height();
    }
    return textTokensFor(image.fullPath(), params);
}

// The output of one image at a position of a list of rowCount images.
RunOutputPlan planOutput(const RunJob &job, const RunImage &image, int position, int rowCount)
{
    const bool renamed = job.ticked.contains(TaskKind::Rename);
    RunOutputPlan plan;
    plan.relative = relativeFolderFor(image.path, job.preserveFolders);
    plan.name = renamed ? newBaseName(image.name, image.path, job.settings.rename, position, rowCount,
                                      renameTokensFor(job, image))
                        : image.name;
    if (!usesCopyRoute(job) && job.ticked.contains(TaskKind::Convert))
        plan.name = withConvertExtension(plan.name, job.settings.convert.format);
    plan.name = withExtensionCase(plan.name, job.settings.rename.extensionCase);
    plan.target = outputPathFor(job.outputFolder, plan.relative, plan.name);
    return plan;
}

bool holdsShare(const RunJob &job)
{
    return !job.wholeList.empty();
}
}  // namespace

RunOutputPlan planRunOutput(const RunJob &job, int index)
{
    const RunImage &image = job.images[size_t(index)];
    // A share of a larger list keeps the counters that list would give.
    if (holdsShare(job))
        return planOutput(job, image, image.listIndex, int(job.wholeList.size()));
    return planOutput(job, image, index, int(job.images.size()));
}

std::vector<RunOutputPlan> planRunOutputs(const RunJob &job)
{
    // Names are told apart over the whole list, so that a share names its
    // images as one run over the whole list does.
    const std::vector<RunImage> &list = holdsShare(job) ? job.wholeList : job.images;
    const int count = int(list.size());
    std::vector<RunOutputPlan> plans;
    plans.reserve(list.size());
    QSet<QString> targets;
    for (int index = 0; index < count; ++index) {
        plans.push_back(planOutput(job, list[size_t(index)], index, count));
        targets.insert(plans.back().target);
    }
    // A later image that would get an earlier one's name takes the first
    // free "-N" name, one no other image of the run takes either.
    QSet<QString> claimed;
    for (RunOutputPlan &plan : plans) {
        if (claimed.contains(plan.target)) {
            plan.sharedName = plan.name;
            plan.name = distinctName(plan.name, [&](const QString &name) {
                const QString target = outputPathFor(job.outputFolder, plan.relative, name);
                return targets.contains(target) || claimed.contains(target);
            });
            plan.target = outputPathFor(job.outputFolder, plan.relative, plan.name);
        }
        claimed.insert(plan.target);
    }
    if (!holdsShare(job))
        return plans;
    std::vector<RunOutputPlan> share;
    share.reserve(job.images.size());
    for (const RunImage &image : job.images)
        share.push_back(plans[size_t(image.listIndex)]);
    return share;
}

QString sharedNameNote(const RunOutputPlan &plan)
{
    if (plan.sharedName.isEmpty())
        return {};
    return QStringLiteral("Named %1: an earlier image of this run is named %2")
        .arg(plan.name, plan.sharedName);
}
