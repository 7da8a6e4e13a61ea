// Damaged and hand-edited task rows among good ones: the check pass and the start-up catch-up
// leave out only the bad task, report it once, and record the good ones alike; no password is
// copied into the history; a second pass over the same minute elsewhere records nothing twice.

#include "tests/scheduler/support/PassRunner.h"
#include "tests/scheduler/support/SchedulerHosts.h"
#include "tests/scheduler/support/TaskDatabase.h"

#include "core/ProgramState.h"
#include "runtime/dao/DBEngine.h"
#include "runtime/dao/DaoErrors.h"
#include "runtime/dao/Recordset.h"
#include "scheduler/mCheckTasksFire.h"
#include "scheduler/mCheckTasksMissed.h"
#include "storage/TaskPasswords.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

using schedtest::at;
using schedtest::PassRunner;
using schedtest::TaskDatabase;
using schedtest::TaskRow;
using vb::Variant;
using vb::VbDate;

const VbDate kStart = at(2024, 5, 6);
const VbDate kNine = at(2024, 5, 6, 9, 0);

QList<qint32> historyTaskIds(const TaskDatabase& db) {
    QList<qint32> ids;
    for (const auto& row : db.history()) ids.append(row.taskId);
    return ids;
}

/// Writes a value as a hand-edit would, past the checks of the columns.
void handEdit(const TaskDatabase& db, qint32 taskId, const char* field, const char* sqlValue) {
    db.database().Execute(QStringLiteral("PRAGMA ignore_check_constraints = 1"));
    db.database().Execute(QStringLiteral("UPDATE Tasks SET %1 = %2 WHERE ID = ?")
                              .arg(QLatin1String(field), QLatin1String(sqlValue)),
                          {Variant(taskId)});
    db.database().Execute(QStringLiteral("PRAGMA ignore_check_constraints = 0"));
}

struct Malformed {
    const char* what;
    bool oneTime;
    const char* field;
    const char* sqlValue;
};

const Malformed kMalformed[] = {
    {"text in a field the kind does not use", true, "Minutes", "'abc'"},
    {"LastTime that is no date", false, "LastTime", "'not a date'"},
    {"Line longer than its field", false, "Line", "'0' || replace(hex(zeroblob(150)), '00', '|0')"},
    {"EmailPort that is no number", false, "EmailPort", "'x'"},
    {"EmailPort beyond a Long", true, "EmailPort", "1e20"},
    {"StartTime beyond every date", false, "StartTime", "9e999"},
    {"Time beyond every date", true, "Time", "1e300"},
    {"Time a number of the year 10113", true, "Time", "3000000"},
    {"StartTime a number of a year before 100", false, "StartTime", "-800000"},
};

class MalformedRow : public ::testing::TestWithParam<Malformed> {
protected:
    /// Two good tasks due at 09:00 (and missed at 09:00 for a catch-up at 09:30), a bad one
    /// between them.
    void addTasks(const TaskDatabase& db) {
        const VbDate lastFired = at(2024, 5, 6, 7, 30);
        first = db.add(TaskRow::hourly("0", kStart).set("LastTime", lastFired));
        const Malformed& m = GetParam();
        bad = db.add((m.oneTime ? TaskRow::once(at(2024, 5, 6, 8, 0)) : TaskRow::hourly("0", kStart))
                         .set("LastTime", lastFired));
        handEdit(db, bad, m.field, m.sqlValue);
        second = db.add(TaskRow::hourly("0", kStart).set("LastTime", lastFired));
    }

    qint32 first = 0, bad = 0, second = 0;
    QList<qint32> reported;
    schedtest::LeftOutTasksTo reporter{[this](qint32 id, std::exception_ptr) { reported.append(id); }};
};

TEST_P(MalformedRow, TheCheckPassRecordsTheGoodTasksAndLeavesTheBadOneOutOnce) {
    TaskDatabase db;
    addTasks(db);
    PassRunner runner(db);
    runner.check(kNine);
    runner.check(at(2024, 5, 6, 10, 0));
    EXPECT_EQ(historyTaskIds(db), (QList<qint32>{first, second, first, second}));
    EXPECT_EQ(reported, QList<qint32>{bad});
    EXPECT_EQ(db.workspace().TransactionDepth(), 0);
}

TEST_P(MalformedRow, TheCatchUpRecordsTheGoodTasksAndLeavesTheBadOneOut) {
    TaskDatabase db;
    addTasks(db);
    const VbDate previousStartup = gStartupTime;
    gStartupTime = at(2024, 5, 6, 9, 30);
    mCheckTasks::CheckMissedTasks(db.workspace(), db.database(), {});
    gStartupTime = previousStartup;
    EXPECT_EQ(historyTaskIds(db), (QList<qint32>{first, second}));
    EXPECT_EQ(reported, QList<qint32>{bad});
}

INSTANTIATE_TEST_SUITE_P(EveryRule, MalformedRow, ::testing::ValuesIn(kMalformed),
                         [](const ::testing::TestParamInfo<Malformed>& info) { return std::to_string(info.index); });

// Active stored as -1 (True of another program) is active for both passes alike.
TEST(ActiveRule, ATaskStoredActiveAsMinusOneFiresAndIsCaughtUp) {
    TaskDatabase db;
    const qint32 id = db.add(TaskRow::hourly("0", kStart).set("LastTime", at(2024, 5, 6, 7, 30)));
    db.database().Execute(QStringLiteral("UPDATE Tasks SET Active = -1 WHERE ID = ?"), {Variant(id)});
    const VbDate previousStartup = gStartupTime;
    gStartupTime = at(2024, 5, 6, 8, 30);
    mCheckTasks::CheckMissedTasks(db.workspace(), db.database(), {});
    gStartupTime = previousStartup;
    PassRunner runner(db);
    runner.check(kNine);
    EXPECT_EQ(historyTaskIds(db), (QList<qint32>{id, id}));
}

