// Speed of the task database with a large file: 10,000 tasks and 500,000 history rows.
// Goals: open plus completeness test < 50 ms; one transaction adding 1,000 due reminders and
// 1,000 history rows < 50 ms; reading 10,000 active tasks < 20 ms.

#include "bench/BriefRun.h"
#include "tests/support/ManualClock.h"
#include "app/mRegSettings.h"
#include "runtime/dao/Recordset.h"
#include "runtime/dao/TransactionGuard.h"
#include "runtime/vb/Clock.h"
#include "storage/StorageState.h"
#include "storage/mAccessCheck.h"
#include "storage/mAccessCompact.h"
#include "storage/mBackup.h"
#include "storage/mLogin.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// The benchmarks here share one on-disk database, which is filled once on first use and deleted
// with its temporary folder at program exit. Most of them connect to it themselves and close the
// connection when done, so the next one starts from a closed file. The connection lives in
// globals, so two benchmarks cannot hold different databases at once. Rows a benchmark commits
// stay in the file for those that run after it.
constexpr int kTasks = 10000;
constexpr int kHistoryRows = 500000;

const QString kFillTasks = QStringLiteral(
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
    "INSERT INTO Tasks (Type, Line, Minutes, Time, Note, Done, Active, Created, BeforeType, "
    "BeforeValue, PlannedOptions, AcionType, TaskObjectIsFile, TaskActionIsRun, SoundType, "
    "LastTime, Interval, StartTime) "
    "SELECT i % 7, '1|3|5', 15, '2024-01-01 09:00:00', 'Task number ' || i, 0, 1, "
    "'2024-01-01 08:00:00', 0, 0, 0, 1, 1, 1, 1, '2024-03-01 09:00:00', 1, '2024-01-01 00:00:00' "
    "FROM n");
// TaskID cycles through the tasks: i = 9999 gives 10000 and i = 10000 gives 1, so 500,000 rows
// make 50 per task. The 10000 in the text has to follow kTasks.
const QString kFillHistory = QStringLiteral(
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
    "INSERT INTO TasksLog (TaskID, Type, Line, Minutes, Time, Note, Missed, EventTime, "
    "ExecutedTime, PlannedTime, BeforeType, BeforeValue, PlannedOptions, AcionType, "
    "TaskObjectIsFile, TaskActionIsRun, SoundType, Interval) "
    "SELECT i % 10000 + 1, i % 7, '1|3|5', 15, '2024-01-01 09:00:00', 'History entry ' || i, 0, "
    "'2024-02-01 09:00:00', '2024-02-01 09:00:00', '2024-02-01 09:00:00', 0, 0, 0, 1, 1, 1, 1, 1 "
    "FROM n");

/// The large database, made once for all benchmarks.
class LargeDatabase {
public:
    // Built at the first call, so each benchmark calls this before its timing loop to keep the
    // fill out of the figures.
    static LargeDatabase& instance() {
        static LargeDatabase database;
        return database;
    }
    QString path() const { return folder_.filePath(QStringLiteral("reminders.qlby")); }
    QString backupFolder() const { return folder_.filePath(QStringLiteral("Backup")); }

    // LoginCnn is given no path, so gDatabasePath has to be set first.
    void connect() {
        gDatabasePath = path();
        if (!mLogin::LoginCnn(false)) throw std::runtime_error("cannot connect");
    }

private:
    // The clock is installed before anything connects. Both fills share one transaction, which
    // spares a commit per statement, and it must be committed before the connection closes.
    LargeDatabase() {
        registry::install<vb::Clock>(clock_);
        connect();
        dao::TransactionGuard transaction(gWorkspace);
        gDatabase.Execute(kFillTasks, {qint32(kTasks)});
        gDatabase.Execute(kFillHistory, {qint32(kHistoryRows)});
        transaction.commit();
        storage::closeConnection();
    }

    QTemporaryDir folder_;
    std::shared_ptr<testsupport::ManualClock> clock_ =
        std::make_shared<testsupport::ManualClock>(vb::DateTimeSerial(2024, 3, 3, 9, 5, 0));
};

