// libFuzzer target: the INI dialect as the settings, task and project files
// read it.
#include "FuzzSupport.h"
#include "model/TaskListModel.h"
#include "model/TaskSettings.h"
#include "storage/ProjectFile.h"
#include "storage/SettingsFile.h"
#include "storage/TaskFile.h"
#include "support/FileError.h"
#include "support/IniFile.h"

// Writes the input to one file and puts it through the bare INI reader, then the settings, task
// and project readers. Only the project reader may throw FileError; from the others it would end
// the fuzz run as a crash.
ZEPHRANE_FUZZ_INIT

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = fuzzFile(data, size, "ini");
    const IniFile ini(path);
    for (const QString &section :
         {QStringLiteral("Tasks"), QStringLiteral("Settings"), QStringLiteral("Form")})
        for (const QString &key : ini.keys(section)) {
            // Each key is read both as a number and as text, whatever its value.
            ini.readInteger(section, key, 0);
            ini.readMultiLineString(section, key, {});
        }
    readSettingsFile(path);
    TaskListModel tasks;
    TaskSettings settings;
    importTaskFile(path, tasks, settings);
    try {
        readProjectFile(path);
    } catch (const FileError &) {
    }
    return 0;
}
