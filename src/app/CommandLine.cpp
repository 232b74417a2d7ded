/*
 * Picks the program's mode from its arguments: help and version count only in first place, file
 * generation only with exactly one argument after it, and --batch anywhere else. Only desktop mode
 * collects paths here, as batch mode parses the full argument list itself.
 */
#include "app/CommandLine.h"

#include "Version.h"

CommandLine parseCommandLine(const QStringList &arguments)
{
    CommandLine cl;
    const QStringList args = arguments.mid(1);
    if (!args.isEmpty()) {
        if (args.first() == QLatin1String("--help") || args.first() == QLatin1String("-h"))
            cl.mode = CommandLine::Mode::Help;
        else if (args.first() == QLatin1String("--version"))
            cl.mode = CommandLine::Mode::Version;
        else if (args.size() == 2 && args.first() == QLatin1String("--generate-file")) {
            cl.mode = CommandLine::Mode::Generate;
            cl.generatedKind = args[1];
            return cl;
        }
    }
    // Runs after the help check, so --help --batch ends in Batch mode.
    for (const QString &a : args) {
        if (a == QLatin1String("--batch") || a.startsWith(QLatin1String("--batch=")))
            cl.mode = CommandLine::Mode::Batch;
    }
    if (cl.mode == CommandLine::Mode::Desktop) {
        // Paths up to the first empty argument; an empty first one adds nothing.
        for (const QString &a : args) {
            if (a.isEmpty())
                break;
            cl.paths << a;
        }
    }
    return cl;
}

QString versionText()
{
    return QStringLiteral("Zephrane " ZEPHRANE_VERSION);
}
