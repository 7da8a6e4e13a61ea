// Running programs with argument vectors: names and arguments with blanks, quotes and a
// leading "-" arrive exactly as given, and failures say why.

#include "runtime/os/Launcher.h"
#include "tests/support/TempDir.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>
#include <gtest/gtest.h>

namespace {

/// A program that writes each of its arguments on a line of `record` and then "done".
QString writeRecorder(const testsupport::TempDir& dir, const QString& name, const QString& record) {
    const QString path = dir.file(name);
    QFile script(path);
    // EXPECT and not ASSERT: a fatal assertion returns without a value, which a function that
    // returns a QString cannot do.
    EXPECT_TRUE(script.open(QIODevice::WriteOnly));
    // The script collects its output in "<record>.part" and renames it at the end, so whoever
    // waits for `record` to exist finds it complete. The quoted "$@" keeps blanks and empty
    // arguments, and printf prints "-x" as text where echo might take an option.
    script.write(QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '%1.part'\n"
                                "echo done >> '%1.part'\nmv '%1.part' '%1'\n")
                     .arg(record)
                     .toUtf8());
    // Closing writes out what is buffered and ends the write access: Linux does not run a file
    // that is still open for writing.
    script.close();
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

QStringList waitForLines(const QString& path) {
    // Polls for up to ten seconds. If the file does not appear, the open below fails and the empty
    // list makes the caller's comparison fail instead of hanging the test.
    QDeadlineTimer deadline(10000);
    while (!QFile::exists(path) && !deadline.hasExpired()) QThread::msleep(20);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    // The text ends with a line end, so the split leaves an empty piece behind it: "a\ndone\n"
    // gives "a", "done", "". An empty argument in the middle keeps its own empty entry.
    lines.removeLast();
    return lines;
}

TEST(DesktopLauncher, RunPassesEveryArgumentUnchanged) {
    testsupport::TempDir dir;
    const QString record = dir.file(QStringLiteral("args.txt"));
    const QStringList names = {QStringLiteral("plain"), QStringLiteral("with blank"),
                               QStringLiteral("say \"hi\""), QStringLiteral("-starts-with-dash")};
    for (const QString& name : names) {
        // A record left by the round before would end the wait at once and be compared in place of
        // this round's.
        QFile::remove(record);
        const QString program = writeRecorder(dir, name, record);
        // Text a shell would expand or split, an argument like an option, and an empty one, which
        // has to arrive as an argument of its own and not vanish.
        const QStringList arguments = {QStringLiteral("a b"), QStringLiteral("\"q\" 'single'"),
                                       QStringLiteral("-x"), QStringLiteral("$HOME;`id`|&"),
                                       QString()};
        const os::LaunchResult result = os::DesktopLauncher().run(program, arguments);
        ASSERT_TRUE(result.ok()) << name.toStdString() << ": " << result.detail.toStdString();
        EXPECT_EQ(waitForLines(record), arguments + QStringList{QStringLiteral("done")})
            << name.toStdString();
    }
}

TEST(DesktopLauncher, RunFailuresAreNamed) {
    testsupport::TempDir dir;
    // Created without an execute bit, so the file exists but cannot be run.
    QFile notExecutable(dir.file(QStringLiteral("data.txt")));
    ASSERT_TRUE(notExecutable.open(QIODevice::WriteOnly));
    notExecutable.close();
    os::DesktopLauncher launcher;
    EXPECT_EQ(launcher.run(dir.file(QStringLiteral("missing")), {}).status, os::LaunchStatus::NotFound);
    EXPECT_EQ(launcher.run(notExecutable.fileName(), {}).status, os::LaunchStatus::AccessDenied);
    // A folder exists too, so it counts as denied and not as missing.
    EXPECT_EQ(launcher.run(dir.path(), {}).status, os::LaunchStatus::AccessDenied);
}

TEST(DesktopLauncher, MissingItemsAreNotFoundWithoutStartingAnything) {
    testsupport::TempDir dir;
    os::DesktopLauncher launcher;
    // The same missing file is asked for as a path and then as a file URL; both ways have to
    // report it as missing.
    EXPECT_EQ(launcher.showInFileManager(dir.file(QStringLiteral("gone.txt"))).status,
              os::LaunchStatus::NotFound);
    EXPECT_EQ(launcher.openUrl(QUrl::fromLocalFile(dir.file(QStringLiteral("gone.txt")))).status,
              os::LaunchStatus::NotFound);
}

}  // namespace
