/*
 * Holds one process-wide atomic flag, seeded from the environment on first use, which threads may
 * read and change.
 */
#include "engine/stream/StreamingSwitch.h"

#include <QtGlobal>

#include <atomic>

namespace {
std::atomic<bool> &enabled()
{
    static std::atomic<bool> on{qEnvironmentVariableIntValue("ZEPHRANE_NO_STREAMING") != 1};
    return on;
}
}  // namespace

bool streamingEnabled()
{
    return enabled().load();
}

void setStreamingEnabled(bool on)
{
    enabled().store(on);
}
