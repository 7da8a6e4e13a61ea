#pragma once
// What the reference programs share (SQLite alone doing what a benchmark of the program does,
// through libsqlite3 and nothing of the program's code): a prepared statement, a connection as
// the program's database layer makes one, a folder for a measurement's files, the task
// database's layout as the program creates it, and the statements with which the program
// records an occurrence of a task.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <unistd.h>
#include <utility>
#include <vector>

namespace reference {

[[noreturn]] inline void fail(sqlite3* db, int rc, std::string_view what) {
    throw std::runtime_error(std::string(what) + ": " + (db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc)));
}

/// Throws unless `rc` says the call went well (a statement's step may also have a row or be done).
inline void check(int rc, sqlite3* db, std::string_view what) {
    if (rc != SQLITE_OK && rc != SQLITE_ROW && rc != SQLITE_DONE) fail(db, rc, what);
}

/// One prepared statement, kept as a statement cache keeps it and reset after each run. Texts
/// are bound where they stand, not copied (making a value is the program's own work): one must
/// stay unchanged until the statement has run, so a temporary is refused.
class Statement {
public:
    Statement(sqlite3* db, std::string_view sql) : db_(db) {
        check(sqlite3_prepare_v3(db, sql.data(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &statement_, nullptr), db,
              sql);
    }
    ~Statement() { sqlite3_finalize(statement_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& integer(int index, long long value) {
        sqlite3_bind_int64(statement_, index, value);
        return *this;
    }
    Statement& text(int index, const std::string& value) {
        sqlite3_bind_text(statement_, index, value.data(), int(value.size()), SQLITE_STATIC);
        return *this;
    }
    Statement& text(int index, const char* value) {
        sqlite3_bind_text(statement_, index, value, -1, SQLITE_STATIC);
        return *this;
    }
    Statement& text(int index, std::string&& value) = delete;
    Statement& null(int index) {
        sqlite3_bind_null(statement_, index);
        return *this;
    }

    /// One step: true while it has a row.
    bool step() {
        const int rc = sqlite3_step(statement_);
        check(rc, db_, sqlite3_sql(statement_));
        return rc == SQLITE_ROW;
    }
    /// Runs it to its end, reading every column of every row as the program's reader does; the
    /// rows read.
    long long run() {
        long long rows = 0;
        while (step()) {
            ++rows;
            for (int column = 0; column < sqlite3_column_count(statement_); ++column) readColumn(column);
        }
        reset();
        return rows;
    }
    /// The first column of its first row.
    long long number() {
        if (!step()) fail(db_, SQLITE_DONE, std::string("no row: ") + sqlite3_sql(statement_));
        const long long value = sqlite3_column_int64(statement_, 0);
        reset();
        return value;
    }
    void reset() {
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }
    sqlite3_stmt* get() const { return statement_; }

private:
    void readColumn(int column) {
        switch (sqlite3_column_type(statement_, column)) {
        case SQLITE_INTEGER: benchmark::DoNotOptimize(sqlite3_column_int64(statement_, column)); break;
        case SQLITE_FLOAT: benchmark::DoNotOptimize(sqlite3_column_double(statement_, column)); break;
        case SQLITE_TEXT:
            // The text first, then the length of that form of it.
            benchmark::DoNotOptimize(sqlite3_column_text(statement_, column));
            benchmark::DoNotOptimize(sqlite3_column_bytes(statement_, column));
            break;
        default: break;
        }
    }

    sqlite3* db_;
    sqlite3_stmt* statement_ = nullptr;
};

/// A connection as the program's database layer makes one: read-write, no links followed, its
/// busy wait, a defensive configuration, a rollback journal synced in full, and the schema read.
class Connection {
public:
    explicit Connection(const std::string& path, bool create = false) {
        const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_EXRESCODE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_NOFOLLOW |
                          (create ? SQLITE_OPEN_CREATE : 0);
        const int rc = sqlite3_open_v2(path.c_str(), &db_, flags, nullptr);
        if (rc != SQLITE_OK) {
            const std::string what = path + ": " + (db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
            sqlite3_close_v2(db_);
            throw std::runtime_error(what);
        }
        sqlite3_extended_result_codes(db_, 1);
        sqlite3_busy_timeout(db_, kBusyTimeoutMs);
        sqlite3_db_config(db_, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
        sqlite3_db_config(db_, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
        sqlite3_db_config(db_, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
        sqlite3_db_config(db_, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
        exec("PRAGMA journal_mode = DELETE");
        exec("PRAGMA synchronous = FULL");
        Statement(db_, "SELECT count(*) FROM sqlite_master").run();
    }
    ~Connection() { sqlite3_close_v2(db_); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    sqlite3* handle() const { return db_; }
    void exec(const char* sql) const { check(sqlite3_exec(db_, sql, nullptr, nullptr, nullptr), db_, sql); }
    void exec(const std::string& sql) const { exec(sql.c_str()); }

private:
    static constexpr int kBusyTimeoutMs = 2000;

    sqlite3* db_ = nullptr;
};

/// A fresh folder for the files of one measurement, removed with them.
class Folder {
public:
    Folder() {
        std::string name = (std::filesystem::temp_directory_path() / "qb-reference-XXXXXX").string();
        if (::mkdtemp(name.data()) == nullptr) throw std::runtime_error("no temporary folder");
        path_ = name;
    }
    ~Folder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
    std::string file(const char* name) const { return (std::filesystem::path(path_) / name).string(); }

private:
    std::string path_;
};

// --- the task database ----------------------------------------------------------------------

/// What a task is, in the columns of the task and of each of its occurrences.
inline const std::string kTaskColumns =
    "\"BasedID\" LONG CONSTRAINT qb_range CHECK (\"BasedID\" BETWEEN -2147483648 AND 2147483647), "
    "\"PreviousID\" LONG CONSTRAINT qb_range CHECK (\"PreviousID\" BETWEEN -2147483648 AND 2147483647), "
    "\"Type\" INTEGER16 CONSTRAINT qb_range CHECK (\"Type\" BETWEEN -32768 AND 32767), "
    "\"Line\" TEXT(255) COLLATE NOCASE CONSTRAINT qb_size CHECK (length(\"Line\") <= 255), "
    "\"Minutes\" INTEGER16 CONSTRAINT qb_range CHECK (\"Minutes\" BETWEEN -32768 AND 32767), "
    "\"Time\" DATETIME, \"Day\" INTEGER16 CONSTRAINT qb_range CHECK (\"Day\" BETWEEN -32768 AND 32767), "
    "\"Note\" LONGTEXT COLLATE NOCASE, ";

/// Its lead time, action, last firing and repeat interval, the last columns of the same tables.
inline const std::string kScheduleColumns =
    "\"BeforeType\" INTEGER16 CONSTRAINT qb_range CHECK (\"BeforeType\" BETWEEN -32768 AND 32767), "
    "\"BeforeValue\" INTEGER16 CONSTRAINT qb_range CHECK (\"BeforeValue\" BETWEEN -32768 AND 32767), "
    "\"SpecifiedTime\" DATETIME, "
    "\"PlannedOptions\" INTEGER16 CONSTRAINT qb_range CHECK (\"PlannedOptions\" BETWEEN -32768 AND 32767), "
    "\"AcionType\" INTEGER16 CONSTRAINT qb_range CHECK (\"AcionType\" BETWEEN -32768 AND 32767), "
    "\"TaskObjectIsFile\" BOOLEAN NOT NULL DEFAULT 0, \"TaskActionIsRun\" BOOLEAN NOT NULL DEFAULT 0, "
    "\"TaskAskBeforeAction\" BOOLEAN NOT NULL DEFAULT 0, "
    "\"TaskObjectPath\" TEXT(255) COLLATE NOCASE CONSTRAINT qb_size CHECK (length(\"TaskObjectPath\") <= 255), "
    "\"EmailAskBeforeAction\" BOOLEAN NOT NULL DEFAULT 0, \"EmailDefaultSettings\" BOOLEAN NOT NULL DEFAULT 0, "
    "\"EmailSMTPServer\" TEXT(255) COLLATE NOCASE CONSTRAINT qb_size CHECK (length(\"EmailSMTPServer\") <= 255), "
    "\"EmailPort\" LONG CONSTRAINT qb_range CHECK (\"EmailPort\" BETWEEN -2147483648 AND 2147483647), "
    "\"EmailSender\" TEXT(255) COLLATE NOCASE CONSTRAINT qb_size CHECK (length(\"EmailSender\") <= 255), "
    "\"EmailRecipient\" TEXT(255) COLLATE NOCASE CONSTRAINT qb_size CHECK (length(\"EmailRecipient\") <= 255), "
    "\"EmailSubject\" TEXT(255) COLLATE NOCASE CONSTRAINT qb_size CHECK (length(\"EmailSubject\") <= 255), "
    "\"EmailMessage\" LONGTEXT COLLATE NOCASE, "
    "\"EmailPriority\" INTEGER16 CONSTRAINT qb_range CHECK (\"EmailPriority\" BETWEEN -32768 AND 32767), "
    "\"EmailFormat\" INTEGER16 CONSTRAINT qb_range CHECK (\"EmailFormat\" BETWEEN -32768 AND 32767), "
    "\"EmailAuthentication\" BOOLEAN NOT NULL DEFAULT 0, "
    "\"EmailUserName\" TEXT(255) COLLATE NOCASE CONSTRAINT qb_size CHECK (length(\"EmailUserName\") <= 255), "
    "\"EmailPassword\" TEXT(255) COLLATE NOCASE CONSTRAINT qb_size CHECK (length(\"EmailPassword\") <= 255), "
    "\"SoundType\" INTEGER16 CONSTRAINT qb_range CHECK (\"SoundType\" BETWEEN -32768 AND 32767), "
    "\"SoundPath\" TEXT(255) COLLATE NOCASE CONSTRAINT qb_size CHECK (length(\"SoundPath\") <= 255), "
    "\"ErrorMessage\" TEXT(255) COLLATE NOCASE CONSTRAINT qb_size CHECK (length(\"ErrorMessage\") <= 255), "
    "\"LastTime\" DATETIME, "
    "\"Interval\" INTEGER16 CONSTRAINT qb_range CHECK (\"Interval\" BETWEEN -32768 AND 32767), "
    "\"StartTime\" DATETIME, \"EndTime\" DATETIME";

/// The history (TasksLog) or the due list (TasksShow): an occurrence of a task each row.
inline std::string occurrenceTable(const char* name) {
    return std::string("CREATE TABLE \"") + name + "\" (\"ID\" INTEGER PRIMARY KEY AUTOINCREMENT, "
           "\"TaskID\" LONG CONSTRAINT qb_range CHECK (\"TaskID\" BETWEEN -2147483648 AND 2147483647), " +
           kTaskColumns + "\"Missed\" BOOLEAN NOT NULL DEFAULT 0, \"EventTime\" DATETIME, \"ExecutedTime\" DATETIME, "
           "\"PlannedTime\" DATETIME, " + kScheduleColumns + ")";
}

/// The task database's tables and indexes, in the order the program creates them.
inline std::vector<std::string> taskDatabaseSchema() {
    return {
        "CREATE TABLE \"Options\" (\"FirstDayOfWeek\" LONG CONSTRAINT qb_range CHECK "
        "(\"FirstDayOfWeek\" BETWEEN -2147483648 AND 2147483647))",
        "CREATE TABLE \"WorkTime\" (\"LastTime\" DATETIME)",
        occurrenceTable("TasksLog"),
        occurrenceTable("TasksShow"),
        "CREATE TABLE \"Tasks\" (\"ID\" INTEGER PRIMARY KEY AUTOINCREMENT, " + kTaskColumns +
            "\"Done\" BOOLEAN NOT NULL DEFAULT 0, \"Active\" BOOLEAN NOT NULL DEFAULT TRUE, "
            "\"Created\" DATETIME DEFAULT (strftime('%Y-%m-%d %H:%M:%S','now','localtime')), " +
            kScheduleColumns + ")",
        "CREATE TABLE \"AccessMode\" (\"FullPW\" TEXT(255) COLLATE NOCASE CONSTRAINT qb_size CHECK "
        "(length(\"FullPW\") <= 255), "
        "\"ReadOnlyPW\" TEXT(255) COLLATE NOCASE CONSTRAINT qb_size CHECK (length(\"ReadOnlyPW\") <= 255), "
        "\"DefaultIsFull\" BOOLEAN NOT NULL DEFAULT TRUE)",
        "CREATE TABLE DueClaims (ID INTEGER PRIMARY KEY, Holder TEXT NOT NULL, Claimed DATETIME NOT NULL)",
        "CREATE TABLE DueClaimWatchers (Watcher TEXT PRIMARY KEY, Renewed DATETIME NOT NULL)",
        "CREATE TABLE DatabaseIdentity (Slot LONG PRIMARY KEY CHECK (Slot = 1), Identity TEXT(255) NOT NULL, "
        "Path TEXT(255), File TEXT(64))",
        "CREATE INDEX TasksLog_EmptyInterval ON TasksLog (Interval) WHERE Interval IS NULL",
        "CREATE INDEX TasksShow_EmptyInterval ON TasksShow (Interval) WHERE Interval IS NULL",
        "CREATE INDEX Tasks_EmptyInterval ON Tasks (Interval) WHERE Interval IS NULL",
        "CREATE INDEX TasksLog_ExecutedTime ON TasksLog (ExecutedTime, ID)",
        "CREATE INDEX TasksLog_EventTask ON TasksLog (EventTime, TaskID)",
        "CREATE INDEX TasksShow_EventTask ON TasksShow (EventTime, TaskID)",
        "CREATE INDEX Tasks_ActiveSchedules ON Tasks (ID, Type, Line, Minutes, Time, Day, PlannedOptions, "
        "BeforeType, BeforeValue, SpecifiedTime, Interval, StartTime, EndTime, LastTime, Active) WHERE Active <> 0",
        "CREATE INDEX Tasks_Done ON Tasks (ID, Done) WHERE Done <> 0",
    };
}

/// The page cache the program's connections get once a task database is connected.
inline constexpr const char* kProgramCacheSql = "PRAGMA cache_size = -15360";

/// A new task database's file marked as the program marks the files it makes, and its layout.
inline void createTaskDatabase(const Connection& connection) {
    connection.exec("PRAGMA application_id = 1363952217");
    connection.exec("BEGIN IMMEDIATE");
    for (const std::string& sql : taskDatabaseSchema()) connection.exec(sql);
    connection.exec("COMMIT");
}

// --- recording an occurrence ----------------------------------------------------------------

/// Whether an occurrence (task ?1, event time ?2) is recorded: one seek in each table's index.
inline constexpr const char* kRecordedSql =
    "SELECT 1 FROM TasksLog WHERE TaskID = ?1 AND EventTime = ?2 UNION ALL "
    "SELECT 1 FROM TasksShow WHERE TaskID = ?1 AND EventTime = ?2 LIMIT 1";
inline constexpr const char* kMarkFiredSql =
    "UPDATE Tasks SET LastTime = ?, Done = CASE WHEN ? THEN 1 ELSE Done END WHERE ID = ?";
inline constexpr const char* kHoldSql = "INSERT OR REPLACE INTO DueClaims (ID, Holder, Claimed) VALUES (?, ?, ?)";

/// A due row (with the task's password field) or a history row (without) copied from the task;
/// bound: EventTime, ExecutedTime, PlannedTime, Missed, the task's ID.
inline std::string copySql(const char* table, bool withPassword) {
    return std::string("INSERT INTO ") + table +
           " (TaskID, BasedID, PreviousID, Type, Line, Minutes, Time, Day, Note, EventTime, ExecutedTime, PlannedTime, "
           "Missed, PlannedOptions, BeforeType, BeforeValue, SpecifiedTime, AcionType, TaskObjectIsFile, "
           "TaskActionIsRun, TaskAskBeforeAction, TaskObjectPath, EmailAskBeforeAction, EmailDefaultSettings, "
           "EmailSMTPServer, EmailPort, EmailSender, EmailRecipient, EmailSubject, EmailMessage, EmailPriority, "
           "EmailFormat, EmailAuthentication, EmailUserName, EmailPassword, SoundType, SoundPath, Interval, StartTime, "
           "EndTime) SELECT ID, BasedID, PreviousID, Type, Line, Minutes, Time, Day, Note, ?, ?, ?, ?, PlannedOptions, "
           "BeforeType, BeforeValue, SpecifiedTime, AcionType, coalesce(TaskObjectIsFile, 0), "
           "coalesce(TaskActionIsRun, 0), coalesce(TaskAskBeforeAction, 0), TaskObjectPath, "
           "coalesce(EmailAskBeforeAction, 0), coalesce(EmailDefaultSettings, 0), EmailSMTPServer, EmailPort, "
           "EmailSender, EmailRecipient, EmailSubject, EmailMessage, EmailPriority, EmailFormat, "
           "coalesce(EmailAuthentication, 0), EmailUserName, " +
           (withPassword ? "EmailPassword" : "NULL") +
           ", SoundType, SoundPath, Interval, StartTime, EndTime FROM Tasks WHERE ID = ?";
}

/// Recording occurrences of tasks as the program's recording does, statement by statement: the
/// look whether one is recorded, then the task marked fired, its due row, the claim on that row
/// by `holder` (a process named as the program names one) and its history row.
class Recording {
public:
    Recording(sqlite3* db, std::string holder) : db_(db), holder_(std::move(holder)) {}

    bool recorded(long long task, const std::string& event) {
        return recorded_.integer(1, task).text(2, event).run() > 0;
    }

    /// An empty `planned` is stored as none (Null).
    void record(long long task, const std::string& event, const std::string& executed, const std::string& planned,
                bool missed, bool done, const std::string& now) {
        markFired_.text(1, now).integer(2, done ? 1 : 0).integer(3, task).run();
        bindOccurrence(toShow_, task, event, executed, planned, missed).run();
        hold_.integer(1, sqlite3_last_insert_rowid(db_)).text(2, holder_).text(3, now).run();
        bindOccurrence(toLog_, task, event, executed, planned, missed).run();
    }

private:
    static Statement& bindOccurrence(Statement& copy, long long task, const std::string& event,
                                     const std::string& executed, const std::string& planned, bool missed) {
        copy.text(1, event).text(2, executed);
        if (planned.empty()) copy.null(3);
        else copy.text(3, planned);
        return copy.integer(4, missed ? 1 : 0).integer(5, task);
    }

    sqlite3* db_;
    const std::string holder_;
    Statement recorded_{db_, kRecordedSql};
    Statement markFired_{db_, kMarkFiredSql};
    Statement toShow_{db_, copySql("TasksShow", true)};
    Statement hold_{db_, kHoldSql};
    Statement toLog_{db_, copySql("TasksLog", false)};
};

}  // namespace reference
