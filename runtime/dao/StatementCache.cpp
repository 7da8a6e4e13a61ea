#include "runtime/dao/StatementCache.h"

#include "runtime/dao/DaoErrors.h"
#include "runtime/dao/SqliteErrors.h"

#include <sqlite3.h>
#include <utility>

namespace dao::detail {
namespace {

constexpr qsizetype kMaxIdleStatements = 256;

bool onlyBlanksOrComments(const char* tail) {
    // sqlite3_complete-style check kept simple: after the statement only blanks and ';' may follow.
    for (const char* p = tail; p && *p; ++p) {
        if (*p != ' ' && *p != '\t' && *p != '\r' && *p != '\n' && *p != ';')
            return false;
    }
    return true;
}

}  // namespace

Statement StatementCache::take(const QString& sql) {
    if (last_ && (lastSql_.isSharedWith(sql) || lastSql_ == sql))
        return Statement(db_, std::exchange(last_, nullptr), this, sql);
    if (sqlite3_stmt* idle = idle_.take(sql))
        return Statement(db_, idle, this, sql);
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* statement = nullptr;
    const char* tail = nullptr;
    writes_->startPreparing();
    const int rc = sqlite3_prepare_v3(db_, text.constData(), static_cast<int>(text.size()),
                                      SQLITE_PREPARE_PERSISTENT, &statement, &tail);
    const TableWrites::Tables written = writes_->stopPreparing();
    if (rc != SQLITE_OK) {
        sqlite3_finalize(statement);
        raiseSqlite(db_, rc, SqliteCall::Statement, sql);
    }
    if (!statement)
        raise(err::kSyntaxError, QStringLiteral("no statement in: %1").arg(sql));
    if (!onlyBlanksOrComments(tail)) {
        sqlite3_finalize(statement);
        raise(err::kSyntaxError, QStringLiteral("one statement per call: %1").arg(sql));
    }
    if (!written.isEmpty())
        writtenTables_.insert(statement, written);
    return Statement(db_, statement, this, sql);
}

void StatementCache::starting(sqlite3_stmt* statement) {
    timer_->start();
    if (sqlite3_stmt_readonly(statement))
        return;
    if (const auto found = writtenTables_.constFind(statement); found != writtenTables_.constEnd())
        writes_->ran(found.value());
}

void StatementCache::finalize(sqlite3_stmt* statement) {
    writtenTables_.remove(statement);
    sqlite3_finalize(statement);
}

void StatementCache::giveBack(const QString& sql, sqlite3_stmt* statement) {
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    // The statement given back last is the one taken next in a loop, also where another one
    // ran before the loop: the slot keeping the one before would send every turn through the
    // hash of their texts.
    if (last_) {
        const QString before = std::exchange(lastSql_, QString());
        keepIdle(before, std::exchange(last_, nullptr));
    }
    last_ = statement;
    lastSql_ = sql;
}

void StatementCache::keepIdle(const QString& sql, sqlite3_stmt* statement) {
    // The program's statements are a fixed set (values are bound, never part of the text);
    // the limit only keeps an unexpected stream of texts from holding memory for ever.
    if (idle_.size() >= kMaxIdleStatements && !idle_.contains(sql))
        clear();
    sqlite3_stmt*& slot = idle_[sql];  // one lookup of the (often long) text
    if (slot) {
        finalize(statement);  // a second copy was in use at the same time
        return;
    }
    slot = statement;
}

void StatementCache::clear() {
    if (last_)
        finalize(std::exchange(last_, nullptr));
    lastSql_.clear();
    for (sqlite3_stmt* statement : std::as_const(idle_))
        finalize(statement);
    idle_.clear();
}

}  // namespace dao::detail
