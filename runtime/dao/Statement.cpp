/*
 * Carries one prepared statement through binding, stepping and its return to the cache. Values go
 * in through bind, step advances the engine and raises its failures, and run repeats step to the
 * end. After a run has begun, reset must come before the next bind, since SQLite refuses to bind
 * to a statement that was stepped and not reset.
 */
#include "runtime/dao/Statement.h"

#include "runtime/dao/DaoErrors.h"
#include "runtime/dao/SqliteErrors.h"
#include "runtime/dao/StatementCache.h"
#include "runtime/dao/ValueCodec.h"

#include <sqlite3.h>
#include <utility>

namespace dao::detail {

Statement::Statement(sqlite3* db, sqlite3_stmt* statement, StatementCache* cache, QString sql)
    : db_(db), statement_(statement), cache_(cache), sql_(std::move(sql)) {}

// The null left in `other` keeps its destructor from giving the same statement back a second time.
Statement::Statement(Statement&& other) noexcept
    : db_(other.db_), statement_(std::exchange(other.statement_, nullptr)), cache_(other.cache_),
      sql_(std::move(other.sql_)), texts_(std::move(other.texts_)) {}

Statement::~Statement() {
    if (!statement_)
        return;
    if (cache_)
        cache_->giveBack(sql_, statement_);
    else
        sqlite3_finalize(statement_);
}

void Statement::bind(const Params& params) {
    const int expected = sqlite3_bind_parameter_count(statement_);
    if (expected != static_cast<int>(params.size()))
        raise(err::kTooFewParameters,
              QStringLiteral("expected %1 values, given %2").arg(expected).arg(params.size()));
    // The texts of an earlier binding are written over only once the engine holds none of them.
    if (texts_.holdsTexts())
        sqlite3_clear_bindings(statement_);
    size_t textBytes = 0;
    for (const vb::Variant& value : params)
        textBytes += boundTextBytes(value);
    texts_.startBinding(textBytes);
    // SQLite numbers parameters from 1, the list from 0.
    for (int i = 0; i < expected; ++i) {
        const int rc = bindValue(statement_, i + 1, params[static_cast<size_t>(i)], texts_);
        if (rc != SQLITE_OK)
            raiseSqlite(db_, rc, SqliteCall::Statement, sql_);
    }
}

bool Statement::step() {
    // Asked before stepping, as the step makes the statement busy. With two rows, the first step
    // starts the time bound and the next two leave it running.
    if (cache_ && !sqlite3_stmt_busy(statement_))
        cache_->starting(statement_);  // a run begins
    const int rc = sqlite3_step(statement_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    raiseSqlite(db_, rc, SqliteCall::Statement, sql_);
}

// Any rows returned are dropped. SQLite's count is that of the last INSERT, UPDATE or DELETE
// completed on the connection, so other statements leave an earlier count standing.
qint64 Statement::run() {
    while (step()) {
    }
    return sqlite3_changes64(db_);
}

void Statement::reset() {
    // Its code repeats the failure of the run before, which raised already.
    sqlite3_reset(statement_);
}

int Statement::columnCount() const { return sqlite3_column_count(statement_); }

}  // namespace dao::detail
