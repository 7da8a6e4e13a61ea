// The file dialog object, the folder browser and the documents folder.

#include "core/ErrTrap.h"
#include "platform/CFileDialog.h"
#include "platform/mCmnDlg.h"
#include "platform/mSpecialFolders.h"
#include "runtime/os/Services.h"
#include "runtime/vb/VbError.h"
#include "tests/support/FakeOsServices.h"
#include "texts/InterfaceTexts.h"
#include "texts/mLanguageEng.h"

#include <gtest/gtest.h>

namespace {

// Each test talks to a fake dialog service: it puts the user's answer into fileAnswer or
// folderAnswer beforehand and afterwards reads what the code asked for from fileRequests or
// folderRequests. The English texts are loaded first because one test compares a filter with
// lggAllFiles.
class DialogsTest : public testing::Test {
protected:
    void SetUp() override {
        ErrTrap::reset();
        mLanguageEng::lngEng();
    }
    std::shared_ptr<testsupport::FakeFileDialogs> dialogs_ = std::make_shared<testsupport::FakeFileDialogs>();
    // Declared after dialogs_ because members are initialised in the order of declaration, and
    // this one takes that pointer.
    os::ScopedService<os::FileDialogs, &os::Services::setFileDialogs> installed_{dialogs_};
};

TEST_F(DialogsTest, AChoiceGivesPathFolderNameAndOffsets) {
    // Both offsets count characters from 0 in the whole path. In "/Data/x.qlby" the folder part
    // takes 6 characters, so the name starts at 6, the dot stands at 7 and the extension starts at
    // 8. With several dots the last one counts: in "a.b.wav" the name starts at 17 and "wav" at
    // 21. A name without a dot gives offset 0 and an empty extension.
    const struct {
        const char* chosen;
        const char* path;
        const char* title;
        qint16 fileOffset;
        qint16 extensionOffset;
        const char* extension;
    } cases[] = {
        {"/Data/x.qlby", "/Data/", "x.qlby", 6, 8, "qlby"},
        {"/x.qlby", "/", "x.qlby", 1, 3, "qlby"},
        {"/home/u/My Files/a.b.wav", "/home/u/My Files/", "a.b.wav", 17, 21, "wav"},
        {"/home/u/README", "/home/u/", "README", 8, 0, ""},
    };
    for (const auto& c : cases) {
        dialogs_->fileAnswer = {true, {QString::fromUtf8(c.chosen)}, 0};
        CFileDialog dialog;
        dialog.setDialogMode(CFileDialog::kModeOpen);
        // FileName() is the call that shows the dialog and fills the record, so it has to come
        // before the reads of Path, FileTitle and the offsets.
        EXPECT_EQ(dialog.FileName(), QString::fromUtf8(c.chosen));
        EXPECT_EQ(dialog.Path(), QString::fromUtf8(c.path)) << c.chosen;
        EXPECT_EQ(dialog.FileTitle(), QString::fromUtf8(c.title)) << c.chosen;
        EXPECT_EQ(dialog.FileOffset(), c.fileOffset) << c.chosen;
        EXPECT_EQ(dialog.ExtensionOffset(), c.extensionOffset) << c.chosen;
        EXPECT_EQ(dialog.Extension(), QString::fromUtf8(c.extension)) << c.chosen;
        EXPECT_EQ(dialog.LastError(), 0);
    }
}

TEST_F(DialogsTest, TheRequestCarriesTheCallersSettingsAndTheModesFlags) {
    dialogs_->fileAnswer = {true, {QStringLiteral("/d/new.qlby")}, 1};
    CFileDialog dialog;
    dialog.setDialogMode(CFileDialog::kModeSave);
    EXPECT_EQ(dialog.flags(), 0x8280E);
    dialog.setPath(QStringLiteral("/home/u/Documents"));
    dialog.setTitle(QStringLiteral("Create database"));
    dialog.setExtension(QStringLiteral("qlby"));
    // The mask is a row of description and pattern pairs divided by bars. The spaces at both ends
    // are there to be trimmed.
    dialog.setMask(QStringLiteral(" Quillaby files (*.qlby)|*.qlby|Sounds|*.wav;*.mp3 "));
    dialog.setDefaultFilterIndex(2);
    dialog.FileName();
    ASSERT_EQ(dialogs_->fileRequests.size(), 1);
    // This refers to an element of fileRequests, and the second dialog below adds to that list, so
    // every read through it comes before that dialog is shown.
    const os::FileDialogRequest& request = dialogs_->fileRequests[0];
    EXPECT_EQ(request.mode, os::FileDialogRequest::Mode::Save);
    EXPECT_TRUE(request.confirmOverwrite);
    EXPECT_EQ(request.initialFolder, QStringLiteral("/home/u/Documents"));
    EXPECT_EQ(request.title, QStringLiteral("Create database"));
    EXPECT_EQ(request.defaultSuffix, QStringLiteral("qlby"));
    // A description that already shows its pattern does not get it twice, while "Sounds" has its
    // patterns appended, with the semicolon turned into a space.
    EXPECT_EQ(request.filters, (QStringList{QStringLiteral("Quillaby files (*.qlby)"),
                                            QStringLiteral("Sounds (*.wav *.mp3)")}));
    // The caller counts filters from 1 and the request from 0, so index 2 arrives as 1.
    EXPECT_EQ(request.selectedFilter, 1);
    const QString nul(QChar(0));
    // Mask() gives back the stored form: a NUL after each part in place of the bars, and one more
    // NUL to end the list.
    EXPECT_EQ(dialog.Mask(), QStringLiteral("Quillaby files (*.qlby)") + nul + QStringLiteral("*.qlby") + nul +
                                 QStringLiteral("Sounds") + nul + QStringLiteral("*.wav;*.mp3") + nul + nul);

    CFileDialog open;
    open.setFlags(0x200);
    open.setDialogMode(CFileDialog::kModeOpen);  // the mode replaces earlier flags
    EXPECT_EQ(open.flags(), 0x8180C);
    open.FileName();
    EXPECT_TRUE(dialogs_->fileRequests.last().fileMustExist);
    EXPECT_FALSE(dialogs_->fileRequests.last().multiSelect);
    // Without a mask every file, those without a dot in their names too.
    EXPECT_EQ(dialogs_->fileRequests.last().filters, QStringList{lggAllFiles + QStringLiteral(" (*)")});
}

TEST_F(DialogsTest, CancelClearsTheRecordButKeepsTheMode) {
    // An empty answer stands for a dialog the user cancelled. That is no error, so LastError stays
    // 0, but the path and title set before are gone and must be set again before the dialog is
    // reused.
    dialogs_->fileAnswer = {};
    CFileDialog dialog;
    dialog.setDialogMode(CFileDialog::kModeOpen);
    dialog.setPath(QStringLiteral("/home/u"));
    dialog.setTitle(QStringLiteral("Sound"));
    EXPECT_EQ(dialog.FileName(), QString());
    EXPECT_EQ(dialog.LastError(), 0);
    EXPECT_EQ(dialog.Path(), QString());
    EXPECT_EQ(dialog.Title(), QString());
    EXPECT_EQ(dialog.DialogMode(), CFileDialog::kModeOpen);

    CFileDialog noMode;
    EXPECT_EQ(noMode.FileName(), QString());
    // The one request counted here is that of the first dialog.
    EXPECT_EQ(dialogs_->fileRequests.size(), 1) << "an unknown mode shows no dialog";
}

TEST_F(DialogsTest, FilterIndexAbove16BitsOverflows) {
    CFileDialog dialog;
    // The setter takes 40000 without complaint. The getter raises the error, because its 16-bit
    // result ends at 32767, and a later valid index makes it usable again.
    dialog.setDefaultFilterIndex(40000);
    EXPECT_THROW(dialog.DefaultFilterIndex(), vb::VbError);
    dialog.setDefaultFilterIndex(3);
    EXPECT_EQ(dialog.DefaultFilterIndex(), 3);
    EXPECT_EQ(dialog.GetFileTitle(QStringLiteral("/a/b/c.txt")), QStringLiteral("c.txt"));
}

TEST_F(DialogsTest, FolderBrowserPassesTitleAndInitialFolder) {
    dialogs_->folderAnswer = QStringLiteral("/srv/backup");
    EXPECT_EQ(mCmnDlg::BrowseForFolder(nullptr, QStringLiteral("Choose a folder or disk:"), QStringLiteral("/srv"),
                                       mSpecialFolders::CSIDL_DRIVES, mCmnDlg::BIF_RETURNONLYFSDIRS),
              QStringLiteral("/srv/backup"));
    ASSERT_EQ(dialogs_->folderRequests.size(), 1);
    EXPECT_EQ(dialogs_->folderRequests[0].title, QStringLiteral("Choose a folder or disk:"));
    EXPECT_EQ(dialogs_->folderRequests[0].initialFolder, QStringLiteral("/srv"));
    dialogs_->folderAnswer.clear();
    // An empty folder answer is a cancel. QString's comparison treats null and empty as equal, so
    // this accepts either.
    EXPECT_EQ(mCmnDlg::BrowseForFolder(nullptr, {}, {}, 17, 1), QString()) << "cancelled";
}

TEST(StrZToStr, TextBeforeTheFirstNul) {
    const QString nul(QChar(0));
    EXPECT_EQ(mCmnDlg::StrZToStr(QStringLiteral("abc") + nul + QStringLiteral("def")), QStringLiteral("abc"));
    // A NUL in the first place does not give an empty text: the whole string comes back unchanged,
    // NUL included.
    EXPECT_EQ(mCmnDlg::StrZToStr(nul + QStringLiteral("abc")), nul + QStringLiteral("abc"));
    ErrTrap::reset();
    try {
        mCmnDlg::StrZToStr(QStringLiteral("no nul"));
        FAIL() << "no error";
    } catch (const vb::VbError& e) {
        // Without any NUL the function raises error 5 and does not return the text as it is.
        EXPECT_EQ(e.number(), 5);
    }
}

TEST(SpecialFolders, DocumentsComeFromTheDesktopOthersAreEmpty) {
    auto folders = std::make_shared<testsupport::FakeSpecialFolders>();
    folders->documentsFolder = QStringLiteral("/home/u/Dokumente");
    os::ScopedService<os::SpecialFolders, &os::Services::setSpecialFolders> installed(folders);
    // Folder number 5 is answered from the installed service. Number 17 gives an empty string even
    // though a service is there.
    EXPECT_EQ(mSpecialFolders::GetSpecialFolder(nullptr, 5), QStringLiteral("/home/u/Dokumente"));
    EXPECT_EQ(mSpecialFolders::GetSpecialFolder(nullptr, 17), QString());
}

}  // namespace
