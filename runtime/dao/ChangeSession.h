#pragma once
// The changes made to a database, noted as they happen (SQLite's session extension), to be
// written to another copy of the same database later: a row inserted, a row deleted, the old
// and new values of a changed row, for every table with a primary key. Internal to the
// database layer: Workspace::OpenMemoryCopy and Database::ApplyChanges use it.

#include <QByteArray>

struct sqlite3;
struct sqlite3_session;

namespace dao::detail {

class ChangeSession {
public:
    /// Starts noting the changes of every table of `db`'s main database.
    explicit ChangeSession(sqlite3* db);
    ~ChangeSession();
    ChangeSession(const ChangeSession&) = delete;
    ChangeSession& operator=(const ChangeSession&) = delete;

    /// The net changes since the session began (a row inserted and deleted again is no
    /// change); empty when there are none.
    QByteArray changes() const;

private:
    sqlite3* db_;
    sqlite3_session* session_ = nullptr;
};

/// What applying changes left out.
struct ApplyOutcome {
    /// Changes whose row was no longer as the copy had found it (changed or removed by another
    /// program, or its ID taken): another program's work is never overwritten.
    qint64 leftOut = 0;
};

/// Applies `changes` to `db` in one transaction of its own; raises (with nothing applied)
/// when the database cannot be written.
ApplyOutcome applyChanges(sqlite3* db, const QByteArray& changes);

}  // namespace dao::detail
