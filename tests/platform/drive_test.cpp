/*
 * Checks paths, mount points and folder listings against the real file system, mostly inside
 * temporary folders that each test fills itself. A path check answers with the text to show the
 * user, and an empty answer means the path may be used. The listing tests create a known set of
 * entries, split the report text into lines and count or compare them. Results that depend on the
 * machine, such as the drive names, are only tested for properties that hold on any supported
 * host.
 */
#include "platform/mDrive.h"
#include "tests/support/TempDir.h"
#include "texts/InterfaceTexts.h"
#include "texts/mLanguageEng.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

// Gives each test a folder holding one subfolder, Backup, and one file, sound.mp3. A failed
// assertion in SetUp keeps the test body from running, so no case is judged against a folder that
// was only half prepared.
class DriveChecks : public testing::Test {
protected:
    void SetUp() override {
        mLanguageEng::lngEng();
        ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("Backup")));
        QFile file(dir_.file(QStringLiteral("sound.mp3")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    testsupport::TempDir dir_;
};

TEST_F(DriveChecks, AnswersWithTheTextToShow) {
    struct Case {
        const char* name;
        QString path;
        bool isFile;
        bool mustExist;
        // A reference, so the row names the text variable itself. The variables, and the local
        // empty string below, have to outlive the table.
        const QString& expected;
    };
    const QString none;
    // The drive is checked before existence. The network path must exist and does not, yet the
    // answer is the missing drive and not the missing file. A relative path is refused even where
    // nothing has to exist.
    const Case cases[] = {
        {"existingFile", dir_.file(QStringLiteral("sound.mp3")), true, true, none},
        {"existingFolder", dir_.file(QStringLiteral("Backup")), false, true, none},
        {"folderWithSlash", dir_.file(QStringLiteral("Backup/")), false, true, none},
        {"root", QStringLiteral("/"), false, true, none},
        {"missingFile", dir_.file(QStringLiteral("gone.mp3")), true, true, lggMessNoFile},
        {"missingFolder", dir_.file(QStringLiteral("Gone")), false, true, lggMessNoFolder},
        {"fileAsFolder", dir_.file(QStringLiteral("sound.mp3/x")), false, true, lggMessNoFolder},
        // Drive and disk only: a path still to be made may be used.
        {"missingNotRequired", dir_.file(QStringLiteral("New/Deeper")), false, false, none},
        {"missingFileNotRequired", dir_.file(QStringLiteral("gone.mp3")), true, false, none},
        // Not an absolute path of this system: no drive holds it.
        {"relative", QStringLiteral("Backup/x"), false, false, lggMessNoDrive},
        {"driveLetter", QStringLiteral("C:\\Data\\x.txt"), true, true, lggMessNoDrive},
        {"networkPath", QStringLiteral("\\\\server\\share\\x.txt"), true, true, lggMessNoDrive},
        {"empty", QString(), true, true, lggMessNoDrive},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(mDrive::FileManager(c.path, c.isFile, c.mustExist), c.expected) << c.name;
    }
}

// The table above compares with the text variables and would pass whatever they hold, so the
// English wording itself is pinned here.
TEST_F(DriveChecks, FailureTextsAreTheInterfaceTexts) {
    EXPECT_EQ(lggMessNoDrive, QStringLiteral("The drive is not present."));
    EXPECT_EQ(mDrive::FileManager(dir_.file(QStringLiteral("gone.mp3")), true, true),
              QStringLiteral("The specified file was not found."));
    EXPECT_EQ(mDrive::FileManager(dir_.file(QStringLiteral("Gone")), false, true),
              QStringLiteral("The specified folder was not found."));
}

TEST(DriveNames, TheRootIsAlwaysADrive) {
    // Not const, because removeDuplicates works on the list itself. It returns how many entries it
    // took out, so 0 means each name appeared once.
    QStringList drives = mDrive::GetDriveNames();
    EXPECT_TRUE(drives.contains(QStringLiteral("/")));
    EXPECT_EQ(drives.removeDuplicates(), 0);
}

TEST(DriveNames, MountPointOfAPath) {
    testsupport::TempDir dir;
    const QString mount = mDrive::mountPointOf(dir.path());
    // Has to be ruled out first: every string starts with an empty one, so the next check would
    // pass for an empty mount point.
    ASSERT_FALSE(mount.isEmpty());
    EXPECT_TRUE(dir.path().startsWith(mount));
    EXPECT_TRUE(mDrive::GetDriveNames().contains(mount));
    EXPECT_EQ(mDrive::mountPointOf(QStringLiteral("/")), QStringLiteral("/"));
    EXPECT_TRUE(mDrive::mountPointOf(QStringLiteral("relative/path")).isEmpty());
}

TEST(DriveInfo, VolumeNameOnlyForAFileSystemThatAnswers) {
    EXPECT_FALSE(mDrive::GetDriveInfo(QStringLiteral("/"), mDrive::kVolumeName).isEmpty());
    EXPECT_TRUE(mDrive::GetDriveInfo(QStringLiteral("/no/such/volume/here"), mDrive::kVolumeName).isEmpty());
    EXPECT_TRUE(mDrive::GetDriveInfo(QString(), mDrive::kVolumeName).isEmpty());
    // The root has a volume name, as the first check shows, so the empty result here comes from
    // asking for a different kind of information.
    EXPECT_TRUE(mDrive::GetDriveInfo(QStringLiteral("/"), 1).isEmpty());
}

TEST(PathWithNoSlash, RemovesOneTrailingSlash) {
    struct Case {
        const char* path;
        const char* expected;
    };
    // Only one slash goes, so "/home/ann//" keeps its first one and the root becomes an empty
    // string. A backslash is not treated as a separator.
    const Case cases[] = {
        {"/home/ann/", "/home/ann"}, {"/home/ann", "/home/ann"}, {"/home/ann//", "/home/ann/"},
        {"/", ""},                   {"", ""},                   {"D:\\", "D:\\"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(mDrive::GetPathWithNoSlash(QString::fromUtf8(c.path)), QString::fromUtf8(c.expected))
            << c.path;
    }
}

// --- Program-folder listing ---------------------------------------------------------------

void makeFiles(const QString& folder, int count) {
    for (int i = 0; i < count; ++i) {
        // The number is padded to two digits: file00.txt, file01.txt and so on.
        QFile file(folder + QStringLiteral("/file%1.txt").arg(i, 2, 10, QLatin1Char('0')));
        // A failed assertion leaves this helper only, not the test that called it. The test then
        // goes on with too few files.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
}

// Lines are divided by CR LF with none after the last, otherwise the counts below would include an
// empty line.
QStringList listedLines(const QString& listing) { return listing.split(QStringLiteral("\r\n")); }

TEST(ErrorFileList, StopsAfterTwentyOneEntries) {
    struct Case {
        int entries;
        int listed;
        bool stop;
    };
    // The heading is one line more than the entries: 20 files give 21 lines. At 21 files the limit
    // is reached and STOP follows, 23 lines in all, even though nothing was left out. With 22 or
    // 40 files the size stays 23.
    for (const Case& c : {Case{0, 0, false}, Case{1, 1, false}, Case{20, 20, false},
                          Case{21, 21, true}, Case{22, 21, true}, Case{40, 21, true}}) {
        // A new folder for each case, so files of earlier cases are not counted again.
        testsupport::TempDir dir;
        makeFiles(dir.path(), c.entries);
        const QStringList lines = listedLines(mDrive::folderListingForReport(dir.path()));
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_EQ(lines.first(), QStringLiteral("Program Folder:"));
        const int stopLines = c.stop ? 1 : 0;
        EXPECT_EQ(lines.size(), 1 + c.listed + stopLines) << c.entries << " entries";
        EXPECT_EQ(lines.last() == QStringLiteral("STOP"), c.stop) << c.entries << " entries";
    }
}

TEST(ErrorFileList, FoldersInBracketsAndDotFoldersLeftOut) {
    testsupport::TempDir dir;
    QDir folder(dir.path());
    ASSERT_TRUE(folder.mkdir(QStringLiteral("Sounds")));
    ASSERT_TRUE(folder.mkdir(QStringLiteral(".cache")));
    for (const char* name : {"quillaby", ".hidden-file", "Languages.dat"}) {
        QFile file(folder.filePath(QString::fromUtf8(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    QStringList lines = listedLines(mDrive::folderListingForReport(dir.path()));
    ASSERT_EQ(lines.takeFirst(), QStringLiteral("Program Folder:"));
    // The heading is taken off before sorting, and the rest is sorted so that the test does not
    // depend on the order in which entries are listed. By character code "." comes before "L",
    // then "[", then "q".
    lines.sort();
    EXPECT_EQ(lines, (QStringList{QStringLiteral(".hidden-file"), QStringLiteral("Languages.dat"),
                                  QStringLiteral("[Sounds]"), QStringLiteral("quillaby")}));
}

TEST(ErrorFileList, DotFoldersDoNotCountTowardsTheLimit) {
    testsupport::TempDir dir;
    makeFiles(dir.path(), 20);
    for (const char* name : {".a", ".b", ".c"}) ASSERT_TRUE(QDir(dir.path()).mkdir(QString::fromUtf8(name)));
    const QStringList lines = listedLines(mDrive::folderListingForReport(dir.path()));
    // The folder holds 23 entries, which would pass the limit if the dot folders counted. Only the
    // heading and 20 files are listed.
    EXPECT_EQ(lines.size(), 21);
    EXPECT_NE(lines.last(), QStringLiteral("STOP"));
}

TEST(ErrorFileList, AMissingFolderGivesTheFirstLineAlone) {
    testsupport::TempDir dir;
    EXPECT_EQ(mDrive::folderListingForReport(dir.file(QStringLiteral("missing"))),
              QStringLiteral("Program Folder:"));
    EXPECT_EQ(mDrive::folderListingForReport(QString()), QStringLiteral("Program Folder:"));
}

TEST(ErrorFileList, ListsTheProgramFolder) {
    const QString listing = mDrive::GetErrorFileList();
    // The line break after the heading shows that at least one entry follows, since an empty
    // folder gives the heading alone.
    EXPECT_TRUE(listing.startsWith(QStringLiteral("Program Folder:\r\n"))) << listing.toStdString();
}

}  // namespace
