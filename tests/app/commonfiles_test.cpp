// Opening files and folders: the path check comes first, the launcher gets the path as one
// item whatever characters it holds, and every failure gives a non-empty text.

#include "core/ErrTrap.h"
#include "app/mCommonFiles.h"
#include "runtime/os/Services.h"
#include "tests/support/FakeOsServices.h"
#include "tests/support/TempDir.h"
#include "texts/InterfaceTexts.h"
#include "texts/mLanguageEng.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

using os::LaunchStatus;

// Checks what happens when files and folders are opened, with a fake launcher in place of the
// desktop's own. Each test has a fixture of its own: a temporary folder, English texts loaded in
// SetUp, and a FakeLauncher installed as the launcher service. A test makes its files, calls
// mCommon::ExecuteFile or OpenInExplorerList, and then reads what the launcher recorded as opened,
// run or shown. An empty string returned means success; on failure the text is compared with the
// English one, so the texts must be loaded before the calls.
class CommonFilesTest : public testing::Test {
protected:
    void SetUp() override {
        ErrTrap::reset();
        mLanguageEng::lngEng();
    }
    // The default content starts like a shell script, so with the executable bit set the file
    // counts as a program; pass other content for a document. The permissions are replaced as a
    // whole, leaving rights for the owner alone. A failed open marks the test as failed but still
    // returns the path.
    QString makeFile(const QString& name, bool executable = false, const QByteArray& content = "#!/bin/sh\n") const {
        const QString path = dir_.file(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        if (executable) QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }

    testsupport::TempDir dir_;
    // Kept here as well as in the service, so that a test can set its answer and read its records.
    // It must stay declared before installed_, whose initializer uses it.
    std::shared_ptr<testsupport::FakeLauncher> launcher_ = std::make_shared<testsupport::FakeLauncher>();
    os::ScopedService<os::Launcher, &os::Services::setLauncher> installed_{launcher_};
};

TEST_F(CommonFilesTest, DocumentsOpenAndProgramsRunWithTheWholePathAsOneItem) {
    const QStringList names = {QStringLiteral("report.txt"), QStringLiteral("with blank.txt"),
                               QStringLiteral("say \"hi\" 'x'.txt"), QStringLiteral("-rf --help.txt")};
    for (const QString& name : names) {
        const QString path = makeFile(name);
        EXPECT_EQ(mCommon::ExecuteFile(nullptr, path), QString()) << name.toStdString();
        // Has to stop the test, as last() must not be called on an empty list.
        ASSERT_FALSE(launcher_->openedUrls.isEmpty());
        EXPECT_EQ(launcher_->openedUrls.last().toLocalFile(), path) << name.toStdString();
    }
    const QString program = makeFile(QStringLiteral("-my tool"), true);
    EXPECT_EQ(mCommon::ExecuteFile(nullptr, program), QString());
    ASSERT_EQ(launcher_->runs.size(), 1);
    EXPECT_EQ(launcher_->runs[0].program, program);
    // The blank in "-my tool" splits nothing off: the whole path is the program, and no argument
    // is left over.
    EXPECT_TRUE(launcher_->runs[0].arguments.isEmpty());

    // A document that merely carries the executable bit (as on a mounted Windows drive) opens.
    const QString document = makeFile(QStringLiteral("letter.pdf"), true, "%PDF-1.4\n");
    EXPECT_EQ(mCommon::ExecuteFile(nullptr, document), QString());
    // Still the one run of "-my tool" above, so the document went to openedUrls instead.
    EXPECT_EQ(launcher_->runs.size(), 1);
    EXPECT_EQ(launcher_->openedUrls.last().toLocalFile(), document);
}

TEST_F(CommonFilesTest, MissingPathsGiveTheCheckTextAndStartNothing) {
    const QString missing = dir_.file(QStringLiteral("gone.txt"));
    EXPECT_EQ(mCommon::ExecuteFile(nullptr, missing), lggMessNoFile);
    EXPECT_EQ(mCommon::OpenInExplorerList(nullptr, missing, true), lggMessNoFile);
    // The last argument tells a file (true) from a folder (false), and with it which text a
    // missing path gives.
    EXPECT_EQ(mCommon::OpenInExplorerList(nullptr, dir_.file(QStringLiteral("gone")), false), lggMessNoFolder);
    EXPECT_TRUE(launcher_->openedUrls.isEmpty());
    EXPECT_TRUE(launcher_->runs.isEmpty());
    EXPECT_TRUE(launcher_->shownInFileManager.isEmpty());
}

TEST_F(CommonFilesTest, FileManagerShowsFilesAndFolders) {
    const QString file = makeFile(QStringLiteral("Error Report.txt"));
    EXPECT_EQ(mCommon::OpenInExplorerList(nullptr, file, true), QString());
    QDir(dir_.path()).mkdir(QStringLiteral("sub folder"));
    EXPECT_EQ(mCommon::OpenInExplorerList(nullptr, dir_.file(QStringLiteral("sub folder")), false), QString());
    // The records come in the order of the calls, and for a file its own path is recorded, not
    // that of its folder.
    EXPECT_EQ(launcher_->shownInFileManager, (QStringList{file, dir_.file(QStringLiteral("sub folder"))}));
}

TEST_F(CommonFilesTest, EveryLaunchFailureHasAText) {
    // The file has to exist, or the path check would answer before the launcher's status counts.
    const QString file = makeFile(QStringLiteral("a.odt"));
    const struct {
        LaunchStatus status;
        const char* text;
    } cases[] = {
        {LaunchStatus::NotFound, "The specified file was not found."},
        {LaunchStatus::AccessDenied, "The operating system denied access to the specified file."},
        {LaunchStatus::NoAssociation, "No program is set to open files of this type."},
        {LaunchStatus::Failed, "The specified file could not be opened or run."},
    };
    for (const auto& c : cases) {
        launcher_->answer = {c.status, {}};
        EXPECT_TRUE(mCommon::ExecuteFile(nullptr, file).startsWith(QString::fromLatin1(c.text))) << c.text;
        EXPECT_TRUE(mCommon::OpenInExplorerList(nullptr, file, true).startsWith(QString::fromLatin1(c.text)))
            << c.text;
    }
    // A detail given by the launcher follows the text in brackets, so this case compares the whole
    // string.
    launcher_->answer = {LaunchStatus::Failed, QStringLiteral("no D-Bus")};
    EXPECT_EQ(mCommon::ExecuteFile(nullptr, file),
              QStringLiteral("The specified file could not be opened or run. (no D-Bus)"));
}

TEST(ShellErrorMessage, KnownCodesHaveTheirTextsOthersNone) {
    // There is no fixture here, so the test loads the English texts itself.
    mLanguageEng::lngEng();
    // Code 0 has a text of its own and does not mean success. Codes outside the list, such as 1,
    // 28, 32 and -1, give an empty string, not a general failure text.
    const struct {
        qint32 code;
        const char* text;
    } cases[] = {
        {0, "The operating system is out of memory or resources."},
        {2, "The specified file was not found."},
        {3, "The specified path was not found."},
        {5, "The operating system denied access to the specified file."},
        {8, "There was not enough memory to complete the operation."},
        {11, "The file is not a program this system can run."},
        {26, "A sharing violation occurred."},
        {27, "The file name association is incomplete or invalid."},
        {31, "No program is set to open files of this type."},
        {1, ""}, {28, ""}, {32, ""}, {-1, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(mCommon::ShellErrorMessage(c.code), QString::fromLatin1(c.text)) << c.code;
}

}  // namespace
