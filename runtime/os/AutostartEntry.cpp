/*
 * Builds the text of a desktop entry that starts the program at log-in, and writes, finds and
 * removes its file. All three file operations get their path from autostartFilePath, so the same
 * name reaches the same entry. Text passes through up to two layers of escaping before it enters
 * the file, and the file is replaced as a whole or not at all.
 */
#include "runtime/os/AutostartEntry.h"

#include "runtime/vb/PrivateFolders.h"

#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>
#include <cerrno>

namespace os {
namespace {

QString autostartFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/autostart");
}

/// The escapes of a desktop entry's string values.
QString escapedStringValue(const QString& text) {
    // A raw line break would end the value and make the rest a line of its own in the entry.
    QString result;
    for (QChar c : text) {
        switch (c.unicode()) {
        case '\\': result += QStringLiteral("\\\\"); break;
        case '\n': result += QStringLiteral("\\n"); break;
        case '\t': result += QStringLiteral("\\t"); break;
        case '\r': result += QStringLiteral("\\r"); break;
        default: result += c;
        }
    }
    return result;
}

}  // namespace

QString autostartFilePath(const QString& name) {
    // The name enters the path as given, so it must be a plain file name without slashes.
    return autostartFolder() + QLatin1Char('/') + name + QStringLiteral(".desktop");
}

QString desktopExecArgument(const QString& argument) {
    QString quoted = QStringLiteral("\"");
    for (QChar c : argument) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') ||
            c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        if (c == QLatin1Char('%')) quoted += QLatin1Char('%');  // not a field code
        quoted += c;
    }
    quoted += QLatin1Char('"');
    // The second layer, over the quoting: a$b is first quoted as "a\$b" and then stored as
    // "a\\$b", and a single backslash ends up as four.
    return escapedStringValue(quoted);
}

QString autostartDesktopEntry(const QString& displayName, const QString& program) {
    // One arg call with all three texts fills the places in a single pass; chained calls would
    // also replace a "%2" that occurs in the name. TryExec takes a bare path, so it gets neither
    // quotes nor doubled percent signs.
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=%1\n"
                          "TryExec=%2\n"
                          "Exec=%3\n"
                          "Terminal=false\n"
                          "X-GNOME-Autostart-enabled=true\n")
        .arg(escapedStringValue(displayName), escapedStringValue(program),
             desktopExecArgument(program));
}

AutostartWriteResult writeAutostartEntry(const QString& name, const QString& displayName,
                                         const QString& program) {
    if (const int error = vb::makePrivateFolders(autostartFolder()))
        return {AutostartWriteResult::Failure::OpeningFolder, error};
    // Writes to a temporary file that commit renames into place, so a failure before that leaves
    // an existing entry untouched.
    QSaveFile file(autostartFilePath(name));
    // Cleared so that a number left by an earlier call is not reported as this failure's cause.
    errno = 0;
    if (!file.open(QIODevice::WriteOnly))
        return {AutostartWriteResult::Failure::OpeningFolder, errno};
    // The result needs no check here: QSaveFile remembers a failed write, and commit then returns
    // false.
    file.write(autostartDesktopEntry(displayName, program).toUtf8());
    // Readable by the desktop, writable by the user alone, whatever the umask: a
    // world-writable entry would let anyone choose what runs at the next login.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                        QFileDevice::ReadOther);
    errno = 0;
    if (!file.commit()) return {AutostartWriteResult::Failure::Writing, errno};
    return {};
}

void removeAutostartEntry(const QString& name) { QFile::remove(autostartFilePath(name)); }

bool autostartEntryExists(const QString& name) { return QFile::exists(autostartFilePath(name)); }

}  // namespace os
