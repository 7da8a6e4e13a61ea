// The loaded main window when the world gets in the way of its task database: another program
// holding the database's lock across minutes, another file renamed over the database, and a
// database that cannot be written.

#include "ListsFixture.h"
#include "MainWindowFixture.h"

#include "runtime/controls/ReportList.h"
#include "runtime/dao/FileId.h"
#include "runtime/controls/StatusBar.h"
#include "runtime/vb/Settings.h"
#include "storage/DatabaseFileWatch.h"
#include "storage/DatabaseIdentity.h"
#include "storage/StorageMessages.h"
#include "storage/WriteAccess.h"
#include "storage/mLogin.h"
#include "tests/support/OtherConnection.h"
#include "tests/support/SecondFileSystem.h"
#include "texts/InterfaceTexts.h"
#include "ui/editor/Form2.h"
#include "ui/main/LaterStart.h"
#include "ui/main/mMainWindow.h"
#include "ui/main/NoticeWindow.h"
#include "ui/main/TaskEditorOpener.h"
#include "ui/reminders/ReminderHandler.h"
#include "runtime/controls/VbComboBox.h"
#include "runtime/os/MessageBoxes.h"

#include <QApplication>
#include <QFile>
#include <QMouseEvent>
#include <QTextDocumentFragment>
#include <QLabel>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <cstdio>
#include <functional>
#include <optional>

