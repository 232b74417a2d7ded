#pragma once

// Registers the windows' built-in resources (icons). The windows live in a
// static library, whose resources are not registered by themselves; safe to
// call more than once.
void ensureUiResources();
