/*
 * Runs the path, existence, size-text and free-space functions over tables of literal inputs and
 * expected results. The size texts depend on two pieces of global state, the unit words and the
 * default QLocale, so their tests share a fixture that sets both. Tests that need another locale
 * or another gDatabasePath lay a scope object over the current value, which comes back when the
 * scope ends. Files and folders are made in a temporary folder belonging to the single test.
 */
#include "app/mCommonSizes.h"
#include "core/mCommonPaths.h"
#include "core/mMainFiles.h"
#include "storage/StorageState.h"
#include "tests/app/LocaleScope.h"
#include "tests/support/TempDir.h"
#include "texts/InterfaceTexts.h"
#include "texts/mLanguageEng.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

const QLocale kEnglishUS(QLocale::English, QLocale::UnitedStates);
// German swaps the roles of the two marks: 1,536.5 in the US form is 1.536,5 here, so a text built
// with a fixed mark shows up as a difference.
const QLocale kGerman(QLocale::German, QLocale::Germany);

/// Size texts need the English unit words and a pinned number format.
class SizeTexts : public testing::Test {
protected:
    // Loads the unit words, such as lggKB, into their globals. Nothing takes them back afterwards,
    // so a test that changes one has to restore it itself.
    void SetUp() override { mLanguageEng::lngEng(); }
    // googletest builds a new fixture for each test, so the locale is pinned before SetUp runs and
    // given back when the fixture is destroyed. A LocaleScope inside a test body ends earlier and
    // returns to this one.
    testsupport::LocaleScope locale_{kEnglishUS};
};

// Creates the file or replaces its content, since WriteOnly truncates; the database size test
// writes the same path twice. QFile closes on return, so the size on disk is complete for the
// caller. A failed ASSERT leaves only this helper, and the calling test goes on, marked as failed.
void writeFile(const QString& path, qint64 bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(QByteArray(bytes, 'x')), bytes);
}

// In "a--b--c" the last "--" starts at index 4, so the result begins at 4 + 2 = 6 and is "c". A
// missing separator and one at the very end both give the empty text, so a caller cannot tell them
// apart by the result.
TEST(SplitingFolder, TakesTheTextAfterTheLastSeparator) {
    struct Case {
        const char* path;
        const char* point;
        const char* expected;
    };
    const Case cases[] = {
        {"/home/ann/Quillaby/tasks.qlby", "/", "tasks.qlby"},
        {"C:\\Data\\tasks.db", "\\", "tasks.db"},
        {"/home/ann/Quillaby/", "/", ""},       // ends with the separator
        {"tasks.qlby", "/", ""},                // separator does not occur
        {"", "/", ""},
        {"/tasks.qlby", "/", "tasks.qlby"},
        {"a--b--c", "--", "c"},                 // several characters as separator
        {"/Data/File.TXT", "x", ""},            // exact comparison: "x" is not "X"
        {"/Data/File.TXT", "X", "T"},
        {"/Data/File.TXT", "T", ""},            // the text ends with the last "T"
        {"/Data/x", "", ""},                    // an empty separator never splits
    };
    for (const Case& c : cases) {
        EXPECT_EQ(mCommon::SplitingFolder(QString::fromUtf8(c.path), QString::fromUtf8(c.point)),
                  QString::fromUtf8(c.expected))
            << c.path << " | " << c.point;
    }
}

