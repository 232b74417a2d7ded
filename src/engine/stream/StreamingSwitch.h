#pragma once

// Whether a run may take images from file to file row by row. On unless
// ZEPHRANE_NO_STREAMING=1 is set; tests turn it off to compare both ways.
bool streamingEnabled();
void setStreamingEnabled(bool on);
