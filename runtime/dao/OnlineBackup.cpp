#include "runtime/dao/OnlineBackup.h"

#include "runtime/dao/Connection.h"
#include "runtime/dao/DaoErrors.h"
#include "runtime/dao/FileSteps.h"
#include "runtime/dao/FileAccess.h"
#include "runtime/dao/SqliteErrors.h"

#include <sqlite3.h>

namespace dao::detail {
namespace {

/// Finishes a backup object whatever happens.
class BackupHandle {
public:
    BackupHandle(sqlite3* destination, sqlite3* source)
        : destination_(destination), backup_(sqlite3_backup_init(destination, "main", source, "main")) {
        if (!backup_)
            raiseSqlite(destination, sqlite3_errcode(destination), SqliteCall::Statement, QStringLiteral("backup"));
    }
    ~BackupHandle() {
        if (backup_)
            sqlite3_backup_finish(backup_);
    }
    BackupHandle(const BackupHandle&) = delete;
    BackupHandle& operator=(const BackupHandle&) = delete;

    void copyAll() {
        const int rc = sqlite3_backup_step(backup_, -1);
        if (rc != SQLITE_DONE) {
            sqlite3_backup_finish(backup_);
            backup_ = nullptr;
            raiseSqlite(destination_, rc, SqliteCall::Backup, QStringLiteral("backup"));
        }
        const int finished = sqlite3_backup_finish(backup_);
        backup_ = nullptr;
        if (finished != SQLITE_OK)
            raiseSqlite(destination_, finished, SqliteCall::Backup, QStringLiteral("backup"));
    }

private:
    sqlite3* destination_;
    sqlite3_backup* backup_;
};

void copyInto(sqlite3* source, const QString& destination) {
    files::TemporarySibling temporary(destination);
    {
        OpenOptions options;
        options.emptyFile = true;
        auto target = Connection::open(temporary.path(), options);
        BackupHandle backup(target->handle(), source);
        backup.copyAll();
        target->close();
    }
    reachFileStep(FileStep::CopyWritten, temporary.path());
    temporary.moveOntoDestination(true);
}

}  // namespace

void requireCommittedState(Connection& source) {
    source.ensureOpen();
    if (source.inTransaction())
        raise(err::kInvalidOperation, QStringLiteral("a transaction is open on the database to copy"));
}

void backupConnection(Connection& source, const QString& destination) {
    requireCommittedState(source);
    copyInto(source.handle(), destination);
}

void copyDatabaseFile(const QString& source, const QString& destination) {
    OpenOptions options;
    options.readOnly = true;
    auto connection = Connection::open(source, options);
    copyInto(connection->handle(), destination);
}

void compactDatabaseFile(const QString& source, const QString& destination) {
    files::requireExistingFile(source);
    files::requireNoFile(destination);
    OpenOptions options;
    options.readOnly = true;
    auto connection = Connection::open(source, options);
    files::TemporarySibling temporary(destination);
    // VACUUM INTO writes into an empty file: the one just made for it (0600). It copies the
    // whole file in one statement, which may take long: the program's own file, no bound. It
    // writes the copy at the reading connection's synchronous level: FULL syncs the copy before
    // the statement ends, so the rename that follows moves a complete file.
    connection->setQueryTimeout(0);
    connection->execute(QStringLiteral("PRAGMA synchronous = FULL"), {});
    connection->execute(QStringLiteral("VACUUM INTO ?"), {vb::Variant(temporary.path())});
    connection->close();
    reachFileStep(FileStep::CopyWritten, temporary.path());
    temporary.moveOntoDestination(false);
}

}  // namespace dao::detail
