#include "engine/run/RunOutputPlan.h"

#include "engine/ImageIO.h"
#include "engine/OutputNaming.h"
#include "engine/TextTokens.h"
#include "engine/Upright.h"

namespace {
// The rename settings with the tokens of Name filled in from the source.
// Names are formed before the images load: the header is enough.
RenameSettings renameFor(const RunJob &job, const RunImage &image, const SourceHeader *header)
{
    RenameSettings rename = job.settings.rename;
    if (!outputNameNeedsHeader(job))
        return rename;
    const SourceHeader read = header ? SourceHeader() : readSourceHeader(job, image.fullPath());
    rename.pattern = expandTextTokens(rename.pattern, (header ? *header : read).tokens, true);
    return rename;
}
}  // namespace

SourceHeader readSourceHeader(const RunJob &job, const QString &path)
{
    SourceHeader header;
    header.params = readImageParameters(path);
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

RunOutputPlan planRunOutput(const RunJob &job, int index, const SourceHeader *header)
{
    const RunImage &image = job.images[size_t(index)];
    // A share of a larger list keeps the counters that list would give.
    const int position = image.listIndex >= 0 ? image.listIndex : index;
    const int rowCount = job.listCount > 0 ? job.listCount : int(job.images.size());
    const bool renamed = job.ticked.contains(TaskKind::Rename);

    RunOutputPlan plan;
    plan.relative = relativeFolderFor(image.path, job.preserveFolders);
    plan.name = renamed
                    ? newBaseName(image.name, image.path, renameFor(job, image, header), position, rowCount)
                    : image.name;
    if (!usesCopyRoute(job) && job.ticked.contains(TaskKind::Convert))
        plan.name = withConvertExtension(plan.name, job.settings.convert.format);
    plan.name = withExtensionCase(plan.name, job.settings.rename.extensionCase);
    plan.target = outputPathFor(job.outputFolder, plan.relative, plan.name);
    return plan;
}