// A separator at the end counts as having an empty name behind it: "/home/ann/sub/" loses only the
// slash. The root keeps its slash, because an empty result already stands for a path without any
// folder part.
TEST(SplitingParentFolder, KeepsTheRootAndDropsTheLastName) {
    struct Case {
        const char* path;
        const char* expected;
    };
    const Case cases[] = {
        {"/home/ann/report.txt", "/home/ann"},
        {"/home/ann/sub/", "/home/ann/sub"},
        {"/report.txt", "/"},
        {"/", "/"},
        {"/a/x", "/a"},
        {"report.txt", ""},
        {"", ""},
        {"relative/file", "relative"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(mCommon::SplitingParentFolder(QString::fromUtf8(c.path)), QString::fromUtf8(c.expected))
            << c.path;
    }
}

// Uses one real file and one real folder, so that a trailing slash can be tried on both: it is
// accepted after the folder and refused after the file.
TEST(Existence, IsExactForFilesAndFolders) {
    testsupport::TempDir dir;
    writeFile(dir.file(QStringLiteral("tasks.qlby")), 3);
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Backup")));
    struct Case {
        QString path;
        bool exists;
    };
    const Case cases[] = {
        {dir.path(), true},
        {dir.file(QStringLiteral("tasks.qlby")), true},
        {dir.file(QStringLiteral("Backup")), true},
        {dir.file(QStringLiteral("Backup/")), true},
        {dir.file(QStringLiteral("tasks.qlby/")), false},   // a file is no folder
        {dir.file(QStringLiteral("missing.qlby")), false},
        {dir.file(QStringLiteral("*")), false},              // no wildcard matching
        {dir.file(QStringLiteral("*.qlby")), false},
        {dir.file(QStringLiteral("tasks.qlb?")), false},
        {QStringLiteral("abc"), false},                      // three characters are not a root
        {QStringLiteral("Z:\\"), false},
        {QString(), false},
        {QStringLiteral("/"), true},
    };
    // Whatever their names suggest, FolderExist is also true for a file and FileExist for a
    // folder; both must give the same answer for each row.
    for (const Case& c : cases) {
        EXPECT_EQ(mCommon::FolderExist(c.path), c.exists) << "FolderExist " << c.path.toStdString();
        EXPECT_EQ(mMain::FileExist(c.path), c.exists) << "FileExist " << c.path.toStdString();
    }
}

// Read as a pattern, "?" would match the one-character name "*", so the second check proves that
// names are compared literally.
TEST(Existence, AFileNamedLikeAWildcardIsFoundByItsOwnName) {
    testsupport::TempDir dir;
    writeFile(dir.file(QStringLiteral("*")), 1);
    EXPECT_TRUE(mMain::FileExist(dir.file(QStringLiteral("*"))));
    EXPECT_FALSE(mMain::FileExist(dir.file(QStringLiteral("?"))));
}

// The result is high * 4294967296 + low: the halves 2 and 5 give 8589934597. Two full halves just
// fill the 64 bits, so no pair can overflow.
TEST(FileSizeWFD, ReadsBothHalvesUnsigned) {
    struct Case {
        quint32 high, low;
        quint64 expected;
    };
    const Case cases[] = {
        {0, 0, 0},
        {0, 1536, 1536},
        {0, 0x80000000u, 2147483648ull},  // the low half's top bit counts, it is no sign
        {0, 0xFFFFFFFFu, 4294967295ull},
        {1, 0, 4294967296ull},
        {2, 5, 2ull * 4294967296ull + 5},
        {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFFFFFFFFFull},
    };
    for (const Case& c : cases) EXPECT_EQ(mCommon::FileSizeWFD(c.high, c.low), c.expected);
}

TEST_F(SizeTexts, ShortFormIsCutNotRounded) {
    struct Case {
        double bytes;
        const char* expected;
    };
    // A double, because the larger products here would overflow an int. The largest, about 1.7e15
    // bytes, is still below 2^53, so the inputs are exact and a wrong digit comes from the cut
    // alone.
    const double kGiB = 1024.0 * 1024.0 * 1024.0;
    const Case cases[] = {
        {999, "999 bytes"},
        {1000, "0.97 KB"},
        {1023, "0.99 KB"},
        {1024, "1.00 KB"},
        {1536, "1.50 KB"},
        {10239, "9.99 KB"},
        {10240, "10.0 KB"},
        {102400, "100 KB"},
        {999999, "976 KB"},
        {1023999, "999 KB"},
        {1024000, "0.97 MB"},
        {1048576, "1.00 MB"},
        {12.5 * 1048576, "12.5 MB"},
        {1.5 * kGiB, "1.50 GB"},
        {999 * kGiB, "999 GB"},
        // Just below a whole number the cut stays below it.
        {10 * kGiB - 50, "9.99 GB"},
        {100 * kGiB - 50, "99.9 GB"},
        {1000 * kGiB - 50, "999 GB"},
        // Gigabytes are the largest unit: beyond them the whole number of gigabytes shows.
        {1000 * kGiB, "1000 GB"},
        {1024 * kGiB, "1024 GB"},
        {1536 * 1024 * kGiB, "1572864 GB"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(mCommon::RoundEx(c.bytes), QString::fromUtf8(c.expected)) << c.bytes;
    }
}

// Only the decimal mark follows the locale; the unit words stay those loaded by SetUp. 999999
// bytes show no decimals and so read the same as in English.
TEST_F(SizeTexts, ShortFormUsesTheLocaleDecimalSeparator) {
    testsupport::LocaleScope german(kGerman);
    EXPECT_EQ(mCommon::RoundEx(1536), QStringLiteral("1,50 KB"));
    EXPECT_EQ(mCommon::RoundEx(12.5 * 1048576), QStringLiteral("12,5 MB"));
    EXPECT_EQ(mCommon::RoundEx(999999), QStringLiteral("976 KB"));
}

TEST_F(SizeTexts, ShortFormFollowsTheUnitWords) {
    // The changed word is put back by hand at the end. The check between is an EXPECT, which lets
    // the test go on after a failure, so the restoring line is still reached.
    const QString english = lggKB;
    lggKB = QStringLiteral("Ko");
    EXPECT_EQ(mCommon::RoundEx(1536), QStringLiteral("1.50 Ko"));
    lggKB = english;
}

// Mode 0 gives the bare grouped number, 1 adds the byte word and 2 gives kilobytes rounded up:
// 1025 / 1024 is just over 1 and shows as 2 KB. The modes 3 and -1 give an empty text.
TEST_F(SizeTexts, ExactFormsByMode) {
    struct Case {
        double size;
        qint16 mode;
        const char* expected;
    };
    const Case cases[] = {
        {0, 0, "0"},
        {1536, 0, "1,536"},
        {1610612736, 0, "1,610,612,736"},
        {0, 1, "0 bytes"},
        {999, 1, "999 bytes"},
        {1536, 1, "1,536 bytes"},
        {0, 2, "0 KB"},
        {1, 2, "1 KB"},
        {1024, 2, "1 KB"},   // a whole quotient stays as it is
        {1025, 2, "2 KB"},   // any fraction rounds up
        {2048000, 2, "2,000 KB"},
        {1536, 3, ""},
        {1536, -1, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(mCommon::SizeCorrectView(c.size, c.mode), QString::fromUtf8(c.expected))
            << c.size << " mode " << c.mode;
    }
}

TEST_F(SizeTexts, ExactFormUsesTheLocaleGrouping) {
    testsupport::LocaleScope german(kGerman);
    EXPECT_EQ(mCommon::SizeCorrectView(1610612736, 1), QStringLiteral("1.610.612.736 bytes"));
    // Qt's C locale leaves out group separators by default, yet the comma is expected here as
    // well. This scope lies over the German one and ends first, so the locales are restored in
    // reverse order.
    testsupport::LocaleScope c(QLocale::c());
    EXPECT_EQ(mCommon::SizeCorrectView(1536, 1), QStringLiteral("1,536 bytes"));
}

// From 1000 bytes on the full form is the short text with the exact count in brackets, and the
// short form drops the brackets. Below that both forms are just the exact count.
TEST_F(SizeTexts, FileSizeTextBelowAndAboveAThousandBytes) {
    testsupport::TempDir dir;
    struct Case {
        const char* name;
        qint64 bytes;
        bool full;
        const char* expected;
    };
    const Case cases[] = {
        {"empty", 0, true, "0 bytes"},
        {"small", 999, true, "999 bytes"},
        {"small_short", 999, false, "999 bytes"},
        {"thousand", 1000, true, "0.97 KB (1,000 bytes)"},
        {"two_k", 2048, true, "2.00 KB (2,048 bytes)"},
        {"two_k_short", 2048, false, "2.00 KB"},
    };
    for (const Case& c : cases) {
        const QString path = dir.file(QString::fromUtf8(c.name));
        writeFile(path, c.bytes);
        EXPECT_EQ(mCommon::sizeTextOfFile(path, c.full), QString::fromUtf8(c.expected)) << c.name;
    }
    // A missing file, a folder and an empty path raise no error; their text is the same as that of
    // an empty file.
    EXPECT_EQ(mCommon::sizeTextOfFile(dir.file(QStringLiteral("missing")), true), QStringLiteral("0 bytes"));
    EXPECT_EQ(mCommon::sizeTextOfFile(dir.path(), true), QStringLiteral("0 bytes"));  // a folder
    EXPECT_EQ(mCommon::sizeTextOfFile(QString(), true), QStringLiteral("0 bytes"));
}

// The size changes from build to build, so only the form is checked. The pattern requires at least
// one comma group, which a count below 1,000 would not have.
TEST_F(SizeTexts, ProgramFileSizeIsTheRunningExecutable) {
    // The test program itself is far larger than a thousand bytes.
    static const QRegularExpression fullForm(QStringLiteral(R"(^\d[\d.]* [KMG]B \(\d{1,3}(,\d{3})+ bytes\)$)"));
    const QString text = mCommon::GetFileExeSize(true);
    EXPECT_TRUE(fullForm.match(text).hasMatch()) << text.toStdString();
    EXPECT_FALSE(mCommon::GetFileExeSize(false).contains(QLatin1Char('(')));
}

TEST(FreeSpace, OfATemporaryFolderAndOfPathsNotThereYet) {
    testsupport::TempDir dir;
    const quint64 free = mCommon::freeBytesOnDiskOf(dir.path());
    ASSERT_GT(free, 0u);
    // A path that does not exist yet is measured on its nearest existing folder.
    const quint64 freeBelow = mCommon::freeBytesOnDiskOf(dir.file(QStringLiteral("not/there/yet.qlby")));
    // Not compared with the first figure, because other programs may use or free space between the
    // two calls.
    EXPECT_GT(freeBelow, 0u);
    // Relative paths and texts in another system's form have no disk here.
    EXPECT_EQ(mCommon::freeBytesOnDiskOf(QStringLiteral("relative/folder")), 0u);
    EXPECT_EQ(mCommon::freeBytesOnDiskOf(QStringLiteral("C:\\Data")), 0u);
    EXPECT_EQ(mCommon::freeBytesOnDiskOf(QStringLiteral("\\\\server\\share")), 0u);
    // Here the empty path has no disk. GetFreeSpace treats it differently and turns to the disk of
    // the database.
    EXPECT_EQ(mCommon::freeBytesOnDiskOf(QString()), 0u);
}

TEST_F(SizeTexts, FreeSpaceText) {
    testsupport::TempDir dir;
    static const QRegularExpression fullForm(QStringLiteral(R"(^\d[\d.]* [KMG]B \(\d{1,3}(,\d{3})* bytes\)$)"));
    const QString text = mCommon::GetFreeSpace(dir.path());
    EXPECT_TRUE(fullForm.match(text).hasMatch()) << text.toStdString();
    EXPECT_EQ(mCommon::GetFreeSpace(QStringLiteral("\\\\server\\share")), QStringLiteral("0 bytes"));
}

/// Points gDatabasePath at a file for one test.
class DatabasePathScope {
public:
    // The old path is saved by the initializer, before the body overwrites the global.
    explicit DatabasePathScope(const QString& path) : previous_(gDatabasePath) { gDatabasePath = path; }
    ~DatabasePathScope() { gDatabasePath = previous_; }
    // A copy would write the old path back a second time, perhaps over a newer one.
    DatabasePathScope(const DatabasePathScope&) = delete;
    DatabasePathScope& operator=(const DatabasePathScope&) = delete;

private:
    QString previous_;
};

// The three states of the file are read through one unchanged path, so the size has to be taken
// afresh at each call.
TEST_F(SizeTexts, DatabaseSizeIsTheFileInUse) {
    testsupport::TempDir dir;
    const QString database = dir.file(QStringLiteral("reminders.qlby"));
    DatabasePathScope inUse(database);
    EXPECT_EQ(mCommon::GetFileDBSize(true), QStringLiteral("0 bytes"));  // not created yet
    writeFile(database, 999);
    EXPECT_EQ(mCommon::GetFileDBSize(true), QStringLiteral("999 bytes"));
    writeFile(database, 2048);
    EXPECT_EQ(mCommon::GetFileDBSize(true), QStringLiteral("2.00 KB (2,048 bytes)"));
    EXPECT_EQ(mCommon::GetFileDBSize(false), QStringLiteral("2.00 KB"));
}

TEST_F(SizeTexts, FreeSpaceOfTheEmptyPathIsTheDatabaseDisk) {
    testsupport::TempDir dir;
    {
        DatabasePathScope inUse(dir.file(QStringLiteral("reminders.qlby")));
        // The database file is never created, so its folder is measured. The closing bracket tells
        // the full form from the plain "0 bytes".
        EXPECT_TRUE(mCommon::GetFreeSpace(QString()).endsWith(QStringLiteral(" bytes)")))
            << mCommon::GetFreeSpace(QString()).toStdString();
    }
    // With no database path either, there is no disk to fall back on. The braces matter: with
    // round brackets this line would declare a function.
    DatabasePathScope none{QString()};
    EXPECT_EQ(mCommon::GetFreeSpace(QString()), QStringLiteral("0 bytes"));
}

}  // namespace