// The due reminder names the secret its task names (a task not moved into the secret store
// yet holds the password itself, and its due reminder moves with it); the history holds no
// password, and neither does the history of a backup of the file made afterwards.
TEST(Passwords, ThePasswordIsInNeitherTheHistoryNorABackupAfterAFiring) {
    TaskDatabase db;
    const QString referenceText = storage::taskPasswordReference(QStringLiteral("identity"), 1);
    const qint32 reference = db.add(TaskRow::hourly("0", kStart));
    db.update(reference, "EmailPassword", referenceText);
    db.add(TaskRow::hourly("0", kStart).set("EmailPassword", QStringLiteral("hunter2")));
    PassRunner runner(db);
    runner.check(kNine);
    ASSERT_EQ(runner.lists.added.size(), 4);
    for (const auto& added : runner.lists.added) {
        if (added.log) {
            EXPECT_TRUE(added.row.task.EmailPassword.isNull());
        } else {
            EXPECT_EQ(added.row.task.EmailPassword, db.taskValue(added.row.task.ID, "EmailPassword"));
        }
    }
    const QString copy = db.path() + QStringLiteral(".copy");
    db.database().BackupTo(copy);
    dao::Database backup = dao::DBEngine::OpenDatabase(copy, false, true);
    auto count = [&](const char* sql) {
        dao::Recordset rs = backup.OpenRecordset(QString::fromLatin1(sql), dao::dbOpenSnapshot);
        return rs.Fields(0).Value().toLong();
    };
    EXPECT_EQ(count("SELECT count(*) FROM TasksLog"), 2);
    EXPECT_EQ(count("SELECT count(*) FROM TasksLog WHERE EmailPassword IS NOT NULL"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM TasksShow WHERE EmailPassword LIKE 'secret-store:Databases/%'"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM TasksShow WHERE EmailPassword = 'hunter2'"), 1);
    backup.Close();
}

// Two programs on one file check the same minute: the second records nothing twice (the
// one-time task is gone, the repeating one has fired), and while the other holds the write
// lock the pass says the database is busy and records nothing.
TEST(SecondProgram, ThePassOfTheSameMinuteElsewhereRecordsNothingTwice) {
    TaskDatabase db;
    const qint32 repeating = db.add(TaskRow::hourly("0", kStart));
    const qint32 once = db.add(TaskRow::once(at(2024, 5, 6, 8, 0)));
    dao::Workspace otherWorkspace = dao::DBEngine::CreateWorkspace(QString(), QStringLiteral("admin"), QString());
    dao::Database other = otherWorkspace.OpenDatabase(db.path());
    PassRunner runner(db);
    gCheckTime = kNine;
    runner.clock->set(at(2024, 5, 6, 9, 0, 3));
    mCheckTasks::CheckAllTasks(otherWorkspace, other, nullptr, false);  // the other program first
    runner.check(kNine);
    EXPECT_EQ(historyTaskIds(db), (QList<qint32>{repeating, once}));

    sqlite3* holder = nullptr;
    sqlite3_open(db.path().toUtf8().constData(), &holder);
    sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    try {
        runner.check(at(2024, 5, 6, 10, 0));
        ADD_FAILURE() << "the pass went on under another program's lock";
    } catch (const vb::VbError& error) {
        EXPECT_EQ(error.number(), dao::err::kLocked);
        EXPECT_TRUE(error.description().contains(QStringLiteral("the database is busy")));
    }
    sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    EXPECT_EQ(historyTaskIds(db), (QList<qint32>{repeating, once}));
    other.Close();
    otherWorkspace.Close();
}


// The catch-up keeps of each task only the columns its searches need; its due reminders still
// name the secret their task names, and their history holds none.
TEST(Passwords, ACaughtUpReminderNamesTheSecretItsTaskNames) {
    TaskDatabase db;
    const QString referenceText = storage::taskPasswordReference(QStringLiteral("identity"), 1);
    const qint32 reference = db.add(TaskRow::hourly("0", kStart).set("LastTime", at(2024, 5, 6, 7, 0)));
    db.update(reference, "EmailPassword", referenceText);
    const qint32 clear =
        db.add(TaskRow::hourly("0", kStart).set("LastTime", at(2024, 5, 6, 7, 0)).set("EmailPassword", QStringLiteral("hunter2")));
    const VbDate previousStartup = gStartupTime;
    gStartupTime = at(2024, 5, 6, 8, 30);
    mCheckTasks::CheckMissedTasks(db.workspace(), db.database(), {});
    gStartupTime = previousStartup;
    ASSERT_EQ(historyTaskIds(db), (QList<qint32>{reference, clear}));
    const auto passwords = [&](const char* sql) {
        QStringList found;
        dao::Recordset rs = db.database().OpenRecordset(QString::fromLatin1(sql), dao::dbOpenSnapshot);
        for (; !rs.Eof(); rs.MoveNext()) found << rs.Fields(0).Value().toString();
        return found;
    };
    EXPECT_EQ(passwords("SELECT EmailPassword FROM TasksShow ORDER BY TaskID"), (QStringList{referenceText, QStringLiteral("hunter2")}));
    EXPECT_EQ(passwords("SELECT count(*) FROM TasksLog WHERE EmailPassword IS NOT NULL"), QStringList{QStringLiteral("0")});
}

}  // namespace
