#pragma once

#include <QString>

#include <functional>

// Asks the task list whether at least one row of a kind (by its keyword, such
// as "resize") is ticked. The run and the preview pass the task list's answer;
// tests pass a set of keywords.
using TaskTicked = std::function<bool(const QString &keyword)>;
