// Speed of the minute check over all active tasks (goal: 1,000 tasks under 2 ms, 10,000
// under 20 ms, growing linearly).
//   BM_CheckPass/<tasks>/<due per mille>: one pass on a task database of mixed kinds, for a
//   new minute each time; 0 ‰ has nothing due, 10 ‰ (1 %) has that share of tasks due in
//   every minute, each recording a due reminder and a history row.

#include "tests/support/ManualClock.h"
#include "core/ProgramState.h"
#include "runtime/dao/Recordset.h"
#include "runtime/dao/TransactionGuard.h"
#include "runtime/vb/Clock.h"
#include "runtime/vb/Variant.h"
#include "scheduler/mCheckTasksFire.h"
#include "storage/StorageState.h"
#include "storage/mAccessCreate.h"

#include <benchmark/benchmark.h>

#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <stdexcept>

namespace {

using vb::Variant;
using vb::VbDate;

const VbDate kFirstCheck = vb::DateTimeSerial(2024, 5, 6, 9, 0, 0);

QString everyMinute() {
    QStringList minutes;
    for (int m = 0; m < 60; ++m) minutes.append(QString::number(m));
    return minutes.join(QLatin1Char('|'));
}

/// Writes the fields of task number `i`: a mix of all kinds, none due between 09:00 and 18:00
/// on 6 May 2024 unless `due`.
void writeTask(dao::Recordset& rs, int i, bool due) {
    const VbDate start = vb::DateSerial(2024, 1, 1);
    const int kind = i % 7;
    rs[u"Type"] = Variant(qint16(kind == 6 ? 5 : kind));
    rs[u"Interval"] = Variant(qint16(1 + i % 3));
    rs[u"StartTime"] = Variant(start);
    rs[u"PlannedOptions"] = Variant(qint16(i % 4 == 0 ? 1 : 0));
    rs[u"BeforeType"] = Variant(qint16(i % 5));
    rs[u"BeforeValue"] = Variant(qint16(1 + i % 2));
    rs[u"Note"] = Variant(QStringLiteral("Reminder number %1").arg(i));
    rs[u"Time"] = Variant(vb::TimeSerial(21, 30, 0));
    if (due) {
        rs[u"Type"] = Variant(qint16(0));
        rs[u"Interval"] = Variant(qint16(1));
        rs[u"PlannedOptions"] = Variant(qint16(0));
        rs[u"Line"] = Variant(everyMinute());
        return;
    }
    switch (kind) {
    case 0: rs[u"Line"] = Variant(QStringLiteral("0|30")); rs[u"EndTime"] = Variant(vb::DateSerial(2023, 1, 1)); break;
    case 1: rs[u"Line"] = Variant(QStringLiteral("6|21")); rs[u"Minutes"] = Variant(qint16(45)); break;
    case 2: rs[u"Line"] = Variant(QStringLiteral("1|3|5")); break;
    case 3: rs[u"Line"] = Variant(QStringLiteral("15|31")); break;
    case 4: rs[u"Line"] = Variant(QStringLiteral("2|8")); rs[u"Day"] = Variant(qint16(29)); break;
    case 5:
        rs[u"Line"] = Variant(QStringLiteral("6"));
        rs[u"Day"] = Variant(qint16(4));
        rs[u"Type"] = Variant(qint16(3));
        break;
    default: rs[u"Time"] = Variant(vb::DateTimeSerial(2030, 1, 1, 9, 0, 0)); break;
    }
}

/// A task database with `count` active tasks, `duePerMille` of them due in every minute.
class TaskFile {
public:
    TaskFile(int count, int duePerMille) {
        if (!dir_.isValid()) throw std::runtime_error("no temporary folder");
        if (mAccess::CreateDB(dir_.filePath(QStringLiteral("bench.qlby")), false) != 1)
            throw std::runtime_error("no task database");
        dao::TransactionGuard transaction(gWorkspace);
        dao::Recordset rs = gDatabase.OpenRecordset(QStringLiteral("SELECT * FROM Tasks WHERE ID = 0"));
        const int dueEvery = duePerMille > 0 ? 1000 / duePerMille : 0;
        for (int i = 0; i < count; ++i) {
            rs.AddNew();
            writeTask(rs, i, dueEvery > 0 && i % dueEvery == 0);
            rs.Update();
        }
        rs.Close();
        transaction.commit();
    }
    ~TaskFile() { storage::closeConnection(); }
    TaskFile(const TaskFile&) = delete;
    TaskFile& operator=(const TaskFile&) = delete;

private:
    QTemporaryDir dir_;
};

void BM_CheckPass(benchmark::State& state) {
    const TaskFile file(int(state.range(0)), int(state.range(1)));
    auto clock = std::make_shared<testsupport::ManualClock>(kFirstCheck);
    const auto previous = registry::install<vb::Clock>(clock);
    gCheckTime = kFirstCheck;
    for (auto _ : state) {
        clock->set(VbDate::fromSerialSeconds(gCheckTime.serialSeconds() + 5));
        mCheckTasks::CheckAllTasks(gWorkspace, gDatabase, nullptr, false);
        gCheckTime = VbDate::fromSerialSeconds(gCheckTime.serialSeconds() + 60);
    }
    registry::install<vb::Clock>(previous);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_CheckPass)
    ->ArgsProduct({{1000, 10000}, {0, 10}})
    ->Unit(benchmark::kMillisecond);

}  // namespace


BENCHMARK_MAIN();
