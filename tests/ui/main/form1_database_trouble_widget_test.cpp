// The loaded main window when the world gets in the way of its task database: another program
// holding the database's lock across minutes, another file renamed over the database, and a
// database that cannot be written.

#include "ListsFixture.h"
#include "MainWindowFixture.h"

#include "runtime/controls/ReportList.h"
#include "runtime/controls/StatusBar.h"
#include "storage/DatabaseFileWatch.h"
#include "tests/support/OtherConnection.h"
#include "texts/InterfaceTexts.h"

#include <QFile>
#include <cstdio>

namespace maintest {
namespace {

using testsupport::OtherConnection;

/// The notes of TasksLog with their event times and missed marks, "note@time[ missed]".
QStringList historyIn(OtherConnection& connection) {
    return connection.texts("SELECT Note || '@' || EventTime || CASE WHEN Missed <> 0 THEN ' missed' ELSE '' END "
                            "FROM TasksLog ORDER BY ID");
}

class DatabaseTrouble : public MainWindowTest {
protected:
    QString notice() const {
        const controls::StatusBarPane* pane = gForm1->StatusBar->findPane(0);
        return pane != nullptr && pane->isVisible() ? pane->text() : QString();
    }
    int balloonsTitled(const QString& title) const {
        int n = 0;
        for (const auto& balloon : tray->balloons) n += balloon.title == title ? 1 : 0;
        return n;
    }
    /// A copy of the database with one more one-time task, `note` at `event`, renamed over it.
    void renameOtherDatabaseOver(const QString& note, vb::VbDate event) {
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
    ASSERT_TRUE(other.run("BEGIN IMMEDIATE"));
    tickAt(at(10, 1, 2));
    EXPECT_EQ(db.count(QStringLiteral("TasksLog")), 0);
    EXPECT_TRUE(reports->reports.isEmpty()) << "a busy database is no program error";
    ASSERT_TRUE(other.run("ROLLBACK"));

    tickAt(at(10, 1, 3));
    EXPECT_EQ(db.count(QStringLiteral("TasksLog")), 0) << "a few seconds' rest after a busy try";
    tickAt(at(10, 1, 8));
    EXPECT_EQ(historyIn(other), QStringList{QStringLiteral("at ten past one@2025-01-15 10:01:00")});
    EXPECT_TRUE(notice().isEmpty());
    EXPECT_TRUE(reports->reports.isEmpty());
}

TEST_F(DatabaseTrouble, ALockHeldForMinutesIsToldOnceAndItsMinutesAreCaughtUpAfter) {
    addTask(TaskRow::once(at(10, 1)), QStringLiteral("at ten past one"), at(9, 0));
    addTask(TaskRow::once(at(10, 5)), QStringLiteral("at ten past five"), at(9, 0));
    load();
    tickAt(at(10, 0, 21));
    OtherConnection other(db.path());
    ASSERT_TRUE(other.run("BEGIN IMMEDIATE"));
    for (const vb::VbDate busy : {at(10, 1, 2), at(10, 2, 0), at(10, 3, 0)}) tickAt(busy);
    EXPECT_TRUE(notice().isEmpty()) << "two minutes are a moment's wait";
    EXPECT_EQ(balloonsTitled(lggDatabaseBusyTitle), 0);
    tickAt(at(10, 4, 5));
    EXPECT_TRUE(notice().contains(db.path())) << qPrintable(notice());
    tickAt(at(10, 4, 30));
    EXPECT_EQ(balloonsTitled(lggDatabaseBusyTitle), 1) << "told once";
    ASSERT_TRUE(other.run("ROLLBACK"));

    tickAt(at(10, 5, 1));
    EXPECT_EQ(historyIn(other), (QStringList{QStringLiteral("at ten past one@2025-01-15 10:01:00 missed"),
                                            QStringLiteral("at ten past five@2025-01-15 10:05:00")}));
    EXPECT_TRUE(notice().isEmpty()) << "the notice goes with the wait";
    EXPECT_TRUE(reports->reports.isEmpty());
}

TEST_F(DatabaseTrouble, ATaskDatabaseRenamedOverTheFileInUseIsTakenIntoUseAtTheNextMinute) {
    addTask(TaskRow::once(at(10, 1)), QStringLiteral("in the old file"), at(9, 0));
    Form1& window = load();
    storage::NoteDatabaseFile();  // as the connection notes it
    tickAt(at(10, 0, 21));
    renameOtherDatabaseOver(QStringLiteral("in the new file"), at(10, 2));

    tickAt(at(10, 1, 1));
    EXPECT_TRUE(log.calls.contains(QStringLiteral("closeEditorsForDatabaseChange")))
        << "the windows of the old file close as at a database switch";
    tickAt(at(10, 1, 2));
    tickAt(at(10, 2, 1));
    OtherConnection now(db.path());
    EXPECT_EQ(historyIn(now), (QStringList{QStringLiteral("in the old file@2025-01-15 10:01:00"),
                                          QStringLiteral("in the new file@2025-01-15 10:02:00")}))
        << "the copy's minute of 10:01 is recorded in it as well, once";
    EXPECT_TRUE(window.tmrCheck.isActive());
    EXPECT_TRUE(reports->reports.isEmpty()) << reports->reports.join(QLatin1Char('\n')).toStdString();
}

TEST_F(DatabaseTrouble, AFileThatIsNoTaskDatabaseIsToldOnceAndTheNextTaskDatabaseThereIsTakenIntoUse) {
    addTask(TaskRow::once(at(10, 3)), QStringLiteral("at ten past three"), at(9, 0));
    Form1& window = load();
    storage::NoteDatabaseFile();
    tickAt(at(10, 0, 21));
    const QString saved = documents.file(QStringLiteral("saved.qlby"));
    ASSERT_TRUE(QFile::copy(db.path(), saved));
    const QString text = documents.file(QStringLiteral("notes.txt"));
    {
        QFile file(text);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a database, but long enough to be read as one: ");
        file.write(QByteArray(200, 'x'));
    }
    ASSERT_EQ(std::rename(QFile::encodeName(text).constData(), QFile::encodeName(db.path()).constData()), 0);

    tickAt(at(10, 1, 1));
    EXPECT_TRUE(gNotConnected) << "nothing is recorded into a file nobody reaches";
    EXPECT_TRUE(notice().contains(db.path())) << qPrintable(notice());
    window.watchDatabaseFile();
    tickAt(at(10, 2, 1));
    EXPECT_EQ(balloonsTitled(lggDatabaseBusyTitle), 1) << "said once";

    ASSERT_EQ(std::rename(QFile::encodeName(saved).constData(), QFile::encodeName(db.path()).constData()), 0);
    window.watchDatabaseFile();
    EXPECT_FALSE(gNotConnected);
    EXPECT_TRUE(notice().isEmpty());
    tickAt(at(10, 3, 1));
    tickAt(at(10, 3, 2));
    OtherConnection now(db.path());
    EXPECT_EQ(historyIn(now), QStringList{QStringLiteral("at ten past three@2025-01-15 10:03:00")});
    EXPECT_TRUE(reports->reports.isEmpty()) << reports->reports.join(QLatin1Char('\n')).toStdString();
}

TEST_F(DatabaseTrouble, ADatabaseThatCannotBeWrittenShowsItsListsAndDueRemindersAndRecordsNothing) {
    addTask(TaskRow::once(at(9, 30)), QStringLiteral("overdue"), at(9, 0));
    addTask(TaskRow::once(at(10, 1)), QStringLiteral("at ten past one"), at(9, 0));
    db.addTo(QStringLiteral("TasksShow"), occurrence(5, 1, at(9, 0), at(9, 0), at(9, 0)).note(QStringLiteral("due")));
    gDatabaseReadOnly = true;
    gReadOnly = true;
    Form1& window = load();
    EXPECT_EQ(window.repTasksOnce->records().count(), 2);
    EXPECT_EQ(window.repTasksShow->records().count(), 1);
    EXPECT_TRUE(window.tmrCheck.isActive());
    const int passes = reminders->passes;
    tickAt(at(10, 0, 21));
    tickAt(at(10, 1, 2));
    EXPECT_EQ(reminders->passes, passes + 2) << "the due reminders are shown at every tick";
    EXPECT_EQ(db.count(QStringLiteral("TasksLog")), 0) << "nothing recorded, not even as missed";
    EXPECT_EQ(db.count(QStringLiteral("TasksShow")), 1);
    EXPECT_TRUE(notice().contains(db.path())) << qPrintable(notice());
    EXPECT_EQ(balloonsTitled(lggDatabaseBusyTitle), 1);
    EXPECT_TRUE(reports->reports.isEmpty()) << reports->reports.join(QLatin1Char('\n')).toStdString();
}

}  // namespace
}  // namespace maintest