void BM_OpenAndCompletenessTest(benchmark::State& state) {
    LargeDatabase& database = LargeDatabase::instance();
    for (auto _ : state) {
        database.connect();
        benchmark::DoNotOptimize(mAccess::DatabaseIsOk());
        state.PauseTiming();
        // Closed outside the timing, so that every pass measures a full open.
        storage::closeConnection();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenAndCompletenessTest)->Unit(benchmark::kMillisecond);

// Appends rows with TaskID 1 to `rows`. The ID = 0 condition keeps existing history from being
// selected just to add to it. The table name is joined into the SQL because a name cannot be a
// bound parameter.
void addOccurrences(const QString& table, int rows) {
    dao::Recordset added = gDatabase.OpenRecordset(QStringLiteral("SELECT * FROM ") + table +
                                                   QStringLiteral(" WHERE ID = 0"));
    const vb::VbDate event = vb::DateTimeSerial(2024, 3, 3, 9, 5, 0);
    for (int i = 0; i < rows; ++i) {
        added.AddNew();
        added[u"TaskID"] = qint32(i + 1);
        added[u"Type"] = qint16(2);
        added[u"Line"] = QStringLiteral("1|3|5");
        added[u"Note"] = QStringLiteral("A due reminder");
        added[u"EventTime"] = event;
        added[u"ExecutedTime"] = event;
        added[u"AcionType"] = qint16(1);
        added[u"SoundType"] = qint16(1);
        added[u"Interval"] = qint16(1);
        added.Update();
    }
    added.Close();
}

// Each pass commits 2,000 rows and leaves them there: after three passes TasksLog has grown by
// 3,000.
void BM_TransactionAdding1000DueAnd1000HistoryRows(benchmark::State& state) {
    LargeDatabase::instance().connect();
    for (auto _ : state) {
        dao::TransactionGuard transaction(gWorkspace);
        addOccurrences(QStringLiteral("TasksShow"), 1000);
        addOccurrences(QStringLiteral("TasksLog"), 1000);
        transaction.commit();
    }
    storage::closeConnection();
}
BENCHMARK(BM_TransactionAdding1000DueAnd1000HistoryRows)->Unit(benchmark::kMillisecond);

void BM_ReadAllActiveTasks(benchmark::State& state) {
    LargeDatabase::instance().connect();
    for (auto _ : state) {
        dao::Recordset tasks = gDatabase.OpenRecordset(
            QStringLiteral("SELECT * FROM Tasks WHERE Active <> 0"), dao::dbOpenDynaset);
        // The fields are looked up by name once and then read at each record, which keeps the name
        // search out of the loop.
        const dao::Field type = tasks.Fields(u"Type");
        const dao::Field line = tasks.Fields(u"Line");
        const dao::Field time = tasks.Fields(u"Time");
        qint64 sum = 0;
        for (; !tasks.Eof(); tasks.MoveNext()) {
            sum += type.Value().toLong() + line.Value().toString().size();
            benchmark::DoNotOptimize(time.Value());
        }
        tasks.Close();
        // Each filled task adds at least 5, the length of '1|3|5', so a sum of zero means no row
        // was read.
        if (sum == 0) state.SkipWithError("no tasks read");
    }
    storage::closeConnection();
}
BENCHMARK(BM_ReadAllActiveTasks)->Unit(benchmark::kMillisecond);

// Runs with no connection open, and from the second pass on it compacts an already compacted file.
void BM_Compaction(benchmark::State& state) {
    LargeDatabase& database = LargeDatabase::instance();
    for (auto _ : state) {
        if (!mAccess::CompactDB(database.path(), false, false)) state.SkipWithError("compaction failed");
    }
}
BENCHMARK(BM_Compaction)->Unit(benchmark::kMillisecond)->Iterations(benchsupport::iterations(3));

void BM_OneBackup(benchmark::State& state) {
    // Must come before the clock below is installed: if this is the first use, the constructor
    // installs its own clock and would replace it.
    LargeDatabase& database = LargeDatabase::instance();
    database.connect();
    gBackupFolder = database.backupFolder();
    gBackupCopyNumber = 2;
    auto clock = std::make_shared<testsupport::ManualClock>(vb::DateTimeSerial(2024, 3, 3, 10, 0, 0));
    auto previous = registry::install<vb::Clock>(clock);
    for (auto _ : state) {
        // Gives every backup its own minute: 10:01 for the first, 10:02 for the second.
        clock->advanceSeconds(60);
        mBackup::MakeBackup();
    }
    // Puts the shared database's clock back for whatever runs next.
    registry::install<vb::Clock>(previous);
    storage::closeConnection();
}
BENCHMARK(BM_OneBackup)->Unit(benchmark::kMillisecond)->Iterations(benchsupport::iterations(5));

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