namespace maintest {
namespace {

using testsupport::OtherConnection;

/// The notes of TasksLog with their event times and missed marks, "note@time[ missed]".
QStringList historyIn(OtherConnection& connection) {
    // A row reads like "note@2025-01-15 10:01:00", with " missed" added for a reminder that was
    // caught up later. Sorting by ID gives the order of recording, so a comparison also finds
    // reminders written in the wrong order or twice.
    return connection.texts("SELECT Note || '@' || EventTime || CASE WHEN Missed <> 0 THEN ' missed' ELSE '' END "
                            "FROM TasksLog ORDER BY ID");
}

class DatabaseTrouble : public MainWindowTest {
protected:
    /// The main window loaded on the connected database, which it watches at its path.
    Form1& loadWatchingTheFile() {
        Form1& window = load();
        // The connection's own noting is repeated by hand here, since this fixture connects
        // without it. The file at the path is noted before the first tick, so a file put there
        // later can be told from the one in use.
        storage::NoteConnected();
        storage::NoteDatabaseFile();
        tickAt(at(10, 0, 21));
        return window;
    }
    int balloonsTitled(const QString& title) const {
        int n = 0;
        for (const auto& balloon : tray->balloons) n += balloon.title == title ? 1 : 0;
        return n;
    }
    /// A copy of the database with one more one-time task, `note` at `event`, renamed over it.
    void renameOtherDatabaseOver(const QString& note, vb::VbDate event) {
        // The extra task is written into a copy that then takes the path by rename. The name
        // changes over in one step, while a connection already open goes on reading the old file,
        // which is the state the window has to notice. The LastTime of 9:00 lies before the event,
        // so the task is still to come.
        const QString incoming = documents.file(QStringLiteral("incoming.qlby"));
        ASSERT_TRUE(QFile::copy(db.path(), incoming));
        OtherConnection other(incoming);
        const QString insert = QStringLiteral("INSERT INTO Tasks (Note, Type, Time, Active, Done, AcionType, LastTime) "
                                              "VALUES ('%1', 5, '%2', 1, 0, 1, '2025-01-15 09:00:00')")
                                   .arg(note, event.toStorageText());
        ASSERT_TRUE(other.run(insert.toUtf8().constData()));
        ASSERT_EQ(std::rename(QFile::encodeName(incoming).constData(), QFile::encodeName(db.path()).constData()), 0);
    }
};

TEST_F(DatabaseTrouble, AMinuteLockedByAnotherProgramIsRecordedAtItsMinuteOnceTheLockIsGone) {
    addTask(TaskRow::once(at(10, 1)), QStringLiteral("at ten past one"), at(9, 0));
    load();
    tickAt(at(10, 0, 21));
    OtherConnection other(db.path());
    // An immediate transaction takes SQLite's write lock: no other connection can record anything
    // until it is rolled back.
    ASSERT_TRUE(other.run("BEGIN IMMEDIATE"));
    tickAt(at(10, 1, 2));
    EXPECT_EQ(db.count(QStringLiteral("TasksLog")), 0);
    EXPECT_TRUE(reports->reports.isEmpty()) << "a busy database is no program error";
    ASSERT_TRUE(other.run("ROLLBACK"));

    // One second after the failed try the lock is already gone, but the window still rests. At
    // 10:01:08, six seconds after the try, it records the minute under 10:01:00, not under the
    // time of the retry.
    tickAt(at(10, 1, 3));
    EXPECT_EQ(db.count(QStringLiteral("TasksLog")), 0) << "a few seconds' rest after a busy try";
    tickAt(at(10, 1, 8));
    EXPECT_EQ(historyIn(other), QStringList{QStringLiteral("at ten past one@2025-01-15 10:01:00")});
    EXPECT_TRUE(notice().isEmpty());
    EXPECT_TRUE(reports->reports.isEmpty());
}

TEST_F(DatabaseTrouble, ALockHeldForMinutesIsToldOnceWorkWaitedAMinuteAndTheOwedMinuteKeepsItsTime) {
    addTask(TaskRow::once(at(10, 1)), QStringLiteral("at ten past one"), at(9, 0));
    addTask(TaskRow::once(at(10, 5)), QStringLiteral("at ten past five"), at(9, 0));
    load();
    tickAt(at(10, 0, 21));
    OtherConnection other(db.path());
    ASSERT_TRUE(other.run("BEGIN IMMEDIATE"));
    // The wait starts with the failed try at 10:01:02. At 10:02:00 it is 58 seconds old and
    // nothing is said; at 10:02:05 it is 63 seconds old and the notice appears.
    for (const vb::VbDate busy : {at(10, 1, 2), at(10, 2, 0)}) tickAt(busy);
    EXPECT_TRUE(notice().isEmpty()) << "under a minute is a moment's wait";
    EXPECT_EQ(balloonsTitled(lggDatabaseBusyTitle), 0);
    tickAt(at(10, 2, 5));
    EXPECT_EQ(notice(), lggStatusDatabaseBusy) << "told once work has waited a minute, while it waits";
    EXPECT_TRUE(noticeText().contains(db.path())) << qPrintable(noticeText());
    for (const vb::VbDate busy : {at(10, 3, 0), at(10, 4, 30)}) tickAt(busy);
    // Two more busy ticks followed, yet the balloon count stays at one: the notice stands for the
    // whole wait and is not repeated by its ticks.
    EXPECT_EQ(balloonsTitled(lggDatabaseBusyTitle), 1) << "told once";
    ASSERT_TRUE(other.run("ROLLBACK"));

    // One tick records both minutes, the one held back since 10:01 and the current 10:05, in order
    // of time. Neither entry carries " missed", which a catch-up would have added.
    tickAt(at(10, 5, 1));
    EXPECT_EQ(historyIn(other), (QStringList{QStringLiteral("at ten past one@2025-01-15 10:01:00"),
                                            QStringLiteral("at ten past five@2025-01-15 10:05:00")}))
        << "the minute the lock held back is checked as itself, not caught up as missed";
    EXPECT_TRUE(notice().isEmpty()) << "the notice goes with the wait";
    EXPECT_TRUE(reports->reports.isEmpty());
}

TEST_F(DatabaseTrouble, ALastTimeStampedByACatchUpNeverHidesTheMinuteWhoseCheckWaited) {
    // Every five minutes; a catch-up up to 10:10 has stamped LastTime 10:10:05 on the task, and
    // the check of 10:10 then found the file held by another program.
    const qint32 task = addTask(TaskRow::hourly(QStringLiteral("0|5|10|15|20|25|30|35|40|45|50|55"), at(9, 0)),
                                QStringLiteral("every five minutes"), at(10, 5));
    load();
    tickAt(at(10, 0, 21));
    tickAt(at(10, 9, 1));
    // Written straight into the row: a LastTime five seconds after the 10:10:00 event. A check
    // that took LastTime alone as proof of recording would skip that event.
    db.update(task, QStringLiteral("LastTime"), vb::DateTimeSerial(2025, 1, 15, 10, 10, 5));
    OtherConnection other(db.path());
    ASSERT_TRUE(other.run("BEGIN EXCLUSIVE"));
    // This is the first tick in the minute 10:10, and it meets the lock, so the minute's check is
    // still owed when the clock reaches 10:11.
    tickAt(at(10, 10, 50));
    ASSERT_TRUE(other.run("ROLLBACK"));
    tickAt(at(10, 11, 0));
    const QStringList history = historyIn(other);
    // Exactly one entry without the missed mark: the minute is neither lost to the later LastTime
    // nor recorded again. Other entries are not judged here.
    EXPECT_EQ(history.count(QStringLiteral("every five minutes@2025-01-15 10:10:00")), 1) << qPrintable(history.join(QLatin1Char(',')));
    EXPECT_TRUE(reports->reports.isEmpty());
}

TEST_F(DatabaseTrouble, ATaskDatabaseRenamedOverTheFileInUseIsTakenIntoUseAtTheNextMinute) {
    addTask(TaskRow::once(at(10, 1)), QStringLiteral("in the old file"), at(9, 0));
    Form1& window = load();
    storage::NoteDatabaseFile();  // as the connection notes it
    tickAt(at(10, 0, 21));
    // The copy is made before anything of 10:01 is recorded, so its own tasks still owe both 10:01
    // and 10:02.
    renameOtherDatabaseOver(QStringLiteral("in the new file"), at(10, 2));

    tickAt(at(10, 1, 1));
    EXPECT_TRUE(log.calls.contains(QStringLiteral("closeUnchangedEditors")))
        << "the editors without unsaved edits close; nothing is asked";
    EXPECT_FALSE(log.calls.contains(QStringLiteral("closeEditorsForDatabaseChange")));
    // Closing comes first, so only the editors kept for their unsaved edits are left to bind.
    // indexOf gives -1 for a call that was not made, so this comparison also fails when the
    // binding is left out.
    EXPECT_GT(log.calls.indexOf(QStringLiteral("bindKeptEditorsToDatabaseInUse")),
              log.calls.indexOf(QStringLiteral("closeUnchangedEditors")))
        << "an editor kept with unsaved edits saves into the file now in use";
    EXPECT_EQ(notice(), lggStatusDatabaseReplaced) << "the user learns which file is in use now";
    EXPECT_TRUE(noticeText().contains(db.path()));
    // A second tick in the same minute gives a doubled recording the chance to show before the
    // history is read.
    tickAt(at(10, 1, 2));
    tickAt(at(10, 2, 1));
    OtherConnection now(db.path());
    EXPECT_EQ(historyIn(now), (QStringList{QStringLiteral("in the old file@2025-01-15 10:01:00"),
                                          QStringLiteral("in the new file@2025-01-15 10:02:00")}))
        << "the copy's minute of 10:01 is recorded in it as well, once";
    EXPECT_TRUE(window.tmrCheck.isActive());
    EXPECT_TRUE(boxes->shown.isEmpty()) << "a tick never waits on a question";
    EXPECT_TRUE(reports->reports.isEmpty()) << reports->reports.join(QLatin1Char('\n')).toStdString();
}

// A task database with an identity of its own renamed over the path is told as a different
// database, not as a copy of the one in use; once the user's own file is renamed back, what was
// said goes, from the status bar and from the notices.
TEST_F(DatabaseTrouble, ADifferentDatabaseAtThePathIsToldAsOneUntilTheUsersOwnFileIsBack) {
    // Without desktop services the notices go to the notice window, where the test can read their
    // text and see them withdrawn.
    withoutDesktopServices();
    Form1& window = loadWatchingTheFile();
    const QString own = documents.file(QStringLiteral("own.qlby"));
    const QString theirs = documents.file(QStringLiteral("theirs.qlby"));
    // A plain copy carries the identity of the file it was made from, so the record inside it has
    // to be rewritten before it can count as another database.
    ASSERT_TRUE(QFile::copy(db.path(), theirs));
    {
        // Another database, whose identity was made for its own file.
        const std::optional<dao::files::FileId> file = dao::files::fileIdAt(theirs);
        ASSERT_TRUE(file.has_value());
        OtherConnection other(theirs);
        // The record also names the path and the device and inode it was made for. These have to
        // fit the file itself, or the file would look like a copy that had been moved. A rename
        // within the file system keeps the inode, so that part still fits later.
        const QString record = QStringLiteral("UPDATE DatabaseIdentity SET Identity = 'theirs', Path = '%1', File = '%2:%3'")
                                   .arg(theirs).arg(file->device).arg(file->inode);
        ASSERT_TRUE(other.run(record.toUtf8().constData())) << other.error().toStdString();
    }
    const auto renameOver = [&](const QString& from) {
        ASSERT_EQ(std::rename(QFile::encodeName(from).constData(), QFile::encodeName(db.path()).constData()), 0);
    };
    // Picks out the notices about the database file by their key, so an unrelated notice in the
    // same window does not disturb the comparison. No window at all counts as an empty list.
    const auto noticesOfTheFile = [] {
        QStringList texts;
        if (const mainwindow::NoticeWindow* notices = mainwindow::NoticeWindow::shown())
            for (const mainwindow::Notice& notice : notices->notices())
                if (notice.key == storage::NoticeKey::databaseFile()) texts << notice.text;
        return texts;
    };
    // The user's file is moved aside instead of being overwritten, so that the very same file can
    // be renamed back below and recognized as their own.
    ASSERT_EQ(std::rename(QFile::encodeName(db.path()).constData(), QFile::encodeName(own).constData()), 0);
    renameOver(theirs);
    // Asks for the look at the file directly, without having to bring the clock to the next
    // minute.
    window.watchDatabaseFile();
    ASSERT_FALSE(gNotConnected);
    EXPECT_EQ(storage::connectedDatabase().identity, QStringLiteral("theirs")) << "it keeps its own identity";
    EXPECT_EQ(notice(), lggStatusDatabaseDifferent);
    EXPECT_EQ(noticesOfTheFile(), QStringList{lggDatabaseDifferent.arg(db.path())});

    renameOver(own);
    window.watchDatabaseFile();
    ASSERT_FALSE(gNotConnected);
    EXPECT_EQ(notice(), QString()) << "the user's own file is back";
    EXPECT_EQ(noticesOfTheFile(), QStringList());
    EXPECT_TRUE(reports->reports.isEmpty()) << reports->reports.join(QLatin1Char('\n')).toStdString();
}

TEST_F(DatabaseTrouble, AFileThatIsNoTaskDatabaseIsToldOnceAndTheNextTaskDatabaseThereIsTakenIntoUse) {
    addTask(TaskRow::once(at(10, 3)), QStringLiteral("at ten past three"), at(9, 0));
    Form1& window = load();
    storage::NoteDatabaseFile();
    tickAt(at(10, 0, 21));
    // The copy has to be taken while the path still holds a readable database, because the text
    // file is about to replace it.
    const QString saved = documents.file(QStringLiteral("saved.qlby"));
    ASSERT_TRUE(QFile::copy(db.path(), saved));
    const QString text = documents.file(QStringLiteral("notes.txt"));
    {
        QFile file(text);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a database, but long enough to be read as one: ");
        // The padding makes the file longer than the 100 bytes of an SQLite header, so it is
        // refused for its content and not for being too short.
        file.write(QByteArray(200, 'x'));
    }
    ASSERT_EQ(std::rename(QFile::encodeName(text).constData(), QFile::encodeName(db.path()).constData()), 0);

    tickAt(at(10, 1, 1));
    EXPECT_TRUE(gNotConnected) << "nothing is recorded into a file nobody reaches";
    EXPECT_EQ(notice(), lggStatusDatabaseMissing);
    EXPECT_TRUE(noticeText().contains(db.path())) << qPrintable(noticeText());
    // Two more looks at the same unusable file, one direct and one by the next minute's tick, must
    // not tell the user again.
    window.watchDatabaseFile();
    tickAt(at(10, 2, 1));
    EXPECT_EQ(balloonsTitled(lggDatabaseBusyTitle), 1) << "said once";

    ASSERT_EQ(std::rename(QFile::encodeName(saved).constData(), QFile::encodeName(db.path()).constData()), 0);
    window.watchDatabaseFile();
    EXPECT_FALSE(gNotConnected);
    // What comes back is a copy, a different file from the one first connected, so it is told as a
    // replacement. The same file coming back would clear the notice instead.
    EXPECT_EQ(notice(), lggStatusDatabaseReplaced);
    tickAt(at(10, 3, 1));
    tickAt(at(10, 3, 2));
    OtherConnection now(db.path());
    EXPECT_EQ(historyIn(now), QStringList{QStringLiteral("at ten past three@2025-01-15 10:03:00")});
    EXPECT_TRUE(reports->reports.isEmpty()) << reports->reports.join(QLatin1Char('\n')).toStdString();
}

TEST_F(DatabaseTrouble, WhileTheFileCannotBeWrittenRemindersComeAtTheirMinuteAndAreRecordedOnceItCanBe) {
    addTask(TaskRow::once(at(10, 1)), QStringLiteral("at ten past one"), at(9, 0));
    db.addTo(QStringLiteral("TasksShow"), occurrence(5, 1, at(9, 0), at(9, 0), at(9, 0)).note(QStringLiteral("due")));
    // The folder is what gets locked, because SQLite creates its journal beside the database and
    // cannot write without it. Where the folder cannot be made read-only for this process, the
    // test is skipped with the reason.
    testsupport::ReadOnlyFolder readOnly(QFileInfo(db.path()).absolutePath());
    if (!readOnly.active()) GTEST_SKIP() << readOnly.why().toStdString();
    // Connected as a start connects a file in a folder that cannot be written.
    ASSERT_TRUE(mLogin::LoginCnn(true));
    ASSERT_TRUE(gDatabaseReadOnly);
    Form1& window = load();
    EXPECT_EQ(window.dueEntries().keys().size(), 1);
    EXPECT_EQ(notice(), lggStatusDatabaseNotWritable);
    EXPECT_TRUE(noticeText().contains(db.path()));
    tickAt(at(10, 0, 21));
    tickAt(at(10, 1, 2));
    ASSERT_EQ(window.dueEntries().keys().size(), 2) << "the reminder of 10:01 comes at its minute";
    // The key is copied before the folder is released. It is owed at that time, and the same place
    // in the list has to hold a real row of the file later.
    const scheduler::OccurrenceKey shown = window.dueEntries().keys().at(1);
    EXPECT_EQ(db.count(QStringLiteral("TasksLog")), 0) << "nothing reaches the file while it cannot be written";

    readOnly.release();
    // A tick alone, six seconds after the last one, finds the file writable again and records what
    // was owed; no new login is asked of the user.
    tickAt(at(10, 1, 8));
    EXPECT_TRUE(notice().isEmpty());
    EXPECT_FALSE(gDatabaseReadOnly);
    OtherConnection file(db.path());
    EXPECT_EQ(historyIn(file), QStringList{QStringLiteral("at ten past one@2025-01-15 10:01:00")})
        << "recorded once, at its own minute";
    // The row that was there from the start plus the one just recorded. Three would mean that the
    // owed reminder was written twice.
    EXPECT_EQ(db.count(QStringLiteral("TasksShow")), 2);
    ASSERT_EQ(window.dueEntries().keys().size(), 2);
    EXPECT_TRUE(shown.isOwed()) << "while owed, the reminder's row is no row of the file";
    EXPECT_FALSE(window.dueEntries().keys().at(1).isOwed()) << "the list shows the row now recorded";
    EXPECT_TRUE(reports->reports.isEmpty()) << reports->reports.join(QLatin1Char('\n')).toStdString();
}

// A file of an older layout that could only be read at start is brought up to the current
// layout as soon as it can be written, by the upgrade a start runs, before what came due
// meanwhile is recorded into it; nothing of it asks the user.
TEST_F(DatabaseTrouble, AnOlderLayoutReadOnlyAtStartIsUpgradedOnceItCanBeWrittenAndItsMinuteRecordedOnce) {
    addTask(TaskRow::once(at(10, 1)), QStringLiteral("at ten past one"), at(9, 0));
    // The indexes SQLite makes for itself have no sql text and cannot be dropped, so both this
    // query and the one that picks the indexes to drop leave them out.
    const char* const layoutQuery = "SELECT type || ' ' || name FROM sqlite_master WHERE sql IS NOT NULL";
    // What the current layout has and a file made before the claims table and the read
    // indexes lacks.
    const QStringList newerParts = {
        QStringLiteral("table DueClaims"),          QStringLiteral("index TasksLog_EventTask"),
        QStringLiteral("index TasksShow_EventTask"), QStringLiteral("index TasksLog_ExecutedTime"),
        QStringLiteral("index Tasks_ActiveSchedules"), QStringLiteral("index Tasks_Done"),
    };
    // The newer parts the file lacks, in one line.
    const auto lacking = [&](OtherConnection& file) {
        QStringList missing;
        const QStringList layout = file.texts(layoutQuery);
        for (const QString& part : newerParts)
            if (!layout.contains(part)) missing << part;
        return missing.join(QStringLiteral(", ")).toStdString();
    };
    {
        OtherConnection file(db.path());
        // All index names are read before the first DROP runs, so the schema is not changed under
        // a query that is still reading it.
        for (const QString& index : file.texts("SELECT name FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL"))
            ASSERT_TRUE(file.run(("DROP INDEX " + index).toUtf8().constData())) << file.error().toStdString();
        ASSERT_TRUE(file.run("DROP TABLE IF EXISTS DueClaims")) << file.error().toStdString();
        // Confirms that the file really lacks every newer part. Without this the check at the end
        // could pass although no upgrade had run.
        ASSERT_EQ(lacking(file), newerParts.join(QStringLiteral(", ")).toStdString());
    }
    testsupport::ReadOnlyFolder readOnly(QFileInfo(db.path()).absolutePath());
    if (!readOnly.active()) GTEST_SKIP() << readOnly.why().toStdString();
    ASSERT_TRUE(mLogin::LoginCnn(true));
    ASSERT_TRUE(gDatabaseReadOnly);
    Form1& window = load();
    tickAt(at(10, 0, 21));
    tickAt(at(10, 1, 2));
    ASSERT_EQ(window.dueEntries().keys().size(), 1) << "the reminder comes at its minute";

    readOnly.release();
    // One tick does both steps, and their order matters: the minute can only be recorded properly
    // into a file that has the current layout, with its claims table.
    tickAt(at(10, 1, 8));
    EXPECT_FALSE(gDatabaseReadOnly);
    EXPECT_TRUE(notice().isEmpty());
    OtherConnection file(db.path());
    EXPECT_EQ(lacking(file), "") << "the layout a start would have given it";
    EXPECT_EQ(historyIn(file), QStringList{QStringLiteral("at ten past one@2025-01-15 10:01:00")});
    EXPECT_TRUE(boxes->shown.isEmpty());
    EXPECT_TRUE(reports->reports.isEmpty()) << reports->reports.join(QLatin1Char('\n')).toStdString();
}

// The user's answer to a reminder while the file cannot be written is kept, and the notice that
// says so stands for as long as that is true: once the file can be written and the answer is
// written into it, the notice is taken back, and no window stays titled that the file cannot be
// written.
TEST_F(DatabaseTrouble, TheNoticeThatAnAnswerIsKeptGoesOnceTheAnswerIsWritten) {
    // The real handler takes the place of the fixture's recorder, because this test follows an
    // answer from the button to the file and a recorded call would write nothing.
    registry::Scoped<mainwindow::ReminderHandling> handling{std::make_shared<reminders::ReminderHandler>()};
    withoutDesktopServices();
    db.addTo(QStringLiteral("TasksShow"), occurrence(5, 1, at(9, 0), at(9, 0), at(9, 0)).note(QStringLiteral("due")));
    testsupport::ReadOnlyFolder readOnly(QFileInfo(db.path()).absolutePath());
    if (!readOnly.active()) GTEST_SKIP() << readOnly.why().toStdString();
    ASSERT_TRUE(mLogin::LoginCnn(true));
    Form1& window = load();
    tickAt(at(10, 0, 21));
    ASSERT_EQ(window.dueEntries().keys().size(), 1);
    // Looks for the exact sentence with the current database path, so a different notice about the
    // same file does not count as this one.
    const auto answerKeptTold = [] {
        const mainwindow::NoticeWindow* notices = mainwindow::NoticeWindow::shown();
        if (notices == nullptr) return false;
        for (const mainwindow::Notice& notice : notices->notices())
            if (notice.text == lggOwedAnswerKept.arg(gDatabasePath)) return true;
        return false;
    };
    mainwindow::reminderHandling().TaskShowOK(window.dueEntries().keys().at(0));
    ASSERT_TRUE(answerKeptTold());
    // A tick and a popup refresh while the folder is still locked are what could wrongly drop the
    // notice. The count of 1 below shows that the answered row is still in the file, so the notice
    // is still true.
    tickAt(at(10, 0, 30));
    mainwindow::reminderHandling().UpdatePopups();
    EXPECT_TRUE(answerKeptTold()) << "while the file cannot be written";
    EXPECT_EQ(db.count(QStringLiteral("TasksShow")), 1);

    readOnly.release();
    // The tick finds the file writable again and the refresh brings the popups up to date; after
    // both, the answered row has gone from TasksShow.
    tickAt(at(10, 0, 40));
    mainwindow::reminderHandling().UpdatePopups();
    EXPECT_EQ(db.count(QStringLiteral("TasksShow")), 0) << "the answer is written";
    EXPECT_FALSE(answerKeptTold()) << "and its notice taken back";
    // The notice was the last one listed, so its window has to close with it instead of staying
    // open empty.
    EXPECT_EQ(mainwindow::NoticeWindow::shown(), nullptr) << "nothing stale stays";
    EXPECT_TRUE(reports->reports.isEmpty()) << reports->reports.join(QLatin1Char('\n')).toStdString();
}

TEST_F(DatabaseTrouble, AFolderThatTurnsReadOnlyWhileRunningIsAWaitAndItsMinuteIsRecordedOnce) {
    addTask(TaskRow::once(at(10, 1)), QStringLiteral("at ten past one"), at(9, 0));
    // The login comes before the folder is locked, the other way round from the tests above: the
    // connection was opened for writing, and the trouble first shows when the tick of 10:01 tries
    // to record.
    ASSERT_TRUE(mLogin::LoginCnn(true));
    Form1& window = load();
    tickAt(at(10, 0, 21));
    testsupport::ReadOnlyFolder readOnly(QFileInfo(db.path()).absolutePath());
    if (!readOnly.active()) GTEST_SKIP() << readOnly.why().toStdString();
    tickAt(at(10, 1, 2));
    EXPECT_EQ(notice(), lggStatusDatabaseNotWritable);
    EXPECT_EQ(balloonsTitled(lggDatabaseNotWritableTitle), 1) << "its title says what is wrong";
    // The two balloon titles tell the user different things. With a lock reminders wait, with an
    // unwritable file they still come at their minute, so the title for a busy database would be
    // wrong here.
    EXPECT_EQ(balloonsTitled(lggDatabaseBusyTitle), 0) << "reminders do not wait";
    EXPECT_EQ(window.dueEntries().keys().size(), 1) << "the reminder comes at its minute";
    EXPECT_EQ(db.count(QStringLiteral("TasksLog")), 0);
    EXPECT_TRUE(reports->reports.isEmpty()) << reports->reports.join(QLatin1Char('\n')).toStdString();
    readOnly.release();
    tickAt(at(10, 1, 8));
    EXPECT_TRUE(notice().isEmpty());
    OtherConnection file(db.path());
    EXPECT_EQ(historyIn(file), QStringList{QStringLiteral("at ten past one@2025-01-15 10:01:00")});
    EXPECT_TRUE(reports->reports.isEmpty()) << reports->reports.join(QLatin1Char('\n')).toStdString();
}

// The first write to meet the file read-only is the user's own Save: the refusal says why, in
// one message; no notice of the same news opens beside it (without a notification area or
// service it would be a window of its own), and the status bar keeps the state. A second press
// is refused the same way.
TEST_F(DatabaseTrouble, TheFirstSaveThatMeetsTheFileReadOnlySaysWhyInOneMessage) {
    withoutDesktopServices();
    ASSERT_TRUE(mLogin::LoginCnn(true));
    load();
    tickAt(at(10, 0, 21));
    // The real opener is registered only now, after the window has loaded, so that the call below
    // builds a real editor and not an entry in the call log.
    registry::Scoped<mainwindow::TaskEditorWindows> realEditors{std::make_shared<mainwindow::TaskEditorOpener>()};
    mainwindow::taskEditorWindows().openTaskEditor(0, false, false);
    ASSERT_EQ(Form2::openEditors().size(), 1) << reports->reports.join(QLatin1Char('\n')).toStdString();
    // QPointer turns null when the editor is destroyed, so the loop can check that a refused Save
    // did not close it without touching a deleted window.
    const QPointer<Form2> editor = Form2::openEditors().first();
    editor->cmbType->setListIndex(scheduler::ttDaily);
    editor->fdNote->setPlainText(QStringLiteral("Call the plumber"));
    // Locked only after the editor is open and filled in, so the click on Save is the first write
    // that meets the read-only folder.
    testsupport::ReadOnlyFolder readOnly(QFileInfo(db.path()).absolutePath());
    if (!readOnly.active()) GTEST_SKIP() << readOnly.why().toStdString();
    for (int press = 1; press <= 2; ++press) {
        SCOPED_TRACE(press);
        boxes->shown.clear();
        QTest::mouseClick(editor->bnSave, Qt::LeftButton);
        // Lets queued events run first, so a notice window that opens with a delay would be there
        // when the checks look for it.
        QCoreApplication::processEvents();
        ASSERT_EQ(boxes->shown.size(), 1) << "one message";
        EXPECT_EQ(boxes->shown[0].prompt, lggDatabaseNotWritableNow.arg(db.path(), storage::NotWritableReasonText(db.path())));
        EXPECT_EQ(mainwindow::NoticeWindow::shown(), nullptr) << "the same news is not told beside it";
        EXPECT_EQ(notice(), lggStatusDatabaseNotWritable);
        ASSERT_FALSE(editor.isNull());
        EXPECT_TRUE(editor->isVisible());
        // The typed text must survive both refusals, since it exists nowhere but in the open
        // editor.
        EXPECT_EQ(editor->fdNote->toPlainText(), QStringLiteral("Call the plumber"));
    }
    EXPECT_EQ(db.count(QStringLiteral("Tasks")), 0);
    EXPECT_TRUE(reports->reports.isEmpty()) << reports->reports.join(QLatin1Char('\n')).toStdString();
    delete editor;
}

TEST_F(DatabaseTrouble, AFullDiskAtADueMinuteIsAWaitAndTheMinuteIsRecordedOnceSpaceReturns) {
    // A separate file system of 1 MiB can be filled without touching the real disk. Where it
    // cannot be mounted the test is skipped, because filling would then hit the shared disk.
    testsupport::SecondFileSystem small(QFileInfo(db.path()).absolutePath(), 1024 * 1024);
    if (!small.ownMount()) GTEST_SKIP() << small.how().toStdString();
    addTask(TaskRow::once(at(10, 1)), QStringLiteral("at ten past one"), at(9, 0));
    // From here on the window works on the copy in the small file system, so the history is read
    // through gDatabasePath at the end and not through db.
    gDatabasePath = small.path() + QStringLiteral("/tasks.qlby");
    ASSERT_TRUE(QFile::copy(db.path(), gDatabasePath));
    ASSERT_TRUE(mLogin::LoginCnn(true));
    Form1& window = load();
    tickAt(at(10, 0, 21));
    // Another program fills the disk.
    const QString filler = small.path() + QStringLiteral("/filler");
    {
        QFile fill(filler);
        ASSERT_TRUE(fill.open(QIODevice::WriteOnly));
        const QByteArray block(64 * 1024, 'x');
        // Writes blocks of 64 KiB until one does not fit whole. Sixteen would make up the full 1
        // MiB, so the loop ends after at most that many.
        while (fill.write(block) == block.size()) {
        }
    }
    tickAt(at(10, 1, 2));
    EXPECT_EQ(notice(), lggStatusDatabaseNotWritable);
    EXPECT_EQ(window.dueEntries().keys().size(), 1) << "the reminder comes all the same";
    EXPECT_TRUE(reports->reports.isEmpty()) << "a full disk is no program error";

    // Removing the filler gives the space back, and the tick six seconds after the failed one
    // retries the recording without a new login.
    ASSERT_TRUE(QFile::remove(filler));
    tickAt(at(10, 1, 8));
    EXPECT_TRUE(notice().isEmpty());
    OtherConnection file(gDatabasePath);
    EXPECT_EQ(historyIn(file), QStringList{QStringLiteral("at ten past one@2025-01-15 10:01:00")});
    EXPECT_TRUE(reports->reports.isEmpty()) << reports->reports.join(QLatin1Char('\n')).toStdString();
}

TEST_F(DatabaseTrouble, AFileDamagedInPlaceIsToldWithoutAProgramErrorAndTakenBackOncePutRight) {
    addTask(TaskRow::once(at(10, 3)), QStringLiteral("at ten past three"), at(9, 0));
    load();
    storage::NoteConnected();  // as the connection notes it
    storage::NoteDatabaseFile();
    tickAt(at(10, 0, 21));
    const QString good = documents.file(QStringLiteral("good.qlby"));
    ASSERT_TRUE(QFile::copy(db.path(), good));
    {
        QFile file(db.path());
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // Cutting the file in half and overwriting its first 4096 bytes destroys the SQLite header
        // and part of the pages. The path still leads to the same inode, so this has to be told as
        // damage, not as a replacement.
        ASSERT_TRUE(file.resize(file.size() / 2));
        file.seek(0);
        file.write(QByteArray(4096, '\xff'));  // a failed copy over the start of the file
    }
    tickAt(at(10, 1, 1));
    tickAt(at(10, 2, 1));
    EXPECT_EQ(notice(), lggStatusDatabaseDamaged);
    EXPECT_TRUE(noticeText().contains(db.path()));
    EXPECT_EQ(balloonsTitled(lggDatabaseBusyTitle), 1) << "told once";
    EXPECT_TRUE(reports->reports.isEmpty()) << reports->reports.join(QLatin1Char('\n')).toStdString();

    // Put right in place (a backup copied over it): read again at the next minute.
    {
        QFile file(db.path());
        QFile backup(good);
        // Truncating and rewriting keeps the inode as well, unlike a rename. That is why the
        // notice goes away entirely below, where a renamed copy would be told as replaced.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate) && backup.open(QIODevice::ReadOnly));
        file.write(backup.readAll());
    }
    tickAt(at(10, 3, 1));
    // The second tick of the minute makes sure that the recovery and the check of 10:03 have both
    // had their turn before the history is read.
    tickAt(at(10, 3, 2));
    EXPECT_TRUE(notice().isEmpty()) << "the database reads again: nothing replaced it";
    OtherConnection file(db.path());
    EXPECT_TRUE(historyIn(file).contains(QStringLiteral("at ten past three@2025-01-15 10:03:00"))) << qPrintable(historyIn(file).join(QLatin1Char(',')));
    EXPECT_TRUE(reports->reports.isEmpty()) << reports->reports.join(QLatin1Char('\n')).toStdString();
}

// Refused at once, before any question: a file that is not there is named as missing, with the
// database that stays in use.
TEST_F(DatabaseTrouble, ALaterStartNamingAFileThatIsNoTaskDatabaseLeavesTheDatabaseInUse) {
    load();
    const QString inUse = gDatabasePath;
    const QString missing = documents.file(QStringLiteral("missing.qlby"));
    const struct {
        QString named;
        QString told;
    } cases[] = {
        {missing, lggHandedDatabaseMissing.arg(missing, inUse)},
        {documents.path(), storage::UnusableDatabaseMessage(documents.path(), false)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.named.toStdString());
        boxes->shown.clear();
        // If a question did come, this Yes would accept it, and the checks on the path, the number
        // of boxes and the button set would then fail.
        boxes->answers = {os::msgbox::vbYes};  // a question would be answered Yes
        mainwindow::OfferHandedDatabase(c.named);
        EXPECT_EQ(gDatabasePath, inUse);
        EXPECT_FALSE(gNotConnected);
        ASSERT_EQ(boxes->shown.size(), 1) << "no question first";
        EXPECT_EQ(boxes->shown.front().prompt, c.told);
        EXPECT_EQ(os::msgbox::buttonSet(boxes->shown.front().style), os::msgbox::vbOKOnly);
    }
    // An empty stored path shows that the refused name will not be opened by the next start
    // either.
    EXPECT_EQ(vb::GetSetting(mRegSettings::kProgramTitle, QStringLiteral("DatabaseLocation"), QStringLiteral("Path")),
              QString()) << "nothing is stored";
    EXPECT_TRUE(reports->reports.isEmpty());
}

TEST_F(DatabaseTrouble, ADeletedFileIsToldAsGoneInAWrappingTipAndNothingStaysSaidOnceItIsPutBack) {
    addTask(TaskRow::once(at(10, 3)), QStringLiteral("at ten past three"), at(9, 0));
    Form1& window = loadWatchingTheFile();
    const QString away = documents.file(QStringLiteral("away.qlby"));
    ASSERT_EQ(std::rename(QFile::encodeName(db.path()).constData(), QFile::encodeName(away).constData()), 0);

    tickAt(at(10, 1, 1));
    EXPECT_EQ(notice(), lggStatusDatabaseMissing);
    // The status text is marked up as rich text so that its tip can wrap. It is turned back into
    // plain text here, because markup and escaped characters would not match the message.
    EXPECT_EQ(QTextDocumentFragment::fromHtml(noticeText()).toPlainText(), lggDatabaseNotThere.arg(db.path()));
    QLabel tip;  // laid out as a tooltip lays out its text
    // Qt wraps the text of a tooltip only when it looks like rich text, and the label is told to
    // do the same. Plain text with a long path would stay on one line and exceed the 640 pixels.
    tip.setWordWrap(Qt::mightBeRichText(noticeText()));
    tip.setText(noticeText());
    EXPECT_LT(tip.sizeHint().width(), 640) << "the tip wraps";

    ASSERT_EQ(std::rename(QFile::encodeName(away).constData(), QFile::encodeName(db.path()).constData()), 0);
    // The same file is back under its name, so the connection returns without a replacement being
    // told, and 10:03 is recorded once although two ticks fall into that minute.
    window.watchDatabaseFile();
    EXPECT_FALSE(gNotConnected);
    EXPECT_TRUE(notice().isEmpty()) << "the same database is back: nothing replaced it";
    tickAt(at(10, 3, 1));
    tickAt(at(10, 3, 2));
    OtherConnection now(db.path());
    EXPECT_EQ(historyIn(now), QStringList{QStringLiteral("at ten past three@2025-01-15 10:03:00")});
    EXPECT_TRUE(reports->reports.isEmpty()) << reports->reports.join(QLatin1Char('\n')).toStdString();
}

// Another file renamed over the database asks for a login that waits for the user's next look
// at the window; the user opens another database meanwhile.
TEST_F(DatabaseTrouble, AnotherDatabaseTakenIntoUseLeavesNothingOfTheFileBeforeSaidOrWaiting) {
    Form1& window = loadWatchingTheFile();
    const QString other = documents.file(QStringLiteral("other.qlby"));
    const QString incoming = documents.file(QStringLiteral("incoming.qlby"));
    ASSERT_TRUE(QFile::copy(db.path(), other));
    ASSERT_TRUE(QFile::copy(db.path(), incoming));
    {
        OtherConnection withPassword(incoming);
        // The password together with DefaultIsFull = 0 means that this file cannot be taken into
        // use without asking, which is what leaves a login waiting after the tick.
        ASSERT_TRUE(withPassword.run("UPDATE AccessMode SET ReadOnlyPW = 'a password', DefaultIsFull = 0"));
    }
    ASSERT_EQ(std::rename(QFile::encodeName(incoming).constData(), QFile::encodeName(db.path()).constData()), 0);
    tickAt(at(10, 1, 1));
    ASSERT_FALSE(notice().isEmpty());

    // other is a plain copy without the password. Opening it has to drop the waiting login along
    // with the notice, as both belong to the file before.
    window.OpenDatabaseNamedByLaterStart(other);
    ASSERT_EQ(gDatabasePath, other);
    ASSERT_FALSE(gNotConnected);
    EXPECT_TRUE(notice().isEmpty()) << "nothing of the file before is said";
    // Set only after the other database is open: a login left waiting would now be answered with a
    // refusal and would disconnect, which makes it visible in gNotConnected.
    windows->loginAnswer = false;  // a login window would now be cancelled
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    // A press on the tabs counts as the user's look at the window, the moment a waiting login
    // would have been shown.
    QApplication::sendEvent(window.TabControl1, &press);
    EXPECT_FALSE(gNotConnected) << "no login of the file before waited to disconnect this one";
    EXPECT_EQ(gDatabasePath, other);
    EXPECT_TRUE(reports->reports.isEmpty()) << reports->reports.join(QLatin1Char('\n')).toStdString();
}

// Without a notification area or service the notice of the database's state is listed in the
// notice window; it is taken back once the state ends: a file moved away that comes back, a lock
// held for minutes that goes. A notice of a moment told beside it stays until it is read; the
// window with nothing left to say closes.
TEST_F(DatabaseTrouble, TheNoticeOfAStateLeavesTheNoticeWindowWhenTheStateEnds) {
    withoutDesktopServices();
    // Its recording meets the lock.
    addTask(TaskRow::once(at(10, 3)), QStringLiteral("at ten past three"), at(9, 0));
    Form1& window = loadWatchingTheFile();
    const QString away = documents.file(QStringLiteral("away.qlby"));
    // Opened before the file is moved. Renaming it away and back keeps the inode, so in the second
    // case this connection still locks the very file that the window uses.
    OtherConnection other(db.path());
    const auto move = [](const QString& from, const QString& to) {
        ASSERT_EQ(std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()), 0);
    };
    const mainwindow::Notice backup{lggQuillaby, QStringLiteral("The backup failed."), 2, {}};
    // The cases share one window and one clock that only moves forward, from 10:01:01 to 10:05:11,
    // so they have to run in this order and the first must leave its database connected.
    const struct {
        const char* state;
        std::function<void()> begin;
        QString told;
        std::function<void()> end;
        bool momentBeside;
    } cases[] = {
        {"moved away",
         [&] {
             move(db.path(), away);
             tickAt(at(10, 1, 1));
         },
         lggDatabaseNotThere.arg(db.path()),
         [&] {
             move(away, db.path());
             window.watchDatabaseFile();
         },
         false},
        {"held for minutes",
         [&] {
             ASSERT_TRUE(other.run("BEGIN IMMEDIATE"));
             // The first busy try is at 10:03:02, and at 10:04:05 it is 63 seconds old, past the
             // minute after which the user is told. The last tick, at 10:05:05, must leave the
             // notice standing.
             for (const vb::VbDate busy : {at(10, 3, 2), at(10, 4, 0), at(10, 4, 5), at(10, 5, 5)}) tickAt(busy);
         },
         lggDatabaseBusy.arg(db.path()),
         [&] {
             ASSERT_TRUE(other.run("ROLLBACK"));
             // Six seconds after the last busy try, so the rest between tries is over and the tick
             // really reaches the database, which ends the wait.
             tickAt(at(10, 5, 11));
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        // The momentary notice is told before the state begins, yet the state is expected as the
        // first entry below, so a notice of the database's state is listed ahead of older ones.
        if (c.momentBeside) mMain::DisplayBalloon(backup.title, backup.text, backup.iconKind);
        c.begin();
        ASSERT_NE(mainwindow::NoticeWindow::shown(), nullptr);
        ASSERT_EQ(mainwindow::NoticeWindow::shown()->notices().first().text, c.told);
        c.end();
        EXPECT_TRUE(notice().isEmpty());
        if (c.momentBeside) {
            ASSERT_NE(mainwindow::NoticeWindow::shown(), nullptr);
            // The whole list is compared, so the state's notice is gone and the backup notice has
            // kept its title, text and icon. The window takes its title from what is left.
            EXPECT_EQ(mainwindow::NoticeWindow::shown()->notices(), QList<mainwindow::Notice>{backup});
            EXPECT_EQ(mainwindow::NoticeWindow::shown()->windowTitle(), backup.title);
        } else {
            EXPECT_EQ(mainwindow::NoticeWindow::shown(), nullptr) << "nothing left to say";
        }
    }
    EXPECT_TRUE(reports->reports.isEmpty()) << reports->reports.join(QLatin1Char('\n')).toStdString();
}

}  // namespace
}  // namespace maintest
