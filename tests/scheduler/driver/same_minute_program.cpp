// A program that does on a task database what the scheduler does at a start: the catch-up up
// to one minute, then the check of that minute. The two-programs test starts two of them on
// one database and lets both go at the same moment.
//
//   same_minute_program <database> <minute, yyyy-MM-dd HH:mm:ss> [lists]
//
// It connects, then waits for a line on its standard input before it runs the passes; with
// "lists" the check tells a recording stand-in for the main window's lists (the pass then reads
// whole rows), as the program does. A pass that finds the file busy (the other program holds
// its lock longer than the connection waits, as on a loaded machine) is undone whole and runs
// again, as the program keeps such work for a later tick. It prints the number of history rows
// it recorded itself and when its passes began and ended on the system's steady clock, in
// nanoseconds ("recorded <n> <begin> <end>"). Exit code 0 when both passes succeeded; 2, with the error on standard
// error, when one failed; 64 for wrong arguments.

#include "tests/scheduler/support/RecordingTaskLists.h"
#include "tests/support/ManualClock.h"

#include "core/ProgramState.h"
#include "runtime/dao/DBEngine.h"
#include "runtime/dao/Recordset.h"
#include "runtime/vb/VbError.h"
#include "scheduler/mCheckTasksFire.h"
#include "scheduler/mCheckTasksMissed.h"
#include "storage/DatabaseAvailability.h"

#include <QCoreApplication>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>

namespace {

constexpr int kSecondsIntoTheMinute = 5;

/// Counts the history rows this connection records and keeps: a trigger in the connection's own
/// temporary schema sees no other program's rows, and a rolled-back row leaves its count too.
void countOwnHistoryRows(const dao::Database& database) {
    database.Execute(QStringLiteral("CREATE TEMP TABLE recorded_rows (id INTEGER)"));
    database.Execute(QStringLiteral("CREATE TEMP TRIGGER count_recorded_rows AFTER INSERT ON main.TasksLog "
                                    "BEGIN INSERT INTO recorded_rows VALUES (NEW.ID); END"));
}

qint32 ownHistoryRows(const dao::Database& database) {
    dao::Recordset rs = database.OpenRecordset(QStringLiteral("SELECT count(*) AS n FROM recorded_rows"),
                                               dao::dbOpenSnapshot);
    const qint32 rows = rs.Value(u"n").toLong();
    rs.Close();
    return rows;
}

/// Runs `pass` until the file is free for it: a pass that met the other program's lock was
/// undone whole (its transaction rolled back) and runs again, and the history decides what it
/// still records. Every other error goes on.
template <class Pass>
void untilNotBusy(Pass&& pass) {
    for (;;) {
        try {
            pass();
            return;
        } catch (const vb::VbError& error) {
            if (storage::unavailabilityOf(error.number(), true) != storage::Availability::Busy) throw;
        }
    }
}

void runPasses(const dao::Workspace& workspace, const dao::Database& database, vb::VbDate minute, bool withLists) {
    gStartupTime = minute;
    mCheckTasks::CatchUpSettings settings;
    settings.catchUpTime = minute;
    untilNotBusy([&] { mCheckTasks::CheckMissedTasks(workspace, database, settings); });
    gCheckTime = minute;
    schedtest::RecordingTaskLists lists;
    untilNotBusy([&] { mCheckTasks::CheckAllTasks(workspace, database, withLists ? &lists : nullptr, false); });
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 3) return 64;
    const std::optional<vb::VbDate> minute = vb::VbDate::fromStorageText(QString::fromLocal8Bit(argv[2]));
    if (!minute) return 64;
    const bool withLists = argc > 3 && std::string(argv[3]) == "lists";
    auto clock = std::make_shared<testsupport::ManualClock>(
        vb::VbDate::fromSerialSeconds(minute->serialSeconds() + kSecondsIntoTheMinute));
    registry::Scoped<vb::Clock> installedClock(clock);
    try {
        dao::Workspace workspace = dao::DBEngine::CreateWorkspace(QString(), QStringLiteral("admin"), QString());
        dao::Database database = workspace.OpenDatabase(QString::fromLocal8Bit(argv[1]));
        countOwnHistoryRows(database);
        std::string go;
        std::getline(std::cin, go);
        const auto begin = std::chrono::steady_clock::now();
        runPasses(workspace, database, *minute, withLists);
        const auto end = std::chrono::steady_clock::now();
        std::cout << "recorded " << ownHistoryRows(database) << ' ' << begin.time_since_epoch().count() << ' '
                  << end.time_since_epoch().count() << std::endl;
        database.Close();
        workspace.Close();
    } catch (const vb::VbError& error) {
        std::cerr << error.number() << ' ' << error.description().toStdString() << std::endl;
        return 2;
    }
    return 0;
}
