#pragma once
// Prepared statements of one connection, kept per SQL text so a repeated statement (the
// scheduler's per-row inserts and updates) is compiled once.

#include "runtime/dao/Statement.h"
#include "runtime/dao/StatementTimer.h"
#include "runtime/dao/TableWrites.h"

#include <QHash>
#include <QString>

struct sqlite3;
struct sqlite3_stmt;

namespace dao::detail {

class StatementCache {
public:
    /// `timer` bounds the run of every statement taken from here; `writes` counts the tables
    /// they write.
    StatementCache(sqlite3* db, StatementTimer* timer, TableWrites* writes) : db_(db), timer_(timer), writes_(writes) {}
    ~StatementCache() { clear(); }
    StatementCache(const StatementCache&) = delete;
    StatementCache& operator=(const StatementCache&) = delete;

    /// A statement for `sql` (exactly one SQL statement: 3075 when text follows it).
    Statement take(const QString& sql);
    /// Called by Statement when done: reset, unbind and keep for the next use.
    void giveBack(const QString& sql, sqlite3_stmt* statement);
    /// Finalizes every statement that is not in use (before closing, after schema changes).
    void clear();
    /// A statement of this cache starts a run: its time bound starts, and the tables it writes
    /// are counted.
    void starting(sqlite3_stmt* statement);

private:
    void finalize(sqlite3_stmt* statement);
    void keepIdle(const QString& sql, sqlite3_stmt* statement);

    sqlite3* db_;
    StatementTimer* timer_;
    TableWrites* writes_;
    QHash<sqlite3_stmt*, TableWrites::Tables> writtenTables_;  // statements that write only
    QHash<QString, sqlite3_stmt*> idle_;
    /// The statement given back last, known by its text's own data: a loop that runs one
    /// statement row after row takes it again without hashing its (often long) text.
    QString lastSql_;
    sqlite3_stmt* last_ = nullptr;
};

}  // namespace dao::detail
