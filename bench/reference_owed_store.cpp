// SQLite's own cost of what bench/bench_owed_facts.cpp measures: the same statements, with the
// same PRAGMAs and connection settings, on files of the same schema, against libsqlite3 alone
// (nothing of the program's own code). Each BM_Reference_<name>/<facts> stands beside the
// program's BM_<name>/<facts>; their ratio is what the program adds to the engine's work.
//   BM_Reference_AddFacts: one transaction that numbers and inserts that many facts' rows, then
//     the look at the room the store keeps (and its renewal, where the rows took it).
//   BM_Reference_AddOneMore: the same for one row, into a store that holds that many.
//   BM_Reference_ReadStore: a connection opened as the store opens its file (its tables made
//     where missing, the quick check, the look at its room), and every row read, every column.
//   BM_Reference_RefreshAfterOneFact: the rows numbered after the last read (another copy's one).
//   BM_Reference_RecordFacts: each fact recorded into the task database as the recording pass
//     records an occurrence (seek in the history and the due list, the task marked fired, the
//     due row, its claim and the history row copied from the task), in one transaction; then
//     the facts' rows removed from the store in another.
//   BM_Reference_RecordAnsweredFactsInSlices: facts the user dismissed, recorded in slices of the
//     program's time bound: in each slice's transaction every fact recorded as above, its due
//     row looked up, its e-mail password read, the row deleted and its claim marked carried out;
//     then that slice's facts removed from the store.
// The values bound are made before the timing: what the program spends making them counts as
// its own.

#include "bench/BriefRun.h"
#include "bench/ReferenceSqlite.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using reference::Connection;
using reference::Folder;
using reference::Statement;

constexpr long long kReservePages = 128;
const char* const kKey = "6a0f3a52-2b8e-4d8a-9a51-0d6f3c2b9f10";
const char* const kPath = "/home/user/Documents/Quillaby/reminders.qlby";
const char* const kFile = "2049:1234567";

// The store's statements.
const char* const kStoreTables[] = {
    "CREATE TABLE IF NOT EXISTS OwedFacts (DatabaseKey TEXT, TaskID INTEGER, EventTime TEXT, ExecutedTime TEXT, "
    "PlannedTime TEXT, Missed INTEGER, UserAction TEXT, LaterTo TEXT, LaterEachStartup INTEGER, DatabasePath TEXT, "
    "DatabaseFile TEXT, ComingBacks TEXT, SetAside INTEGER NOT NULL DEFAULT 0)",
    "CREATE UNIQUE INDEX IF NOT EXISTS OwedFacts_Occurrence ON OwedFacts (DatabaseKey, TaskID, EventTime) "
    "WHERE SetAside = 0",
    "CREATE TABLE IF NOT EXISTS OwedFactsNumbers (Slot INTEGER PRIMARY KEY CHECK (Slot = 1), LastNumber INTEGER "
    "NOT NULL)",
    "INSERT OR IGNORE INTO OwedFactsNumbers (Slot, LastNumber) VALUES (1, 0)",
    "CREATE TABLE IF NOT EXISTS OwedFactsReserve (Filler BLOB)",
};
const char* const kReadSql =
    "SELECT rowid AS RowNumber, DatabaseKey, TaskID, EventTime, ExecutedTime, PlannedTime, Missed, UserAction, "
    "LaterTo, LaterEachStartup, DatabasePath, DatabaseFile, ComingBacks FROM OwedFacts WHERE rowid > ? AND "
    "SetAside = 0";
const char* const kProbeSql =
    "SELECT rowid AS RowNumber, DatabaseKey, TaskID, EventTime, ExecutedTime, PlannedTime, Missed, UserAction, "
    "LaterTo, LaterEachStartup, DatabasePath, DatabaseFile, ComingBacks FROM OwedFacts WHERE rowid > ? AND "
    "SetAside = 0 LIMIT 0";
const char* const kLastNumberSql =
    "SELECT max(LastNumber, IFNULL((SELECT max(rowid) FROM OwedFacts), 0)) AS LastNumber, "
    "IFNULL((SELECT max(rowid) FROM OwedFacts), 0) AS HighestRow FROM OwedFactsNumbers WHERE Slot = 1";
const char* const kNoteNumberSql = "UPDATE OwedFactsNumbers SET LastNumber = ? WHERE Slot = 1";
const char* const kInsertSql =
    "INSERT INTO OwedFacts (rowid, DatabaseKey, TaskID, EventTime, ExecutedTime, PlannedTime, Missed, UserAction, "
    "LaterTo, LaterEachStartup, DatabasePath, DatabaseFile, ComingBacks) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
    "?) "
    "ON CONFLICT (DatabaseKey, TaskID, EventTime) WHERE SetAside = 0 DO NOTHING";
