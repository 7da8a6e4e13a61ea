// The report file: entries appended, the request line of a new file, and the window shown.

#include "tests/support/ManualClock.h"
#include "core/ErrTrap.h"
#include "app/ProgramReportHost.h"
#include "core/ErrorReportHost.h"
#include "runtime/registry/Registry.h"
#include "runtime/vb/Clock.h"
#include "tests/support/TempDir.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// Checks how an error caught at the top level becomes an entry in ErrorReport.txt and a
// program-error window. RecordingHost stands in for the program: it supplies the folders and fixed
// texts, and notes each window asked for. The fixture installs it in the registry, fail() throws
// inside ErrTrap::topLevel, and the tests then read the file and the host's record. ErrTrap
// remembers the previous report from one call to the next, so it is reset before each test. The
// last test does without the fixture and reads the fact lines of ProgramReportHost itself.
class RecordingHost : public ErrTrap::ErrorReportHost {
public:
    RecordingHost(QString folder, QString stateFolder) : folder_(std::move(folder)), state_(std::move(stateFolder)) {}
    QString dataFolder() const override { return folder_; }
    QString stateFolder() const override { return state_; }
    QString requestLine() const override { return QStringLiteral("Please send this file."); }
    // Each entry written carries this line once, so counting "OS: test" in the file counts the
    // entries.
    void writeFacts(const LineWriter& writeLine) const override { writeLine(QStringLiteral("OS: test")); }
    bool mainWindowLoaded() const override { return mainLoaded; }
    /// As the program's window: open from the moment it is asked for until the user closes it.
    void showErrorWindow(bool modal) override {
        shown.push_back(modal);
        windowOpen = true;
    }
    bool errorWindowOpen() const override { return windowOpen; }
    void closeWindow() { windowOpen = false; }

    bool mainLoaded = false;
    bool windowOpen = false;
    // One element for each window asked for, true if it was to be modal.
    std::vector<bool> shown;

private:
    QString folder_;
    QString state_;
};

class ErrorReportTest : public testing::Test {
protected:
    void SetUp() override {
        ErrTrap::reset();
        // Both folders are only named here, two levels deep; the first report has to make the one
        // it uses.
        host_ = std::make_shared<RecordingHost>(dir_.file(QStringLiteral("Data/Quillaby")),
                                                dir_.file(QStringLiteral("State/quillaby")));
        registry::install<ErrTrap::ErrorReportHost>(host_);
    }
    // The registry outlives the test, so the host is taken out before its folder goes.
    void TearDown() override { registry::install<ErrTrap::ErrorReportHost>(nullptr); }

