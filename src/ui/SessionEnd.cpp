/*
 * Gives one save callback two triggers: Qt's session commit request and SIGTERM. The signal
 * handler only writes a byte to a socket pair; a notifier on the other end then saves and quits
 * from the event loop, where ordinary code may run.
 */
#include "ui/SessionEnd.h"

#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {
int g_signalPipe[2] = {-1, -1};

// Only async-signal-safe work here: the event loop picks the byte up.
void onTerminate(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(g_signalPipe[1], &byte, 1);
}
}  // namespace

void saveOnSessionEnd(QObject *context, std::function<void()> save)
{
    // A direct connection finishes the save before the request returns to Qt.
    QObject::connect(
        qGuiApp, &QGuiApplication::commitDataRequest, context, [save](QSessionManager &) { save(); },
        Qt::DirectConnection);

    // If the pair can't be made, only the session trigger remains.
    if (g_signalPipe[0] < 0 && ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_signalPipe) != 0)
        return;
    auto *notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, context);
    QObject::connect(notifier, &QSocketNotifier::activated, context, [save, notifier] {
        char byte = 0;
        [[maybe_unused]] const ssize_t got = ::read(g_signalPipe[0], &byte, 1);
        notifier->setEnabled(false);
        save();
        QCoreApplication::quit();
    });
    struct sigaction action = {};
    action.sa_handler = onTerminate;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
}
