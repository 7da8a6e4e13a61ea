#pragma once
// A prepared statement in use. Statements come from the connection's cache (one per SQL text)
// and go back to it, reset and unbound, when the Statement ends. The texts its parameters are
// bound to live as long as their bindings: until then, or until it is bound again.

#include "runtime/dao/BoundTexts.h"
#include "runtime/dao/Params.h"

#include <QString>

struct sqlite3;
struct sqlite3_stmt;

namespace dao::detail {

class StatementCache;

class Statement {
public:
    /// Takes a statement; `cache` gets it back at the end (nullptr: finalized at the end).
    Statement(sqlite3* db, sqlite3_stmt* statement, StatementCache* cache, QString sql);
    ~Statement();
    Statement(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    Statement& operator=(Statement&&) = delete;

    sqlite3_stmt* get() const { return statement_; }
    const QString& sql() const { return sql_; }

    /// Binds the parameters; 3061 when their number differs from the placeholders'.
    void bind(const Params& params);
    /// Steps once: true with a row, false when done; raises the mapped error on failure.
    bool step();
    /// Steps to the end; the number of rows the statement changed.
    qint64 run();
    /// Makes the statement ready to run again, its values still bound.
    void reset();
    int columnCount() const;

private:
    sqlite3* db_;
    sqlite3_stmt* statement_;
    StatementCache* cache_;
    QString sql_;
    /// Ends after the destructor has given the statement back unbound.
    BoundTexts texts_;
};

}  // namespace dao::detail
