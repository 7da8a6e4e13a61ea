// Two programs on one task database, both catching up and checking the same minute at the same
// moment, many times over: every occurrence is recorded once, whichever program records it.
// The programs are real processes (tests/scheduler/driver), each with its own connection.

#include "tests/scheduler/support/TaskDatabase.h"

#include "runtime/dao/Recordset.h"
#include "runtime/dao/TransactionGuard.h"

#include <QProcess>
#include <QStringList>
#include <gtest/gtest.h>
#include <iostream>
#include <memory>

namespace {

using schedtest::at;
using schedtest::TaskDatabase;
using schedtest::TaskRow;
using vb::Variant;
using vb::VbDate;

const VbDate kMinute = at(2024, 5, 6, 10, 30);
const VbDate kLongBefore = at(2024, 5, 5, 8, 45);
constexpr int kPairs = 24;
/// Tasks of each sort: enough that one program is still recording when the other reads.
constexpr int kEach = 100;

/// Tasks with something for both passes: the catch-up records a missed occurrence of each
/// repeating task and the overdue and start-up one-time tasks, the check the occurrences of
/// 10:30. Returns the number of history rows the two passes record together.
int addTasks(const TaskDatabase& db) {
    dao::TransactionGuard together(db.workspace());  // one commit, not one per row
    int rows = 0;
    for (int i = 0; i < 2 * kEach; ++i, rows += 2)
        db.add(TaskRow::hourly(QStringLiteral("0|30"), at(2024, 1, 1)).set(QStringLiteral("LastTime"), kLongBefore));
    for (int i = 0; i < kEach; ++i, rows += 2)
        db.add(TaskRow::daily(QStringLiteral("10"), 30, at(2024, 1, 1)).set(QStringLiteral("LastTime"), kLongBefore));
    for (int i = 0; i < kEach; ++i, rows += 2) {
        db.add(TaskRow::once(at(2024, 5, 6, 9, 15)).set(QStringLiteral("LastTime"), kLongBefore));
        db.add(TaskRow::once(kMinute).set(QStringLiteral("LastTime"), kLongBefore));
    }
    for (int i = 0; i < kEach; ++i, ++rows)
        db.add(TaskRow::once(at(2024, 5, 7, 9, 0)).plannedOption(3).set(QStringLiteral("LastTime"), kLongBefore));
    together.commit();
    return rows;
}

/// The occurrences (task and event time) recorded more than once in `table`.
int repeatedOccurrences(const TaskDatabase& db, const QString& table) {
    dao::Recordset rs = db.database().OpenRecordset(
        QStringLiteral("SELECT TaskID FROM %1 GROUP BY TaskID, EventTime HAVING count(*) > 1").arg(table));
    int repeated = 0;
    for (; !rs.Eof(); rs.MoveNext()) ++repeated;
    rs.Close();
    return repeated;
}

/// What a finished program says of its passes: the history rows it recorded itself (-1 when
/// it said nothing), and when the passes began and ended.
struct Passes {
    int recorded = -1;
    qint64 begin = 0;
    qint64 end = 0;
};

Passes passesOf(QProcess& program) {
    const QList<QByteArray> said = program.readAllStandardOutput().trimmed().split(' ');
    if (said.size() != 4 || said[0] != "recorded") return {};
    return {said[1].toInt(), said[2].toLongLong(), said[3].toLongLong()};
}

std::unique_ptr<QProcess> startProgram(const QString& database, bool withLists) {
    auto program = std::make_unique<QProcess>();
    QStringList arguments{database, kMinute.toStorageText()};
    if (withLists) arguments.append(QStringLiteral("lists"));
    program->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program->start(QStringLiteral(QB_SAME_MINUTE_PROGRAM), arguments);
    return program;
}

TEST(TwoPrograms, CatchingUpAndCheckingTheSameMinuteRecordEveryOccurrenceOnce) {
    // Pairs whose passes ran at the same time: one program read while the other recorded. The
    // system may run one program's passes whole before the other's begin; such a pair still
    // must record every occurrence once, but shows nothing of two programs at once.
    int pairsRunningTogether = 0;
    for (int pair = 0; pair < kPairs; ++pair) {
        SCOPED_TRACE(pair);
        TaskDatabase db;
        const int expectedRows = addTasks(db);
        // Half the pairs tell lists, as the program does; the other half read the schedule
        // columns only.
        const bool withLists = pair % 2 == 1;
        std::unique_ptr<QProcess> first = startProgram(db.path(), withLists);
        std::unique_ptr<QProcess> second = startProgram(db.path(), withLists);
        ASSERT_TRUE(first->waitForStarted(10000) && second->waitForStarted(10000));
        // Both have connected and wait: one line lets both go at once.
        first->write("go\n");
        second->write("go\n");
        ASSERT_TRUE(first->waitForBytesWritten(10000) && second->waitForBytesWritten(10000));
        // Each waits through the other's lock, as long as that takes on a loaded machine.
        ASSERT_TRUE(first->waitForFinished(120000) && second->waitForFinished(120000));
        EXPECT_EQ(first->exitCode(), 0);
        EXPECT_EQ(second->exitCode(), 0);

        EXPECT_EQ(repeatedOccurrences(db, QStringLiteral("TasksLog")), 0);
        EXPECT_EQ(repeatedOccurrences(db, QStringLiteral("TasksShow")), 0);
        EXPECT_EQ(db.count(QStringLiteral("TasksLog")), expectedRows);
        EXPECT_EQ(db.count(QStringLiteral("TasksShow")), expectedRows);
        EXPECT_EQ(db.count(QStringLiteral("Tasks")), 3 * kEach) << "the one-time tasks are done and gone";
        // Every row was recorded by one of the two, and kept: none came from a pass undone.
        const Passes one = passesOf(*first);
        const Passes other = passesOf(*second);
        EXPECT_EQ(one.recorded + other.recorded, expectedRows) << one.recorded << " + " << other.recorded;
        if (one.begin < other.end && other.begin < one.end) {
            ++pairsRunningTogether;
        } else {
            std::cout << "pair " << pair << ": one program's passes ended before the other's began\n";
        }
    }
    if (pairsRunningTogether == 0)
        GTEST_SKIP() << "no pair's passes ran at the same time (a loaded machine ran them one after the "
                        "other): each recorded every occurrence once, but two programs at once were not tried";
    std::cout << pairsRunningTogether << " of " << kPairs << " pairs ran their passes at the same time\n";
}

}  // namespace
