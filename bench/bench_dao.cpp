// Speed goals of the database layer: a scheduler pass reads every active task (10,000 rows in
// under 20 ms) and records 2,000 fired occurrences in one transaction (under 50 ms).

#include "runtime/dao/DBEngine.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Both benchmarks share one temporary database, built on first use and kept until the process
// ends. Tasks is filled once with kTasks rows and then only read, while TasksLog starts empty. The
// write benchmark fills TasksLog and empties it again outside the timed part, so its iterations
// start from the same state.
constexpr int kTasks = 10000;
constexpr int kAdded = 2000;

/// A table as wide as the program's task tables: a counter, then 40 fields of every type.
void createWideTable(dao::Database& db, const QString& name) {
    dao::TableDef table = db.CreateTableDef(name);
    dao::Field id = table.CreateField(QStringLiteral("ID"), dao::dbLong);
    id.setAttributes(dao::dbAutoIncrField);
    table.Fields().Append(id);
    // The eight types repeat over the 40 fields: F10 has type 10 % 8 = 2, a date like F2. The
    // values in fillRow depend on this order, so change both together.
    const int types[] = {dao::dbInteger, dao::dbText, dao::dbDate, dao::dbBoolean, dao::dbLong, dao::dbMemo, dao::dbInteger, dao::dbDate};
    for (int i = 0; i < 40; ++i) {
        const int type = types[i % 8];
        table.Fields().Append(table.CreateField(QStringLiteral("F%1").arg(i), type, type == dao::dbText ? 255 : 0));
    }
    dao::Field active = table.CreateField(QStringLiteral("Active"), dao::dbBoolean);
    // fillRow leaves Active unset, so this default is what makes the filled rows match the read
    // benchmark's Active <> 0, and its item count of kTasks true.
    active.setDefaultValue(QStringLiteral("True"));
    table.Fields().Append(active);
    db.TableDefs().Append(table);
}

void fillRow(dao::Recordset& rs, int i) {
    rs["F0"] = qint16(i % 7);
    rs["F1"] = QStringLiteral("9,10,11");
    // The day stays within 1 to 28, so it exists in every month: i = 30 gives month 7 and day 3.
    rs["F2"] = vb::DateTimeSerial(2024, 1 + i % 12, 1 + i % 28, 8, 30);
    rs["F3"] = (i % 2) == 0;
    rs["F4"] = qint32(i);
    rs["F5"] = QStringLiteral("Reminder note number %1").arg(i);
    rs["F10"] = vb::DateTimeSerial(2023, 5, 1, 0, 0);
}

struct Fixture {
    // Declared first so that it is destroyed last, after the database and workspace that use the
    // file in it.
    QTemporaryDir folder;
    dao::Workspace workspace = dao::DBEngine::CreateWorkspace(QString(), QStringLiteral("admin"), QString());
    dao::Database db;

    Fixture() {
        db = workspace.CreateDatabase(folder.filePath(QStringLiteral("bench.qlby")));
        createWideTable(db, QStringLiteral("Tasks"));
        createWideTable(db, QStringLiteral("TasksLog"));
        workspace.BeginTrans();
        dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT * FROM Tasks WHERE ID = 0"));
        for (int i = 0; i < kTasks; ++i) {
            rs.AddNew();
            fillRow(rs, i);
            rs.Update();
        }
        workspace.CommitTrans();
    }
};

Fixture& fixture() {
    // Built by whichever benchmark runs first; both call this before their loop, so the filling is
    // not timed.
    static Fixture instance;
    return instance;
}

void BM_ReadAllActiveTasks(benchmark::State& state) {
    dao::Database db = fixture().db;
    for (auto _ : state) {
        dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT * FROM Tasks WHERE Active <> 0"));
        qint64 sum = 0;
        for (; !rs.Eof(); rs.MoveNext())
            sum += rs.Value(u"F0").toLong() + rs.Value(u"F4").toLong() + (rs.Value(u"F2").isNull() ? 0 : 1);
        benchmark::DoNotOptimize(sum);
        rs.Close();
    }
    state.SetItemsProcessed(state.iterations() * kTasks);
}
BENCHMARK(BM_ReadAllActiveTasks)->Unit(benchmark::kMillisecond);

void BM_AddRowsInOneTransaction(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        f.workspace.BeginTrans();
        dao::Recordset rs = f.db.OpenRecordset(QStringLiteral("SELECT * FROM TasksLog WHERE ID = 0"));
        for (int i = 0; i < kAdded; ++i) {
            rs.AddNew();
            fillRow(rs, i);
            rs.Update();
        }
        f.workspace.CommitTrans();
        // Emptying the log is left out of the time; without it each iteration would insert into a
        // larger table.
        state.PauseTiming();
        f.db.Execute(QStringLiteral("DELETE FROM TasksLog"));
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kAdded);
}
BENCHMARK(BM_AddRowsInOneTransaction)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
