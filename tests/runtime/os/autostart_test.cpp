// The autostart desktop entry: its place, its content and the quoting of the program's path.

#include "runtime/os/AutostartEntry.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// A file that cannot be opened gives an empty text, so a missing entry shows up as a failed
// comparison in the caller.
QString readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Two layers of escaping add up here. Inside the quotes of an Exec argument, a double quote,
// backtick, dollar sign or backslash takes a backslash before it; then the string value of the
// entry doubles every backslash. So $ becomes \\$, and a single backslash becomes four. A percent
// sign is doubled because it would otherwise start a field code. The quotes are there even for a
// path that has no blanks.
TEST(AutostartEntry, ExecQuotesThePathByTheDesktopEntryRules) {
    const struct {
        const char* path;
        const char* exec;
    } cases[] = {
        {"/opt/quillaby/quillaby", R"("/opt/quillaby/quillaby")"},
        {"/home/u/My Programs/quillaby", R"("/home/u/My Programs/quillaby")"},
        {"/home/u/say \"hi\"/q", R"("/home/u/say \\"hi\\"/q")"},
        {"/home/u/$HOME/`x`/q", R"("/home/u/\\$HOME/\\`x\\`/q")"},
        {"/home/u/back\\slash/q", R"("/home/u/back\\\\slash/q")"},
        {"/home/u/100%/q", R"("/home/u/100%%/q")"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(os::desktopExecArgument(QString::fromUtf8(c.path)), QString::fromUtf8(c.exec)) << c.path;
}

TEST(AutostartEntry, WrittenIntoTheXdgAutostartFolderForAPathWithBlanks) {
    const QString program = QStringLiteral("/home/user/My Apps/quillaby");
    ASSERT_TRUE(os::writeAutostartEntry(QStringLiteral("quillaby"), QStringLiteral("Quillaby"), program).ok());
    const QString path = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                         QStringLiteral("/autostart/quillaby.desktop");
    EXPECT_EQ(os::autostartFilePath(QStringLiteral("quillaby")), path);
    // The whole file is compared, so a changed order or a new key fails too. TryExec takes the
    // bare path because it names a file, whereas Exec is a command line in which the blank would
    // split the path.
    EXPECT_EQ(readAll(path), QStringLiteral("[Desktop Entry]\n"
                                            "Type=Application\n"
                                            "Name=Quillaby\n"
                                            "TryExec=/home/user/My Apps/quillaby\n"
                                            "Exec=\"/home/user/My Apps/quillaby\"\n"
                                            "Terminal=false\n"
                                            "X-GNOME-Autostart-enabled=true\n"));
    EXPECT_TRUE(os::autostartEntryExists(QStringLiteral("quillaby")));
}

// The desktop reads the entry; only the user may change what runs at login, whatever the umask.
TEST(AutostartEntry, EntryIsReadableByAllAndWritableByTheUserAloneUnderAnyUmask) {
    // A umask of 0 takes no permission away, so the mode found below is the one the writer sets
    // itself. The umask belongs to the whole process and has to be put back for later tests.
    const mode_t previous = ::umask(0);
    for (int write = 0; write < 2; ++write) {  // new, then replaced
        ASSERT_TRUE(os::writeAutostartEntry(QStringLiteral("quillaby"), QStringLiteral("Quillaby"), QStringLiteral("/a")).ok());
        // The mask leaves out Qt's User bits (0x0700), which describe the current user rather than
        // the stored mode. What remains must be 0x6044, that is mode 0644.
        EXPECT_EQ(QFile::permissions(os::autostartFilePath(QStringLiteral("quillaby"))) & 0x7077,
                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    }
    ::umask(previous);
}

// A world-writable autostart folder would let anyone put a program into the next login.
TEST(AutostartEntry, MissingFoldersAreMadePrivateUnderAnyUmask) {
    const QByteArray previousConfig = qgetenv("XDG_CONFIG_HOME");
    // Neither this folder nor its parent is expected to exist, so the writer has to make three
    // levels, and each one is checked.
    const QString config = QDir::homePath() + QStringLiteral("/new/config");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config));
    const mode_t previous = ::umask(0);
    // This check must not end the test, because the umask and the environment variable are
    // restored after it.
    EXPECT_TRUE(os::writeAutostartEntry(QStringLiteral("quillaby"), QStringLiteral("Quillaby"), QStringLiteral("/a")).ok());
    ::umask(previous);
    // Restored before the loop, whose ASSERT may leave the test early.
    qputenv("XDG_CONFIG_HOME", previousConfig);
    for (const QString& made : {QDir::homePath() + QStringLiteral("/new"), config, config + QStringLiteral("/autostart")}) {
        struct stat info {};
        ASSERT_EQ(::stat(QFile::encodeName(made).constData(), &info), 0) << qPrintable(made);
        // The mask drops the file type but keeps the set-ID and sticky bits, so those must be
        // clear as well.
        EXPECT_EQ(info.st_mode & 07777, 0700u) << qPrintable(made);
    }
}

TEST(AutostartEntry, RemoveIsHarmlessWhenMissingAndRewriteReplaces) {
    // Removing an entry that may not exist must pass quietly; it also gives the test a known
    // start.
    os::removeAutostartEntry(QStringLiteral("quillaby"));
    EXPECT_FALSE(os::autostartEntryExists(QStringLiteral("quillaby")));
    ASSERT_TRUE(os::writeAutostartEntry(QStringLiteral("quillaby"), QStringLiteral("Quillaby"), QStringLiteral("/a")).ok());
    ASSERT_TRUE(os::writeAutostartEntry(QStringLiteral("quillaby"), QStringLiteral("Quillaby"), QStringLiteral("/b")).ok());
    EXPECT_TRUE(readAll(os::autostartFilePath(QStringLiteral("quillaby"))).contains(QStringLiteral("Exec=\"/b\"")));
    os::removeAutostartEntry(QStringLiteral("quillaby"));
    EXPECT_FALSE(os::autostartEntryExists(QStringLiteral("quillaby")));
}

TEST(AutostartEntry, AFolderThatCannotBeMadeIsReported) {
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    // The open needs an existing config folder with no autostart folder in it: QFile creates no
    // parents and cannot open a folder for writing.
    QFile blocker(config + QStringLiteral("/autostart"));  // a file where the folder should be
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const os::AutostartWriteResult result =
        os::writeAutostartEntry(QStringLiteral("quillaby"), QStringLiteral("Quillaby"), QStringLiteral("/a"));
    // The result names the step that failed, so a caller can tell a folder problem from a later
    // one.
    EXPECT_EQ(result.failure, os::AutostartWriteResult::Failure::OpeningFolder);
    EXPECT_NE(result.code, 0);
}

}  // namespace
