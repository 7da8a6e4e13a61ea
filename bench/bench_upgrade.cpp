// The upgrade of large files of an older layout, as the program's thread meets it.
//   BM_TwoUpgrades/<rows>: two task databases of an older layout with that many history rows,
//   the second opened while the first is being brought up to date on its thread, each tried
//   again every 100 ms until both are connected, each try in a turn of the event loop of its
//   own. Reported: longest_wait_ms, the longest the program's thread was held at once (a gap
//   between two turns of a 5 ms timer, the connections' own tries included); the goal is a
//   tenth of a second.

#include "bench/BenchTasks.h"
#include "bench/BriefRun.h"
#include "runtime/dao/Recordset.h"
#include "storage/BackgroundUpgrade.h"
#include "storage/DatabaseAvailability.h"
#include "storage/StorageState.h"
#include "storage/mAccessCreate.h"
#include "storage/mLogin.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <stdexcept>

namespace {

/// A new task database at `path` taken back to an older layout (no read indexes) with `rows`
/// history rows, closed.
void makeOlderFile(const QString& path, int rows) {
    gDatabasePath = path;
    if (mAccess::CreateDB(path, false) != 1) throw std::runtime_error("no task database");
    QStringList indexes;
    dao::Recordset names = gDatabase.OpenRecordset(
        QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL"), dao::dbOpenSnapshot);
    for (; !names.Eof(); names.MoveNext()) indexes << names.Value(u"name").toString();
    names.Close();
    for (const QString& index : indexes) gDatabase.Execute(QStringLiteral("DROP INDEX ") + index);
    gDatabase.Execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                                     "INSERT INTO TasksLog (TaskID, Type, Line, Note, EventTime, ExecutedTime, Missed) "
                                     "SELECT 1, 0, '0', 'Stretch', datetime('2023-01-01', '+' || i || ' minutes'), "
                                     "datetime('2023-01-01', '+' || i || ' minutes'), 0 FROM n"),
                      {vb::Variant(rows)});
    storage::closeConnection();
}

/// One try to connect `path`, as the program's ticks make it; true when it is connected (and
/// let go again at once).
bool connectOnce(const QString& path) {
    storage::availability().reset();
    gDatabasePath = path;
    const bool connected = mLogin::LoginCnn(true);
    storage::closeConnection();
    return connected;
}

void BM_TwoUpgrades(benchmark::State& state) {
    const int rows = int(state.range(0));
    qint64 longest = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        if (!dir.isValid()) throw std::runtime_error("no temporary folder");
        const QString first = dir.filePath(QStringLiteral("first.qlby"));
        const QString second = dir.filePath(QStringLiteral("second.qlby"));
        makeOlderFile(first, rows);
        makeOlderFile(second, rows);
        state.ResumeTiming();

        QElapsedTimer sinceBeat;
        QTimer beat;
        beat.setInterval(5);
        QObject::connect(&beat, &QTimer::timeout, [&] { longest = std::max(longest, sinceBeat.restart()); });
        sinceBeat.start();
        beat.start();
        // The program makes one try in a turn of its event loop (the command that opens a file,
        // or a tick): the beat has its turn between two tries, so that a gap is one try's wait
        // and never two tries the program does not make together.
        auto tryInItsOwnTurn = [](const QString& path) {
            QCoreApplication::processEvents();
            return connectOnce(path);
        };
        bool firstDone = tryInItsOwnTurn(first);
        bool secondDone = tryInItsOwnTurn(second);
        QElapsedTimer sinceTry;
        sinceTry.start();
        QElapsedTimer total;
        total.start();
        while (!(firstDone && secondDone)) {
            if (total.elapsed() > 10 * 60 * 1000) throw std::runtime_error("the upgrades did not end");
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
            if (sinceTry.elapsed() < 100) continue;
            sinceTry.restart();
            if (!firstDone) firstDone = tryInItsOwnTurn(first);
            if (!secondDone) secondDone = tryInItsOwnTurn(second);
        }
        beat.stop();
    }
    state.counters["longest_wait_ms"] = benchmark::Counter(double(longest));
}
BENCHMARK(BM_TwoUpgrades)->Arg(400000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return benchsupport::RunWithEventLoop(argc, argv); }
