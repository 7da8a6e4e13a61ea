#pragma once
// Another program on a database file, in a process of its own: the sqlite3 shell. Its locks are
// its own, so it sees exactly what this process's locks keep out, and it waits for none of them:
// a statement that finds the file locked fails at once.

#include <QProcess>
#include <QString>
#include <QStringList>

namespace testsupport {

/// How one run of the other program ended.
struct OtherProgramRun {
    bool saved = false;  ///< the shell ended without an error: its writer was told "saved"
    QString said;        ///< its error output (or why it did not run)
    QString printed;     ///< its output

    bool refusedForLock() const { return !saved && said.contains(QLatin1String("locked")); }
};

/// Runs `sql` (one statement or several) in the sqlite3 shell on `path` and waits for it to end.
inline OtherProgramRun runOtherProgram(const QString& path, const QString& sql) {
    QProcess shell;
    shell.start(QStringLiteral("sqlite3"), {QStringLiteral("-batch"), QStringLiteral("-bail"), path, sql});
    OtherProgramRun run;
    if (!shell.waitForFinished(-1)) {
        run.said = QStringLiteral("the sqlite3 shell did not run: ") + shell.errorString();
        return run;
    }
    run.said = QString::fromUtf8(shell.readAllStandardError()).trimmed();
    run.printed = QString::fromUtf8(shell.readAllStandardOutput()).trimmed();
    run.saved = shell.exitStatus() == QProcess::NormalExit && shell.exitCode() == 0;
    return run;
}

}  // namespace testsupport
