// The settings store: text round trips, defaults, case-blind names, privacy of the file and
// the language's errors.

#include "runtime/vb/Settings.h"
#include "runtime/vb/VbError.h"
#include "tests/support/SecondFileSystem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <vector>

namespace {

// The tests share this name, and several need that no file for it exists when they start, such as
// the one that reads before any save.
const QString kApp = QStringLiteral("Quillaby");

// On Linux this follows XDG_CONFIG_HOME at the time of the call, so a test that changes the
// variable changes the result.
QString configHome() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

// Turns a raised VbError into its number so that tests can compare it. 0 means the call came back
// normally; an exception of another type is not caught and fails the test.
int errorNumberOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const vb::VbError& e) {
        return e.number();
    }
    return 0;
}

TEST(SettingsStore, LivesInTheConfigFolderAsAnIniFileWithAGroupPerSection) {
    vb::SaveSetting(kApp, QStringLiteral("Preferences"), QStringLiteral("EnableSound"),
                    QStringLiteral("1"));
    // The application name is used twice, once for the folder and once for the file in it.
    const QString path = configHome() + QStringLiteral("/Quillaby/Quillaby.conf");
    EXPECT_EQ(vb::settingsFilePath(kApp), path);
    // The raw text is read instead of asking GetSetting, because a round trip through the store
    // would pass with any file format.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("[Preferences]"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("EnableSound=1"))) << text.toStdString();
}

TEST(SettingsStore, FileAndFolderArePrivate) {
    vb::SaveSetting(kApp, QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("v"));
    // The second save rewrites a file that already exists, so the permissions must hold after a
    // rewrite as well as after the first creation.
    vb::SaveSetting(kApp, QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("w"));
    const QFileInfo file(vb::settingsFilePath(kApp));
    // Qt's permission flags use one hexadecimal digit for each class of user, so 0x0077 covers
    // group and others. An octal 0077 would test other bits.
    EXPECT_EQ(file.permissions() & 0x0077, 0) << "group/other bits on the file";
    EXPECT_EQ(file.permissions() & (QFile::ReadOwner | QFile::WriteOwner),
              QFile::ReadOwner | QFile::WriteOwner);
    const QFileInfo folder(file.absolutePath());
    EXPECT_EQ(folder.permissions() & 0x0077, 0) << "group/other bits on the folder";
}

TEST(SettingsStore, TextValuesComeBackExactly) {
    // Most of these carry characters with a meaning in an INI file or to QSettings: commas make
    // lists, semicolons start comments, backslashes start escapes, a leading @ marks a typed
    // value, and line breaks end an entry. Outer blanks and the empty string are easily lost in
    // parsing.
    const QStringList values = {
        QString(),
        QStringLiteral("0"),
        QStringLiteral("-32768"),
        QStringLiteral("  blanks around  "),
        QStringLiteral("a,b, c"),
        QStringLiteral("semi;colon # hash = equals"),
        QStringLiteral("\"quoted\" and 'single'"),
        QStringLiteral("C:\\back\\slashes\\"),
        QStringLiteral("/home/user/My Documents/reminders.qlby"),
        QStringLiteral("@Variant(looks like a type)"),
        QStringLiteral("line one\nline two\r\n"),
        QStringLiteral("Ünïcødé — 日本語"),
        QStringLiteral("[NotASection]"),
    };
    int n = 0;
    for (const QString& value : values) {
        // Each value gets a key of its own, Key0, Key1 and so on, so a value left by an earlier
        // turn cannot be mistaken for the one just saved.
        const QString key = QStringLiteral("Key%1").arg(n++);
        vb::SaveSetting(kApp, QStringLiteral("RoundTrip"), key, value);
        // The default differs from all the values, so an entry that was lost shows up as "dflt".
        // This matters most for the empty string, which would otherwise look the same as a missing
        // key.
        EXPECT_EQ(vb::GetSetting(kApp, QStringLiteral("RoundTrip"), key, QStringLiteral("dflt")),
                  value)
            << value.toStdString();
    }
}

