/*
 * Copies the image rows, the ticked tasks and the run options into one job that no longer depends
 * on the list models' rows.
 */
#include "collection/RunJobFromLists.h"

#include "model/TaskListModel.h"

#include <QCoreApplication>

RunJob makeRunJob(const std::vector<ImageRow> &images, const TaskListModel &tasks,
                  const TaskSettings &settings, const RunOptions &options)
{
    RunJob job;
    job.images.reserve(size_t(images.size()));
    for (const ImageRow &row : images)
        job.images.push_back({row.name, row.path, -1, row.root});
    job.ticked = tasks.tickedKinds();
    for (const TaskRow &row : tasks.taskRows()) {
        if (!row.checked)
            continue;
        // A run ignores a keyword it does not know; the log says so rather
        // than show its (possibly empty) caption as a task.
        if (taskKindFromKeyword(row.keyword))
            job.tickedCaptions << row.caption;
        else
            job.tickedCaptions
                << QCoreApplication::translate("RunJob", "Unknown task \"%1\": ignored").arg(row.keyword);
    }
    // Counts captions, including those for unknown keywords: two known tasks and one unknown give
    // 3, so this can exceed the number of tasks the run knows.
    job.checkedTaskCount = int(job.tickedCaptions.size());
    job.settings = settings;
    job.outputFolder = options.outputFolder;
    job.keepTimestamps = options.keepTimestamps;
    job.preserveFolders = options.preserveFolders;
    // Relative folders only have meaning when folders are preserved, so that option alone yields
    // false here.
    job.relativeFolders = options.preserveFolders && options.relativeFolders;
    job.autoOrient = options.autoOrient;
    job.background = options.background;
    job.memoryLimitBytes = options.memoryLimitBytes;
    return job;
}
