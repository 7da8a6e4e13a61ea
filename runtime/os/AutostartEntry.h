#pragma once
// The desktop's autostart entry: $XDG_CONFIG_HOME/autostart/<name>.desktop, a desktop entry
// whose Exec line runs the program with no arguments. Its presence means "start at log-in".

#include <QString>

namespace os {

struct AutostartWriteResult {
    enum class Failure { None, OpeningFolder, Writing };
    Failure failure = Failure::None;
    int code = 0;  // the system's error number (errno) of the failure, 0 when unknown
    bool ok() const { return failure == Failure::None; }
};

QString autostartFilePath(const QString& name);

/// One argument of a desktop entry's Exec line: always in double quotes, with the characters
/// that the quoting rules reserve escaped, "%" doubled, and then escaped as a string value.
QString desktopExecArgument(const QString& argument);

/// The whole desktop entry for `program`, named `displayName`.
QString autostartDesktopEntry(const QString& displayName, const QString& program);

/// Writes (or replaces) the entry; the folder (and any folder above it) is created when
/// missing, private to the user.
AutostartWriteResult writeAutostartEntry(const QString& name, const QString& displayName,
                                         const QString& program);
/// Removes the entry; a missing entry is no failure.
void removeAutostartEntry(const QString& name);
bool autostartEntryExists(const QString& name);

}  // namespace os