TEST(SettingsStore, MissingFileSectionOrKeyGivesTheDefault) {
    EXPECT_EQ(vb::GetSetting(kApp, QStringLiteral("Version"), QStringLiteral("Major"),
                             QStringLiteral("0")),
              QStringLiteral("0"));
    EXPECT_FALSE(QFile::exists(vb::settingsFilePath(kApp))) << "reading must not create the file";
    vb::SaveSetting(kApp, QStringLiteral("Version"), QStringLiteral("Minor"), QStringLiteral("3"));
    // Here the file and the section exist and only the key is missing. With no default passed, the
    // result is an empty string.
    EXPECT_EQ(vb::GetSetting(kApp, QStringLiteral("Version"), QStringLiteral("Major")), QString());
    // The key Minor exists, but in another section, and must not be found from here.
    EXPECT_EQ(vb::GetSetting(kApp, QStringLiteral("Other"), QStringLiteral("Minor"),
                             QStringLiteral("d")),
              QStringLiteral("d"));
    // Another application name leads to another file, so nothing saved for the first is seen.
    EXPECT_EQ(vb::GetSetting(QStringLiteral("AnotherApp"), QStringLiteral("Version"),
                             QStringLiteral("Minor"), QStringLiteral("d")),
              QStringLiteral("d"));
}

TEST(SettingsStore, NamesMatchWithoutRegardToCaseAndKeepTheirFirstSpelling) {
    vb::SaveSetting(kApp, QStringLiteral("WhenClose"), QStringLiteral("ShowAgain"),
                    QStringLiteral("1"));
    EXPECT_EQ(vb::GetSetting(kApp, QStringLiteral("whenclose"), QStringLiteral("SHOWAGAIN")),
              QStringLiteral("1"));
    // Saving under another spelling must replace the existing entry instead of adding a second one
    // that differs only in case.
    vb::SaveSetting(kApp, QStringLiteral("WHENCLOSE"), QStringLiteral("showagain"),
                    QStringLiteral("0"));
    EXPECT_EQ(vb::GetSetting(kApp, QStringLiteral("WhenClose"), QStringLiteral("ShowAgain")),
              QStringLiteral("0"));
    QFile file(vb::settingsFilePath(kApp));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    // Counting without regard to case finds the key in either spelling. A count of 2 would mean
    // that the second save had added its own entry.
    EXPECT_EQ(text.count(QStringLiteral("howagain"), Qt::CaseInsensitive), 1) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("[WhenClose]")));
}

TEST(SettingsStore, WritesReachTheFileAtOnce) {
    vb::SaveSetting(kApp, QStringLiteral("Path"), QStringLiteral("AppPath"),
                    QStringLiteral("/opt/q"));
    // Nothing is flushed or closed between the save and this read, so the value must be in the
    // file when SaveSetting returns. QSettings addresses it as section, slash, key.
    QSettings independent(vb::settingsFilePath(kApp), QSettings::IniFormat);
    EXPECT_EQ(independent.value(QStringLiteral("Path/AppPath")).toString(), QStringLiteral("/opt/q"));
}

TEST(SettingsStore, DeleteRemovesAKeyOrAWholeSection) {
    vb::SaveSetting(kApp, QStringLiteral("Form2"), QStringLiteral("Left"), QStringLiteral("10"));
    vb::SaveSetting(kApp, QStringLiteral("Form2"), QStringLiteral("Top"), QStringLiteral("20"));
    vb::SaveSetting(kApp, QStringLiteral("Form3"), QStringLiteral("Top"), QStringLiteral("30"));
    // The names are given in lower case to show that deletion matches them as reading does. Only
    // Left may go; Top in the same section is checked below.
    vb::DeleteSetting(kApp, QStringLiteral("form2"), QStringLiteral("left"));
    EXPECT_EQ(vb::GetSetting(kApp, QStringLiteral("Form2"), QStringLiteral("Left"), QStringLiteral("x")),
              QStringLiteral("x"));
    EXPECT_EQ(vb::GetSetting(kApp, QStringLiteral("Form2"), QStringLiteral("Top")), QStringLiteral("20"));
    // Without a key the whole section goes. Form3 also has a Top, which must survive.
    vb::DeleteSetting(kApp, QStringLiteral("Form2"));
    EXPECT_EQ(vb::GetSetting(kApp, QStringLiteral("Form2"), QStringLiteral("Top"), QStringLiteral("x")),
              QStringLiteral("x"));
    EXPECT_EQ(vb::GetSetting(kApp, QStringLiteral("Form3"), QStringLiteral("Top")), QStringLiteral("30"));
}