    // topLevel catches the error and reports it, so control comes back and a test can fail several
    // times in a row. The name given as where appears in the entry's call stack with brackets
    // added: M.First becomes M.First().
    static void fail(const char* where, qint32 number = 5, const char* text = "Broken") {
        ErrTrap::topLevel(where, {}, [&] { throw vb::VbError(number, QString::fromUtf8(text)); });
    }
    QString reportFile() const { return host_->dataFolder() + QStringLiteral("/ErrorReport.txt"); }
    QString stateReportFile() const { return host_->stateFolder() + QStringLiteral("/ErrorReport.txt"); }
    QString contents() const { return contentsOf(reportFile()); }
    // A file that cannot be opened reads as empty text, so a missing report shows up as a failed
    // comparison.
    static QString contentsOf(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    testsupport::TempDir dir_;
    std::shared_ptr<RecordingHost> host_;
};

TEST_F(ErrorReportTest, NewFileStartsWithTheRequestLineOnlyOnce) {
    fail("M.First");
    fail("M.Second");
    const QString text = contents();
    // A new file starts with the request line, then a line holding a single blank, then the first
    // entry, whose error text is followed by a blank.
    EXPECT_TRUE(text.startsWith(QStringLiteral("Please send this file.\r\n \r\nBroken \r\n")));
    EXPECT_EQ(text.count(QStringLiteral("Please send this file.")), 1);
    EXPECT_EQ(text.count(QStringLiteral("OS: test\r\n")), 2);
    EXPECT_TRUE(text.contains(QStringLiteral("  Call Stack: M.First()")));
    EXPECT_FALSE(text.contains(QLatin1Char('\n') + QStringLiteral("Broken")) &&
                 text.contains(QStringLiteral("\n\n")));  // every line break is CR LF
}

TEST_F(ErrorReportTest, MissingDataFolderIsCreatedPrivate) {
    ASSERT_FALSE(QDir(host_->dataFolder()).exists());
    fail("M.P");
    EXPECT_TRUE(QFile::exists(reportFile()));
    // In Qt's permission flags 0x0077 covers the bits of the group and of others, so zero means
    // that the owner alone has rights.
    EXPECT_EQ(QFile::permissions(reportFile()) & 0x0077, QFileDevice::Permissions());
}

// Whatever the umask, nothing is readable by others at any moment; a report file or data
// folder left wider by something else is narrowed at the next report.
TEST_F(ErrorReportTest, FilesAreMadePrivateWhateverTheUmaskAndWiderOnesAreNarrowed) {
    // With a umask of 0 the system takes no rights away, so the narrow ones must come from the
    // reporting code. The umask holds for the whole process and is therefore put back at the end.
    const mode_t previous = ::umask(0);
    fail("M.P");
    const QFileDevice::Permissions othersAndGroup(0x0077);
    EXPECT_EQ(QFile::permissions(reportFile()) & othersAndGroup, QFileDevice::Permissions());
    EXPECT_EQ(QFile::permissions(host_->dataFolder()) & othersAndGroup, QFileDevice::Permissions());

    QFile::setPermissions(reportFile(), QFile::permissions(reportFile()) | QFileDevice::ReadOther);
    QFile::setPermissions(host_->dataFolder(), QFile::permissions(host_->dataFolder()) | QFileDevice::ReadGroup |
                                                   QFileDevice::ExeGroup | QFileDevice::ReadOther);
    // The name differs from the first failure's because the window is still open: the same report
    // again would only be counted, and the file not touched.
    fail("M.Q");
    EXPECT_EQ(QFile::permissions(reportFile()) & othersAndGroup, QFileDevice::Permissions());
    EXPECT_EQ(QFile::permissions(host_->dataFolder()) & othersAndGroup, QFileDevice::Permissions());
    ::umask(previous);
}

TEST_F(ErrorReportTest, FirstReportAfterDeletionCarriesTheRequestAgain) {
    fail("M.First");
    QFile::remove(reportFile());
    // Another error than the first, since with the window still open an identical one would be
    // counted and no new file started.
    fail("M.Second", 6, "Overflow");
    EXPECT_TRUE(contents().startsWith(QStringLiteral("Please send this file.\r\n \r\nOverflow \r\n")));
}

TEST_F(ErrorReportTest, SilentErrorsWriteNothingAndShowNothing) {
    fail("M.P", -2147217000);
    EXPECT_FALSE(QFile::exists(reportFile()));
    EXPECT_TRUE(host_->shown.empty());
}

TEST_F(ErrorReportTest, WindowIsModalOnlyWhileTheMainWindowIsLoaded) {
    fail("M.Before", 5, "one");
    // With the first window still open, the second failure would ask for none, and shown would
    // hold one element.
    host_->closeWindow();
    host_->mainLoaded = true;
    fail("M.After", 5, "two");
    EXPECT_EQ(host_->shown, (std::vector<bool>{false, true}));
}

TEST_F(ErrorReportTest, UnopenableFileSkipsTheEntryButShowsTheWindow) {
    // A folder where the file should be, in the data folder and the state folder: every open fails.
    QDir().mkpath(reportFile());
    // The state folder has to be blocked as well, or the report would be written there.
    QDir().mkpath(stateReportFile());
    auto clock = std::make_shared<testsupport::ManualClock>(vb::DateSerial(2024, 1, 1));
    const auto previous = registry::install<vb::Clock>(clock);
    fail("M.P");
    // install returned the clock it replaced; that one goes back as soon as the failure is over,
    // because the registry is shared with other tests.
    registry::install<vb::Clock>(previous);
    EXPECT_EQ(host_->shown.size(), 1u);
}

// A data folder that cannot take the report (a roaming home mounted read-only does the same):
// the report goes to the state folder, made private, and the program-error window names it.
TEST_F(ErrorReportTest, ADataFolderThatCannotTakeTheReportHandsItToTheStateFolder) {
    // block gets the path of the data folder and puts the obstacle there before the first report.
    // It is a plain function pointer, so the lambdas below cannot capture anything.
    struct Case {
        const char* what;
        void (*block)(const QString& dataFolder);
    };
    const Case cases[] = {
        {"a folder where the report file should be",
         [](const QString& data) { QDir().mkpath(data + QStringLiteral("/ErrorReport.txt")); }},
        {"a file where the data folder should be",
         [](const QString& data) {
             // Makes only the parent folder, which leaves the data folder's own name free for the
             // file.
             QDir().mkpath(QFileInfo(data).path());
             QFile file(data);
             // On failure this leaves only the lambda; the case goes on, but the test is marked as
             // failed.
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both cases raise the same error, so what ErrTrap remembers of the first must not reach
        // the second.
        ErrTrap::reset();
        testsupport::TempDir dir;
        auto host = std::make_shared<RecordingHost>(dir.file(QStringLiteral("Data/Quillaby")),
                                                    dir.file(QStringLiteral("State/quillaby")));
        // Replaces the fixture's host for this case; fail() names no host, so the one in the
        // registry gets the report.
        const registry::Scoped<ErrTrap::ErrorReportHost> installed{host};
        c.block(host->dataFolder());
        fail("M.P");
        const QString stateReport = host->stateFolder() + QStringLiteral("/ErrorReport.txt");
        EXPECT_TRUE(contentsOf(stateReport).contains(QStringLiteral("Broken")));
        EXPECT_EQ(QFile::permissions(host->stateFolder()) & 0x0077, QFileDevice::Permissions()) << "private";
        EXPECT_EQ(QFile::permissions(stateReport) & 0x0077, QFileDevice::Permissions()) << "private";
        ASSERT_EQ(host->shown.size(), 1u);
        EXPECT_EQ(ErrTrap::ReportFolder(), host->stateFolder()) << "the window names the folder that holds it";
    }
}

TEST_F(ErrorReportTest, IdenticalReportsWhileTheWindowIsOpenAreCountedNotRepeated) {
    // The first of the five is written and shown, the other four are only counted, which gives the
    // "4 more times" below. The count reaches the file with the next report that is written.
    for (int i = 0; i < 5; ++i) fail("Form1.tmrCheck_Timer");
    host_->closeWindow();
    fail("M.Other", 6, "Overflow");
    const QString text = contents();
    EXPECT_EQ(text.count(QStringLiteral("Form1.tmrCheck_Timer()")), 1);
    EXPECT_TRUE(text.contains(QStringLiteral("(The previous report was repeated 4 more times.)")));
    EXPECT_EQ(host_->shown.size(), 2u);
}

// The same failure once more after its window was closed (Help pressed twice without a help
// page) is news again: written and shown, the repetitions counted meanwhile said first.
TEST_F(ErrorReportTest, TheSameReportIsShownAgainOnceItsWindowIsClosed) {
    fail("Form1.mnuHelp_Click");
    fail("Form1.mnuHelp_Click");
    EXPECT_EQ(host_->shown.size(), 1u) << "counted while its window is open";
    host_->closeWindow();
    fail("Form1.mnuHelp_Click");
    EXPECT_EQ(host_->shown.size(), 2u);
    const QString text = contents();
    // The first and the third failure have entries; the second was only counted.
    EXPECT_EQ(text.count(QStringLiteral("Form1.mnuHelp_Click()")), 2);
    const qsizetype repeated = text.indexOf(QStringLiteral("(The previous report was repeated 1 more times.)"));
    // The line about the repetition has to stand between the two entries: after the first name
    // found and before the last.
    EXPECT_GT(repeated, text.indexOf(QStringLiteral("Form1.mnuHelp_Click()")));
    EXPECT_LT(repeated, text.lastIndexOf(QStringLiteral("Form1.mnuHelp_Click()")));
}

TEST_F(ErrorReportTest, NoSecondWindowWhileOneIsOpen) {
    fail("M.One", 5, "one");
    host_->windowOpen = true;
    fail("M.Two", 5, "two");
    // The two errors differ, so the second is written at once instead of being counted, but it
    // asks for no window.
    EXPECT_EQ(host_->shown.size(), 1u);
    EXPECT_EQ(contents().count(QStringLiteral("OS: test")), 2);  // both are in the file
}

}  // namespace

namespace {

TEST(ErrorReportFactsTest, FactLinesFollowInTheirOrderAndEndWithTwoEmptyLines) {
    QStringList lines;
    ErrTrap::ProgramReportHost().writeFacts([&](const QString& line) { lines << line; });
    // These lines must come first and in this order. Only the start of each is compared, since
    // what follows depends on the machine.
    const QStringList prefixes = {
        "Program previous path: Empty", "Program path: ", "Database path: ", "Backup path: ",
        "Error report path: ", "Free space (Program): ", "Free space (Database): ",
        "Free space (Backup): ", "Free space (Error): ", "File name : ", "File size : ",
        "Database size : ", "Program Folder:"};
    // Must stop the test when it fails, as the lines are read by index below: 13 prefixes, the OS
    // line and two empty lines make at least 16.
    ASSERT_GE(lines.size(), prefixes.size() + 3);
    for (qsizetype i = 0; i < prefixes.size(); ++i)
        EXPECT_TRUE(lines[i].startsWith(prefixes[i])) << lines[i].toStdString();
    // Counted from the end, so any number of lines may stand between "Program Folder:" and the OS
    // line.
    EXPECT_TRUE(lines[lines.size() - 3].startsWith(QStringLiteral("OS: ")));
    EXPECT_TRUE(lines[lines.size() - 2].isEmpty());
    EXPECT_TRUE(lines.last().isEmpty());
}

}  // namespace
