/*
 * Works out where a run's images are written, from the job and, where a rename pattern holds
 * tokens, from the sources' headers. planOutput() forms one name and path; planRunOutput() returns
 * that for a single image, while planRunOutputs() does it for the list and then settles clashes.
 * When the job holds a share of a larger list, positions and clashes come from wholeList, so each
 * image's listIndex must be a valid place in it.
 */
#include "engine/run/RunOutputPlan.h"

#include "engine/ImageIO.h"
#include "engine/OutputNaming.h"
#include "engine/TextTokens.h"
#include "engine/Upright.h"

#include <QCoreApplication>
#include <QSet>

SourceHeader readSourceHeader(const RunJob &job, const QString &path)
{
    SourceHeader header;
    header.params = readImageParameters(path);
    // An unreadable file leaves params empty, and the size and tokens then come from a default
    // ImageParams. The upright size goes into this copy, so header.params keeps the stored width
    // and height.
    ImageParams shown = header.params.value_or(ImageParams());
    if (job.autoOrient) {
        const QSize size = uprightSize(QSize(shown.width, shown.height), shown.exifOrientation);
        shown.width = size.width();
        shown.height = size.height();
    }
    header.upright = QSize(shown.width, shown.height);
    header.tokens = textTokensFor(path, shown);
    return header;
}

bool outputNameNeedsHeader(const RunJob &job)
{
    return job.ticked.contains(TaskKind::Rename) && containsTextToken(job.settings.rename.pattern);
}

bool usesCopyRoute(const RunJob &job)
{
    return job.ticked.contains(TaskKind::Rename) && job.checkedTaskCount == 1;
}

namespace {
bool holdsShare(const RunJob &job)
{
    return !job.wholeList.empty();
}

// The output of one image at a position of a list of rowCount images.
// Names are formed before the images load: the header is enough.
RunOutputPlan planOutput(const RunJob &job, const RunImage &image, int position, int rowCount,
                         const SourceHeader *header)
{
    const bool renamed = job.ticked.contains(TaskKind::Rename);
    RunOutputPlan plan;
    plan.relative = job.relativeFolders ? relativeFolderBelow(image.path, image.root)
                                        : relativeFolderFor(image.path, job.preserveFolders);
    if (renamed) {
        // Declared outside the if because header points into it until newBaseName() has used the
        // tokens.
        std::optional<SourceHeader> read;
        if (!header && outputNameNeedsHeader(job))
            header = &read.emplace(readSourceHeader(job, image.fullPath()));
        plan.name = newBaseName(image.name, image.path, job.settings.rename, position, rowCount,
                                header ? header->tokens : TextTokens());
    } else {
        plan.name = image.name;
    }
    if (!usesCopyRoute(job) && job.ticked.contains(TaskKind::Convert))
        plan.name = withConvertExtension(plan.name, job.settings.convert.format);
    // Comes after Convert so that the case also applies to a newly set extension.
    plan.name = withExtensionCase(plan.name, job.settings.rename.extensionCase);
    plan.target = outputPathFor(job.outputFolder, plan.relative, plan.name);
    return plan;
}
}  // namespace

RunOutputPlan planRunOutput(const RunJob &job, int index, const SourceHeader *header)
{
    const RunImage &image = job.images[size_t(index)];
    // A share of a larger list keeps the counters that list would give.
    if (holdsShare(job))
        return planOutput(job, image, image.listIndex, int(job.wholeList.size()), header);
    return planOutput(job, image, index, int(job.images.size()), header);
}

std::vector<RunOutputPlan> planRunOutputs(const RunJob &job, const KnownHeader &known)
{
    // Names are told apart over the whole list, so that a share names its
    // images as one run over the whole list does.
    const bool share = holdsShare(job);
    const std::vector<RunImage> &list = share ? job.wholeList : job.images;
    const int count = int(list.size());
    // Maps a place in the list to an index in job.images, which is what known() expects. In a
    // share, images with listIndex 4 and 7 give the entries 0 and 1; the other places stay -1 and
    // get no ready header, so planOutput() reads one if the name needs it.
    std::vector<int> indexInJob(list.size(), -1);
    for (int index = 0; index < int(job.images.size()); ++index)
        indexInJob[size_t(share ? job.images[size_t(index)].listIndex : index)] = index;

    std::vector<RunOutputPlan> plans;
    plans.reserve(list.size());
    // Holds the targets as first planned, before any clash is settled. For a.jpg, a.jpg, a-2.jpg
    // in one folder, the second image finds a-2.jpg in here and moves on to a-3.jpg, which leaves
    // the third its own name.
    QSet<QString> targets;
    for (int position = 0; position < count; ++position) {
        const int index = indexInJob[size_t(position)];
        const SourceHeader *header = known && index >= 0 ? known(index) : nullptr;
        plans.push_back(planOutput(job, list[size_t(position)], position, count, header));
        targets.insert(plans.back().target);
    }
    // A later image that would get an earlier one's name takes the first
    // free "-N" name, one no other image of the run takes either.
    QSet<QString> claimed;
    for (RunOutputPlan &plan : plans) {
        // claimed also holds the names handed out in this loop, which targets lacks. Full paths
        // are compared, so equal names in different sub-folders both stay.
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
    if (!share)
        return plans;
    std::vector<RunOutputPlan> ofShare;
    ofShare.reserve(job.images.size());
    for (const RunImage &image : job.images)
        ofShare.push_back(plans[size_t(image.listIndex)]);
    return ofShare;
}

QString sharedNameNote(const RunOutputPlan &plan)
{
    if (plan.sharedName.isEmpty())
        return {};
    // Both names go into one arg() call, so a "%2" inside the first file name is not replaced.
    return QCoreApplication::translate("RunOutputPlan", "Named %1: an earlier image of this run is named %2")
        .arg(plan.name, plan.sharedName);
}