const char* const kDeleteSql =
    "DELETE FROM OwedFacts WHERE DatabaseKey = ? AND TaskID = ? AND EventTime = ? AND SetAside = 0";

/// "YYYY-MM-DD HH:MM:SS" of the n-th minute from 2024-05-06 09:00 (the program's facts).
std::string minuteText(int n) {
    std::tm time{};
    time.tm_year = 2024 - 1900;
    time.tm_mon = 4;
    time.tm_mday = 6;
    time.tm_hour = 9;
    time.tm_min = n;
    time.tm_isdst = 0;
    const std::time_t t = timegm(&time);
    std::tm normal{};
    gmtime_r(&t, &normal);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &normal);
    return text;
}

std::vector<std::string> minuteTexts(int from, int count) {
    std::vector<std::string> texts;
    texts.reserve(size_t(count));
    for (int n = from; n < from + count; ++n) texts.push_back(minuteText(n));
    return texts;
}

long long fileBytes(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 ? (long long)info.st_size : 0;
}

bool roomToSpare(const std::string& folder, long long bytes) {
    struct statvfs info {};
    return ::statvfs(folder.c_str(), &info) == 0 && (long long)info.f_bavail * (long long)info.f_frsize >= bytes;
}

/// The store's file, open as the store opens it.
class Store {
public:
    explicit Store(const std::string& path) : path_(path), connection_(path, !fs::exists(path)) {
        dataVersion_.run();
        keepReserve();
    }

    sqlite3* db() const { return connection_.handle(); }

    /// The rows numbered after `after`, every column read.
    long long readAfter(long long after) {
        dataVersion_.run();
        return read_.integer(1, after).run();
    }

    /// Facts of the minutes `times` added in one transaction, numbered.
    void add(const std::vector<std::string>& times) {
        connection_.exec("BEGIN IMMEDIATE");
        long long number = numbers_.number();
        for (const std::string& time : times) {
            insert_.integer(1, ++number).text(2, key_).integer(3, 1).text(4, time).text(5, time).null(6).integer(7, 0);
            insert_.text(8, none_).null(9).integer(10, 0).text(11, path_of_fact_).text(12, file_).null(13).run();
        }
        note_.integer(1, number).run();
        connection_.exec("COMMIT");
        keepReserve();
    }

    void remove(const std::vector<std::string>& times) { remove(times.begin(), times.end()); }
    void remove(std::vector<std::string>::const_iterator first, std::vector<std::string>::const_iterator last) {
        connection_.exec("BEGIN IMMEDIATE");
        numbers_.number();
        for (; first != last; ++first) delete_.text(1, key_).integer(2, 1).text(3, *first).run();
        connection_.exec("COMMIT");
        keepReserve();
    }

private:
    /// The store's tables where missing, and the look at the whole file.
    bool prepareFile() {
        connection_.exec("PRAGMA journal_mode = PERSIST");
        for (const char* sql : kStoreTables) Statement(db(), sql).run();
        Statement(db(), kProbeSql).integer(1, 0).run();
        Statement(db(), "PRAGMA quick_check(1)").run();
        return true;
    }

    void keepReserve() {
        const long long pageSize = pageSize_.number();
        const long long bytes = kReservePages * pageSize;
        const bool pagesKept = freePages_.number() >= kReservePages / 2;
        const bool journalKept = fileBytes(path_ + "-journal") >= bytes / 2;
        if (pagesKept && journalKept) return;
        const bool filled = roomToSpare(fs::path(path_).parent_path().string(), 2 * bytes);
        if (filled) {
            connection_.exec("BEGIN IMMEDIATE");
            Statement(db(), "INSERT INTO OwedFactsReserve (Filler) VALUES (zeroblob(?))").integer(1, bytes).run();
            connection_.exec("COMMIT");
            connection_.exec("PRAGMA secure_delete = ON");
        }
        connection_.exec("BEGIN IMMEDIATE");
        Statement(db(), "DELETE FROM OwedFactsReserve").run();
        connection_.exec("COMMIT");
        if (filled) connection_.exec("PRAGMA secure_delete = OFF");
    }

