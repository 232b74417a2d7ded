#pragma once

#include <functional>

class QObject;

// Runs `save` when the desktop session ends (log out, shutdown) and on
// SIGTERM, after which the program quits. `save` must not ask anything:
// nobody is there to answer. Call once, after the application exists;
// `context` owns the connections.
void saveOnSessionEnd(QObject *context, std::function<void()> save);
