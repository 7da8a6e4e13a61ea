#include "storage/OwedFactsStoreReserve.h"

#include "runtime/dao/Recordset.h"
#include "runtime/dao/TransactionGuard.h"
#include "runtime/vb/VbError.h"

#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>
#include <sys/statvfs.h>

namespace storage::owedstore {

const QString kCreateReserveTable = QStringLiteral("CREATE TABLE IF NOT EXISTS OwedFactsReserve (Filler BLOB)");

namespace {

qint64 pragmaNumber(const dao::Database& database, const QString& pragma) {
    dao::Recordset rs = database.OpenRecordset(pragma, dao::dbOpenForwardOnly);
    const qint64 value = rs.Eof() ? 0 : qint64(rs.Fields(0).Value().toDouble());
    rs.Close();
    return value;
}

qint64 journalBytes(const QString& path) {
    struct stat info {};
    const QByteArray journal = QFile::encodeName(path + QStringLiteral("-journal"));
    return ::lstat(journal.constData(), &info) == 0 && S_ISREG(info.st_mode) ? qint64(info.st_size) : 0;
}

/// Whether the volume of `path` has `bytes` free.
bool roomToSpare(const QString& path, qint64 bytes) {
    struct statvfs info {};
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    return ::statvfs(folder.constData(), &info) == 0 && qint64(info.f_bavail) * qint64(info.f_frsize) >= bytes;
}

/// Runs `sql` in a transaction of its own.
void inOwnTransaction(const dao::Workspace& workspace, const dao::Database& database, const QString& sql,
                      const dao::Params& params = {}) {
    dao::TransactionGuard transaction(workspace);
    database.Execute(sql, params);
    transaction.commit();
}

/// Grows the file by a row as large as the reserve, which takes the free pages there are and
/// the rest from the volume; false where that fails.
bool fillReserve(const dao::Workspace& workspace, const dao::Database& database, qint64 bytes) {
    try {
        inOwnTransaction(workspace, database, QStringLiteral("INSERT INTO OwedFactsReserve (Filler) VALUES (zeroblob(?))"),
                         {vb::Variant(qint32(bytes))});
        return true;
    } catch (const vb::VbError&) {
        return false;
    }
}

/// Removes the row: its pages become free pages of the file. Cleared as they are freed
/// (`throughJournal`), every one of them passes through the journal, which keeps the size it
/// grew to.
void emptyReserve(const dao::Workspace& workspace, const dao::Database& database, bool throughJournal) {
    try {
        if (throughJournal) database.Execute(QStringLiteral("PRAGMA secure_delete = ON"));
        inOwnTransaction(workspace, database, QStringLiteral("DELETE FROM OwedFactsReserve"));
    } catch (const vb::VbError&) {
        // Tried again with the next reserve.
    }
    try {
        if (throughJournal) database.Execute(QStringLiteral("PRAGMA secure_delete = OFF"));
    } catch (const vb::VbError&) {
    }
}

}  // namespace

void keepJournalAllocated(const dao::Database& database) {
    database.Execute(QStringLiteral("PRAGMA journal_mode = PERSIST"));
}

void keepReserve(const dao::Workspace& workspace, const dao::Database& database, const QString& path) {
    qint64 pageSize = 0;
    bool pagesKept = false;
    try {
        pageSize = pragmaNumber(database, QStringLiteral("PRAGMA page_size"));
        pagesKept = pragmaNumber(database, QStringLiteral("PRAGMA freelist_count")) >= kReservePages / 2;
    } catch (const vb::VbError&) {
        return;  // looked at again after the next write
    }
    const qint64 bytes = kReservePages * pageSize;
    const bool journalKept = journalBytes(path) >= bytes / 2;
    if (pagesKept && journalKept) return;
    // A reserve is not made of the last room there is; a row a failed removal left is removed.
    const bool filled = roomToSpare(path, 2 * bytes) && fillReserve(workspace, database, bytes);
    emptyReserve(workspace, database, filled);
}

}  // namespace storage::owedstore
