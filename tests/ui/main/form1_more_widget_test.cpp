// The file choosers the editor and the options window use, a fill later in the run, and the
// program-error window with its links.

#include "MainWindowFixture.h"

#include "ui/errors/Form11.h"
#include "runtime/controls/LinkLabel.h"

#include "core/DataFolder.h"
#include "core/mCommonValues.h"
#include "core/PreferenceState.h"
#include "texts/InterfaceTexts.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLabel>

namespace maintest {
namespace {

// These tests drive a loaded main window and the error window, then look at what each asked of its
// surroundings rather than at real dialogs, mail programs or file managers. A fake file-dialog
// service records each request and hands back a preset answer, so a chooser returns at once. One
// test takes a recorded request further and applies it to a real Qt dialog, to see which files its
// filter lets through. The others move a test clock by hand, or read the launcher's record after a
// link is clicked.
class MoreOfTheWindow : public MainWindowTest {
protected:
    // Must stand before the installer below: members are initialized in the order they are
    // declared, and the installer takes this pointer. The tests keep it to set answers and read
    // requests.
    std::shared_ptr<testsupport::FakeFileDialogs> dialogs = std::make_shared<testsupport::FakeFileDialogs>();
    os::ScopedService<os::FileDialogs, &os::Services::setFileDialogs> dialogsInstalled{dialogs};
};

TEST_F(MoreOfTheWindow, TheChoosersStartBesideTheCurrentFileAndAnswerNothingOnCancel) {
    Form1& window = load();
    gDefaultSound = QStringLiteral("/media/sounds/bell.wav");
    EXPECT_EQ(window.SelectDefaultSound(), QString());
    gDefaultSound.clear();
    // The answer stays set until replaced, so both choosers called after this line return the same
    // path.
    dialogs->fileAnswer = {true, {QStringLiteral("/tmp/x.mp3")}, 0};
    EXPECT_EQ(window.SelectDefaultSound(), QStringLiteral("/tmp/x.mp3"));
    EXPECT_EQ(window.SelectFileObject(QStringLiteral("/home/u/Docs/Reports")), QStringLiteral("/tmp/x.mp3"));
    ASSERT_EQ(dialogs->fileRequests.size(), 3);
    EXPECT_EQ(dialogs->fileRequests[0].initialFolder, QStringLiteral("/media/sounds"));
    EXPECT_EQ(dialogs->fileRequests[0].title, lggSelectSound);
    EXPECT_EQ(dialogs->fileRequests[0].filters.first(),
              lggSupportedFiles + QStringLiteral(" (*.wav *.mp3 *.ogg *.oga *.flac *.opus *.aif *.aiff *.mod *.xm *.s3m *.it)"));
    EXPECT_TRUE(dialogs->fileRequests[0].filters.contains(lggOggVorbis + QStringLiteral(" (*.ogg *.oga)")));
    // With no default sound there is no folder to derive, so the chooser falls back to the shipped
    // sounds.
    EXPECT_EQ(dialogs->fileRequests[1].initialFolder, QDir(testsupport::resourceDir()).filePath(QStringLiteral("Sounds")));
    // The last part of the path is cut as a file name even without an extension:
    // /home/u/Docs/Reports starts in /home/u/Docs.
    EXPECT_EQ(dialogs->fileRequests[2].initialFolder, QStringLiteral("/home/u/Docs"));
    EXPECT_EQ(dialogs->fileRequests[2].title, lggSelectFile);
    EXPECT_EQ(dialogs->fileRequests[2].owner, &window) << "the main window owns the dialog";
}

/// Makes a file; `program` makes it an executable shell script.
void makeFile(const QString& path, bool program) {
    QFile file(path);
    // A failed assertion leaves only this helper; the calling test runs on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(program ? "#!/bin/sh\necho backed up\n" : "notes\n");
    file.close();
    if (program) file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
}

/// True once the dialog's list shows `path`, within a few seconds (the folder loads in the
/// background); false when it is filtered out.
bool dialogShows(QFileDialog& dialog, const QString& path, const QString& loadedFile) {
    auto* model = dialog.findChild<QFileSystemModel*>();
    if (model == nullptr) return false;
    QDeadlineTimer deadline(5000);
    while (!model->index(loadedFile).isValid() && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    // By now the other file of the folder is listed or five seconds have passed, so a path still
    // absent was most likely filtered out and not just late.
    const QModelIndex index = model->index(path);
    // The model can keep a filtered entry as a disabled row, so a valid index alone does not prove
    // that the user can pick it.
    return index.isValid() && (model->flags(index) & Qt::ItemIsEnabled);
}

TEST_F(MoreOfTheWindow, TheObjectChooserShowsProgramsWithoutADotInTheirName) {
    Form1& window = load();
    testsupport::TempDir folder;
    const QString program = folder.file(QStringLiteral("backup-tasks"));
    const QString notes = folder.file(QStringLiteral("notes.txt"));
    makeFile(program, true);
    makeFile(notes, false);
    window.SelectFileObject(notes);
    ASSERT_EQ(dialogs->fileRequests.size(), 1);
    // A pattern of *.* needs a dot in the name and would leave out backup-tasks; a lone * matches
    // both files.
    EXPECT_EQ(dialogs->fileRequests[0].filters, QStringList{lggAllFiles + QStringLiteral(" (*)")});

    // The request in the desktop's own file dialog, as the program shows it.
    QFileDialog dialog;
    // dialogShows searches for the file model inside Qt's own dialog, which a native dialog would
    // not offer.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    os::configureFileDialog(dialog, dialogs->fileRequests[0]);
    EXPECT_TRUE(dialogShows(dialog, program, notes));
    EXPECT_TRUE(dialogShows(dialog, notes, notes));
}

TEST_F(MoreOfTheWindow, AFillLaterInTheRunChecksThePresentMinuteOnce) {
    Form1& window = load();
    tickAt(at(10, 0, 30));
    addTask(TaskRow::hourly(QStringLiteral("7"), at(0, 0)), QStringLiteral("seven past"), at(10, 0));
    clock.set(at(10, 7, 10));
    window.FillAll();  // another database was opened from the options window
    // The check time is a whole minute: the fill at 10:07:10 gives 10:07, without the seconds.
    EXPECT_EQ(gCheckTime, at(10, 7));
    EXPECT_TRUE(window.tmrCheck.isActive());
    tickAt(at(10, 7, 20));
    tickAt(at(10, 7, 50));
    // The fill and both ticks fall within 10:07, yet the task due at seven past is logged a single
    // time.
    EXPECT_EQ(db.count(QStringLiteral("TasksLog")), 1);
    EXPECT_FALSE(db.history().first().missed);
}

TEST_F(MoreOfTheWindow, TheStatusClockShowsTheWeekdayDateAndTimeWithSeconds) {
    EXPECT_EQ(mCommon::ClockText(at(10, 0, 20)), QStringLiteral("Wed, 15-Jan-25, 10:00:20 AM"));
    Form1& window = load();
    window.Timer1_Timer();
    EXPECT_EQ(window.StatusBar->findPane(1)->text(), lggToday + QLatin1Char(' '));
    // The test clock has not moved since the start, so even the seconds can be compared exactly.
    EXPECT_EQ(window.StatusBar->findPane(2)->text(), mCommon::ClockText(kStart));
}

TEST_F(MoreOfTheWindow, TheErrorWindowTellsWhereTheReportIsAndItsLinksOpenFolderAndMail) {
    // Opening a file for writing does not create missing folders.
    QDir().mkpath(core::dataFolder());
    QFile report(Form11::ReportFilePath());
    ASSERT_TRUE(report.open(QIODevice::WriteOnly));
    report.write("a report\r\n");
    report.close();
    Form11 window;
    EXPECT_EQ(window.windowTitle(), lggF11Caption);
    // The folder that holds the report the window points to.
    EXPECT_EQ(window.Label58->text(), QDir::toNativeSeparators(QFileInfo(Form11::ReportFilePath()).absolutePath()));
    EXPECT_EQ(window.Label55->text(), QStringLiteral("support@quillaby.example"));
    EXPECT_EQ(window.Label7->text(), lggF11Mess6);
    window.Label57_Click();
    ASSERT_EQ(launcher->shownInFileManager.size(), 1);
    // The file manager is given the report file itself, while the label shows just its folder.
    EXPECT_EQ(launcher->shownInFileManager.first(), Form11::ReportFilePath());
    window.Label55_Click();
    ASSERT_EQ(launcher->openedUrls.size(), 1);
    // Fully encoded, the spaces of the subject compare as %20; the default form of toString may
    // decode them.
    EXPECT_EQ(launcher->openedUrls.first().toString(QUrl::FullyEncoded),
              QStringLiteral("mailto:support@quillaby.example?Subject=Quillaby%20v1.0%20Error%20report"));
    EXPECT_TRUE(reports->reports.isEmpty());
}

}  // namespace
}  // namespace maintest