    std::string path_;
    Connection connection_;
    bool prepared_ = prepareFile();  // before the statements on its tables are prepared
    Statement numbers_{db(), kLastNumberSql};
    Statement note_{db(), kNoteNumberSql};
    Statement insert_{db(), kInsertSql};
    Statement delete_{db(), kDeleteSql};
    Statement read_{db(), kReadSql};
    Statement dataVersion_{db(), "PRAGMA data_version"};
    Statement pageSize_{db(), "PRAGMA page_size"};
    Statement freePages_{db(), "PRAGMA freelist_count"};
    const std::string key_ = kKey;
    const std::string none_ = "none";
    const std::string path_of_fact_ = kPath;
    const std::string file_ = kFile;
};

/// A store file holding the facts of the first `count` minutes.
void makeStore(const std::string& path, int count) {
    Store store(path);
    if (count > 0) store.add(minuteTexts(0, count));
}

void BM_Reference_AddFacts(benchmark::State& state) {
    const int count = int(state.range(0));
    const std::vector<std::string> times = minuteTexts(0, count);
    for (auto _ : state) {
        state.PauseTiming();
        std::optional<Folder> folder(std::in_place);
        makeStore(folder->file("owed-facts.db"), 0);
        std::optional<Store> store(std::in_place, folder->file("owed-facts.db"));
        state.ResumeTiming();
        store->add(times);
        state.PauseTiming();
        store.reset();
        folder.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_Reference_AddFacts)->Arg(1000)->Arg(10000)->Arg(50000)->Iterations(benchsupport::iterations(3))
    ->Unit(benchmark::kMillisecond);

void BM_Reference_AddOneMore(benchmark::State& state) {
    const int count = int(state.range(0));
    const Folder folder;
    makeStore(folder.file("owed-facts.db"), count);
    Store store(folder.file("owed-facts.db"));
    const std::vector<std::string> times = minuteTexts(count, int(benchsupport::iterations(100)) + 1);
    size_t n = 0;
    for (auto _ : state) store.add({times[n++ % times.size()]});
}
BENCHMARK(BM_Reference_AddOneMore)->Arg(1000)->Arg(10000)->Arg(50000)->Iterations(benchsupport::iterations(100))
    ->Unit(benchmark::kMillisecond);

void BM_Reference_ReadStore(benchmark::State& state) {
    const int count = int(state.range(0));
    const Folder folder;
    makeStore(folder.file("owed-facts.db"), count);
    for (auto _ : state) {
        Store store(folder.file("owed-facts.db"));
        benchmark::DoNotOptimize(store.readAfter(0));
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_Reference_ReadStore)->Arg(1000)->Arg(10000)->Arg(44000)->Arg(50000)
    ->Iterations(benchsupport::iterations(5))->Unit(benchmark::kMillisecond);

void BM_Reference_RefreshAfterOneFact(benchmark::State& state) {
    const int count = int(state.range(0));
    const Folder folder;
    makeStore(folder.file("owed-facts.db"), count);
    Store store(folder.file("owed-facts.db"));
    Store otherCopy(folder.file("owed-facts.db"));
    long long readUpTo = count;
    int n = count;
    for (auto _ : state) {
        state.PauseTiming();
        otherCopy.add({minuteText(n++)});
        state.ResumeTiming();
        benchmark::DoNotOptimize(store.readAfter(readUpTo++));
    }
}
BENCHMARK(BM_Reference_RefreshAfterOneFact)->Arg(1000)->Arg(10000)->Arg(44000)->Arg(50000)
    ->Iterations(benchsupport::iterations(20))->Unit(benchmark::kMillisecond);

const char* const kTaskRowSql =
    "INSERT INTO Tasks (Type, Line, Interval, StartTime, Note, Done, Active, Created, PlannedOptions, AcionType, "
    "SoundType, LastTime) VALUES (0, ?, 1, '2024-01-01 00:00:00', 'Every minute', 0, 1, '2024-01-01 00:00:00', 0, 1, "
    "0, '2024-05-06 08:59:00')";
const char* const kTaskSql =
    "SELECT ID, Type, Line, Minutes, Time, Day, PlannedOptions, BeforeType, BeforeValue, SpecifiedTime, Interval, "
    "StartTime, EndTime, LastTime, Done, Created FROM Tasks WHERE ID = ?";
/// Who holds the rows recorded: a process named as the program names one (machine, boot, process).
const char* const kHolder = "5f1c7e2a9b3d4c6e8f0a1b2c3d4e5f60:0d9e8f7a-6b5c-4d3e-2f1a-0b9c8d7e6f5a:123456:9876543";

/// A task database with one minutely task (task 1), connected as the program connects it.
class TaskFile {
public:
    explicit TaskFile(const std::string& path) : connection_(path, true) {}

    sqlite3* db() const { return connection_.handle(); }

    /// Each minute of `times` recorded as the recording pass records an owed occurrence.
    void record(const std::vector<std::string>& times) {
        connection_.exec("BEGIN IMMEDIATE");
        task_.integer(1, 1).run();
        for (const std::string& time : times) {
            recording_.recorded(1, time);
            recording_.record(1, time, time, none_, false, false, time);
        }
        connection_.exec("COMMIT");
    }

    /// The minutes of `times` from `from` on that a slice of the program's time bound takes,
    /// recorded and acknowledged as the recording of dismissed reminders does; how many it took.
    size_t recordAnswered(const std::vector<std::string>& times, size_t from) {
        const auto start = std::chrono::steady_clock::now();
        connection_.exec("BEGIN IMMEDIATE");
        task_.integer(1, 1).run();
        size_t n = from;
        for (; n < times.size() && (n == from || std::chrono::steady_clock::now() - start < kSliceTime) &&
               n - from < kFactsPerSlice;
             ++n) {
            const std::string& time = times[n];
            recording_.recorded(1, time);
            recording_.record(1, time, time, none_, false, false, time);
            const long long row = dueRow_.integer(1, 1).text(2, time).number();
            password_.integer(1, row).run();
            acknowledge_.integer(1, row).run();
            carriedOut_.integer(1, row).text(2, carriedOutHolder_).text(3, time).run();
        }
        connection_.exec("COMMIT");
        return n - from;
    }

private:
    static constexpr std::chrono::milliseconds kSliceTime{50};
    static constexpr size_t kFactsPerSlice = 1000;

    bool makeTables() {
        connection_.exec(reference::kProgramCacheSql);
        reference::createTaskDatabase(connection_);
        std::string line;
        for (int minute = 0; minute < 60; ++minute) {
            if (minute > 0) line += '|';
            line += std::to_string(minute);
        }
        Statement(db(), kTaskRowSql).text(1, line).run();
        return true;
    }

    Connection connection_;
    bool made_ = makeTables();
    Statement task_{db(), kTaskSql};
    reference::Recording recording_{db(), kHolder};
    Statement dueRow_{db(), "SELECT ID FROM TasksShow WHERE TaskID = ? AND EventTime = ?"};
    Statement password_{db(), "SELECT EmailPassword FROM TasksShow WHERE ID = ?"};
    Statement acknowledge_{db(), "DELETE FROM TasksShow WHERE ID = ?"};
    Statement carriedOut_{db(), reference::kHoldSql};
    const std::string none_;  // no planned time
    const std::string carriedOutHolder_ = "carried out";
};

/// Each round: a task file and a store of the facts of `count` minutes, made untimed, and
/// `record` timed as it records them all into the file and removes them from the store.
template <typename Record>
void recordRounds(benchmark::State& state, Record record) {
    const int count = int(state.range(0));
    const std::vector<std::string> times = minuteTexts(0, count);
    for (auto _ : state) {
        state.PauseTiming();
        std::optional<Folder> folder(std::in_place);
        std::optional<TaskFile> file(std::in_place, folder->file("bench.qlby"));
        makeStore(folder->file("owed-facts.db"), count);
        std::optional<Store> store(std::in_place, folder->file("owed-facts.db"));
        Statement(store->db(), reference::kProgramCacheSql).run();
        state.ResumeTiming();
        record(*file, *store, times);
        state.PauseTiming();
        store.reset();
        file.reset();
        folder.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
}

void BM_Reference_RecordFacts(benchmark::State& state) {
    recordRounds(state, [](TaskFile& file, Store& store, const std::vector<std::string>& times) {
        file.record(times);
        store.remove(times);
    });
}
BENCHMARK(BM_Reference_RecordFacts)->Arg(1000)->Arg(10000)->Arg(50000)->Iterations(benchsupport::iterations(3))
    ->Unit(benchmark::kMillisecond);

void BM_Reference_RecordAnsweredFactsInSlices(benchmark::State& state) {
    recordRounds(state, [](TaskFile& file, Store& store, const std::vector<std::string>& times) {
        for (size_t from = 0; from < times.size();) {
            const size_t taken = file.recordAnswered(times, from);
            store.remove(times.begin() + long(from), times.begin() + long(from + taken));
            from += taken;
        }
    });
}
BENCHMARK(BM_Reference_RecordAnsweredFactsInSlices)->Arg(3000)->Iterations(benchsupport::iterations(3))
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