TEST(SettingsStore, NestedSectionsUseBackslashes) {
    vb::SaveSetting(kApp, QStringLiteral("Lists\\Main"), QStringLiteral("Width"), QStringLiteral("5"));
    EXPECT_EQ(vb::GetSetting(kApp, QStringLiteral("lists\\MAIN"), QStringLiteral("width")),
              QStringLiteral("5"));
    // A key in a nested section does not belong to the outer one, so Lists alone has no Width.
    EXPECT_EQ(vb::GetSetting(kApp, QStringLiteral("Lists"), QStringLiteral("Width"), QStringLiteral("d")),
              QStringLiteral("d"));
}

TEST(SettingsStore, ErrorsOfTheLanguage) {
    const QString s = QStringLiteral("S"), k = QStringLiteral("K");
    struct Case {
        const char* what;
        std::function<void()> call;
        int error;
    };
    // The order matters. The first five calls must fail without creating a file, because the sixth
    // deletes while there is none. The seventh then creates the file with S and K, and the last
    // relies on it to reach a section that exists but lacks the key.
    const std::vector<Case> cases = {
        {"empty application on read", [&] { vb::GetSetting({}, s, k); }, 5},
        {"empty section on read", [&] { vb::GetSetting(kApp, {}, k); }, 5},
        {"empty key on read", [&] { vb::GetSetting(kApp, s, {}); }, 5},
        {"empty section on write", [&] { vb::SaveSetting(kApp, {}, k, s); }, 5},
        {"empty key on write", [&] { vb::SaveSetting(kApp, s, {}, s); }, 5},
        {"delete without a file", [&] { vb::DeleteSetting(kApp, s, k); }, 5},
        {"delete of a missing section",
         [&] {
             vb::SaveSetting(kApp, s, k, s);
             vb::DeleteSetting(kApp, QStringLiteral("None"), k);
         },
         5},
        {"delete of a missing key", [&] { vb::DeleteSetting(kApp, s, QStringLiteral("None")); }, 5},
    };
    for (const Case& c : cases) EXPECT_EQ(errorNumberOf(c.call), c.error) << c.what;
}

TEST(SettingsStore, AFileThatCannotBeWrittenRaisesError75) {
    // A folder where the file should be cannot be written, even by root.
    QDir().mkpath(vb::settingsFilePath(kApp));
    EXPECT_EQ(errorNumberOf([] {
                  vb::SaveSetting(kApp, QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("w"));
              }),
              75);
    // Reading from the same unusable path raises nothing and gives the default.
    EXPECT_EQ(vb::GetSetting(kApp, QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("d")),
              QStringLiteral("d"));
}

// A disk that fills while the file is rewritten: QSettings put the file cut short in place and
// reported nothing, so every setting after the cut was gone at the next start. The write raises
// 75 and the file stays as it was.
TEST(SettingsStore, AWriteThatRunsOutOfRoomRaisesError75AndKeepsTheFile) {
    // This value alone is longer than the 1,000 bytes allowed later, so a rewrite that includes it
    // cannot fit.
    const QString kept(3000, QLatin1Char('k'));
    vb::SaveSetting(kApp, QStringLiteral("S"), QStringLiteral("Keep"), kept);
    const qint64 before = QFileInfo(vb::settingsFilePath(kApp)).size();
    // Past 1,000 bytes a write fails as on a full disk (the signal that would end the process
    // is ignored, as a write then fails with an error instead).
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit unlimited{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &unlimited), 0);
    // Only the soft limit is lowered. The hard limit stays, since a process without privileges
    // could not raise it again afterwards.
    const rlimit full{1000, unlimited.rlim_max};
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &full), 0);
    // The result is stored and checked only after the limit is restored, so that the limit does
    // not affect files the test program itself writes.
    const int error = errorNumberOf([] { vb::SaveSetting(kApp, QStringLiteral("S"), QStringLiteral("New"), QStringLiteral("n")); });
    setrlimit(RLIMIT_FSIZE, &unlimited);
    EXPECT_EQ(error, 75);
    EXPECT_EQ(QFileInfo(vb::settingsFilePath(kApp)).size(), before) << "the file was cut short";
    QSettings onDisk(vb::settingsFilePath(kApp), QSettings::IniFormat);
    EXPECT_EQ(onDisk.value(QStringLiteral("S/Keep")).toString(), kept);
    // An exact comparison of the list also catches a partly written new file left next to the old
    // one.
    EXPECT_EQ(QDir(QFileInfo(vb::settingsFilePath(kApp)).path()).entryList(QDir::Files), QStringList{kApp + ".conf"})
        << "nothing is left beside the file";
}

