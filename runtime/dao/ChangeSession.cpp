// The session extension's declarations are part of sqlite3.h, behind these two switches; the
// library this program links is built with both.
#define SQLITE_ENABLE_SESSION 1
#define SQLITE_ENABLE_PREUPDATE_HOOK 1

#include "runtime/dao/ChangeSession.h"

#include "runtime/dao/SqliteErrors.h"

#include <sqlite3.h>

namespace dao::detail {

namespace {

// The context is the ApplyOutcome that applyChanges hands over. OMIT, the answer to each kind of
// conflict, skips the change and lets the apply go on; ABORT would undo it whole.
int leaveOut(void* context, int /*conflict*/, sqlite3_changeset_iter* /*change*/) {
    ++static_cast<ApplyOutcome*>(context)->leftOut;
    return SQLITE_CHANGESET_OMIT;
}

/// Ends the transaction of an apply: rolled back unless committed.
class ApplyTransaction {
public:
    explicit ApplyTransaction(sqlite3* db) : db_(db) {
        // IMMEDIATE takes the write lock now, so a locked database fails here and not halfway
        // through the changes.
        const int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) raiseSqlite(db_, rc, SqliteCall::Statement, QStringLiteral("BEGIN IMMEDIATE"));
    }
    ~ApplyTransaction() {
        if (!committed_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    ApplyTransaction(const ApplyTransaction&) = delete;
    ApplyTransaction& operator=(const ApplyTransaction&) = delete;

    void commit() {
        const int rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) raiseSqlite(db_, rc, SqliteCall::Statement, QStringLiteral("COMMIT"));
        // Set only after COMMIT succeeded: when it fails, the destructor still rolls back.
        committed_ = true;
    }

private:
    sqlite3* db_;
    bool committed_ = false;
};

}  // namespace

ChangeSession::ChangeSession(sqlite3* db) : db_(db) {
    int rc = sqlite3session_create(db_, "main", &session_);
    // A null table name attaches every table of the database, also those created later.
    if (rc == SQLITE_OK) rc = sqlite3session_attach(session_, nullptr);
    if (rc != SQLITE_OK) {
        // The destructor does not run for a constructor that raises, so the session is released
        // here.
        if (session_ != nullptr) sqlite3session_delete(session_);
        session_ = nullptr;
        raiseSqlite(db_, rc, SqliteCall::Statement, QStringLiteral("noting changes"));
    }
}

ChangeSession::~ChangeSession() {
    if (session_ != nullptr) sqlite3session_delete(session_);
}

QByteArray ChangeSession::changes() const {
    int size = 0;
    void* data = nullptr;
    const int rc = sqlite3session_changeset(session_, &size, &data);
    if (rc != SQLITE_OK) raiseSqlite(db_, rc, SqliteCall::Statement, QStringLiteral("reading the noted changes"));
    // SQLite allocated the buffer: copy it first, then free it. Without changes the size is 0 and
    // the result empty, on which applyChanges returns without opening a transaction.
    QByteArray changes(static_cast<const char*>(data), size);
    sqlite3_free(data);
    return changes;
}

ApplyOutcome applyChanges(sqlite3* db, const QByteArray& changes) {
    ApplyOutcome outcome;
    if (changes.isEmpty()) return outcome;
    ApplyTransaction transaction(db);
    // The null filter lets every table through. The cast only suits SQLite's signature.
    const int rc = sqlite3changeset_apply(db, static_cast<int>(changes.size()), const_cast<char*>(changes.constData()),
                                          nullptr, leaveOut, &outcome);
    if (rc != SQLITE_OK) raiseSqlite(db, rc, SqliteCall::Statement, QStringLiteral("writing the noted changes"));
    transaction.commit();
    return outcome;
}

}  // namespace dao::detail
