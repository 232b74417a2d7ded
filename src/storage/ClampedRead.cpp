/*
 * Reads integers from an INI file and checks them against a range, either forcing them into it or
 * only reporting them. Both functions fall back to the default first and check afterwards, so a
 * default outside the range is treated like a stored value.
 */
#include "storage/ClampedRead.h"

#include "support/IniFile.h"

#include <QCoreApplication>

#include <algorithm>

int readClampedInteger(const IniFile &ini, const QString &section, const QString &key, int defaultValue,
                       IntRange range, QStringList *notes)
{
    const std::optional<int> stored = ini.tryReadInteger(section, key);
    const int value = stored.value_or(defaultValue);
    // With a range of 0 to 100, a stored 250 becomes 100 and -5 becomes 0. std::clamp needs
    // range.min to be no greater than range.max.
    const int used = std::clamp(value, range.min, range.max);
    if (used != value && notes) {
        notes->append(QCoreApplication::translate("ClampedRead", "[%1] %2=%3 is outside %4 to %5: %6 is used")
                          .arg(section, key)
                          .arg(value)
                          .arg(range.min)
                          .arg(range.max)
                          .arg(used));
    }
    return used;
}

int readKeptInteger(const IniFile &ini, const QString &section, const QString &key, int defaultValue,
                    IntRange range, const char *meaning, QStringList *notes)
{
    // The value is returned even when it lies outside the range, so the caller must be able to
    // work with any int.
    const int value = ini.tryReadInteger(section, key).value_or(defaultValue);
    if (!range.contains(value) && notes) {
        notes->append(
            QCoreApplication::translate("ClampedRead", "[%1] %2=%3 is outside %4 to %5: used as it is (%6)")
                .arg(section, key)
                .arg(value)
                .arg(range.min)
                .arg(range.max)
                .arg(QCoreApplication::translate("TaskParameters", meaning)));
    }
    return value;
}
