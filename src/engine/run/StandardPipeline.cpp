#include "engine/run/StandardPipeline.h"

#include "engine/Pipeline.h"

ProcessingRun::Pipeline standardPipeline()
{
    return [](WorkingView &view, const RunJob &job, const TaskSelection &ticked, const QString &outputName) {
        const PipelineInput input{job.settings,
                                  [&ticked](const QString &keyword) { return ticked.IsTaskChecked(keyword); },
                                  outputName, job.background};
        runPipeline(view, input);
    };
}
