#pragma once

#include "support/Prompts.h"

// The add-images dialog: every file type the engine opens, the recognised
// ones first and preselected.
Prompts::FileDialog imageOpenDialog();