// The same on a file system that is full: the store cannot even make its new file, the old one
// stays in place, and nothing is left beside it.
TEST(SettingsStore, AWriteOnAFullFileSystemRaisesError75AndLeavesNothingBesideTheFile) {
    testsupport::SecondFileSystem small(configHome(), 64 * 1024);
    // Without a small mount of its own there is nothing the test could fill, so it is skipped with
    // the reason given.
    if (!small.ownMount()) GTEST_SKIP() << small.how().toStdString();
    const QByteArray home = qgetenv("XDG_CONFIG_HOME");
    // From here on the store resolves its paths on the small file system. The old value is kept to
    // be put back below.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(small.path()));
    vb::SaveSetting(kApp, QStringLiteral("S"), QStringLiteral("Keep"), QStringLiteral("k"));
    // The path is taken while the variable points to the small file system; after it is restored
    // the same call would name another file.
    const QString settingsFile = vb::settingsFilePath(kApp);
    QFile filler(small.path() + QStringLiteral("/filler"));
    ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
    // QFile buffers what it is given, so write alone can succeed on a full disk. The flush after
    // each block makes the lack of room show and ends the loop.
    while (filler.write(QByteArray(4096, 'f')) > 0 && filler.flush()) {
    }
    filler.close();
    // The value is 8000 characters long, more than one filler block of 4096 bytes, so a remainder
    // too small for another block cannot hold it either.
    const int error = errorNumberOf(
        [] { vb::SaveSetting(kApp, QStringLiteral("S"), QStringLiteral("New"), QString(8000, QLatin1Char('n'))); });
    const QStringList beside = QDir(QFileInfo(settingsFile).path()).entryList(QDir::Files);
    // The variable is restored before the checks, which use only the results and the path gathered
    // above.
    qputenv("XDG_CONFIG_HOME", home);
    EXPECT_EQ(error, 75);
    EXPECT_EQ(beside, QStringList{kApp + ".conf"}) << "nothing is left beside the file";
    QSettings onDisk(settingsFile, QSettings::IniFormat);
    EXPECT_EQ(onDisk.value(QStringLiteral("S/Keep")).toString(), QStringLiteral("k"));
}

// A hand-edited file with lines the store cannot read is still written: no error is reported
// for a write that happened.
TEST(SettingsStore, AWriteOverAFileWithUnreadableLinesIsNoFailure) {
    vb::SaveSetting(kApp, QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("before"));
    {
        // The block closes the file at its end, so the added lines are on disk before the next
        // save reads them.
        QFile file(vb::settingsFilePath(kApp));
        ASSERT_TRUE(file.open(QIODevice::Append));
        // The three lines are a section heading without its bracket, a value with an open quote
        // and an entry without a key. They come after the good entry, which stays intact.
        file.write("[Broken\nK2=\"unclosed\n=no key\n");
    }
    EXPECT_EQ(errorNumberOf([] { vb::SaveSetting(kApp, QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("after")); }),
              0);
    // The absence of an error is not enough; the new value must also have replaced "before".
    EXPECT_EQ(vb::GetSetting(kApp, QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("d")), QStringLiteral("after"));
}

}  // namespace
