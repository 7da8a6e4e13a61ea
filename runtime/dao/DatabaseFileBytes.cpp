#include "runtime/dao/DatabaseFileBytes.h"

#include "runtime/dao/DaoErrors.h"
#include "runtime/dao/FileAccess.h"
#include "runtime/dao/FileSteps.h"

#include <algorithm>
#include <sqlite3.h>

namespace dao::detail {
namespace {

constexpr char kHeader[] = "SQLite format 3";  // with its NUL: 16 bytes
constexpr qsizetype kCopyBlock = 1 << 16;

/// The file SQLite has open for the connection's main database; nullptr when it has none.
sqlite3_file* mainFile(sqlite3* db) {
    sqlite3_file* file = nullptr;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK) return nullptr;
    return file != nullptr && file->pMethods != nullptr ? file : nullptr;
}

QString mainFileName(sqlite3* db) { return QString::fromUtf8(sqlite3_db_filename(db, "main")); }

}  // namespace

bool beginsWithDatabaseHeader(sqlite3* db) {
    sqlite3_file* file = mainFile(db);
    sqlite3_int64 size = 0;
    // What cannot be looked at is left to the first statement, which tells the access error.
    if (file == nullptr || file->pMethods->xFileSize(file, &size) != SQLITE_OK) return true;
    if (size < static_cast<sqlite3_int64>(sizeof kHeader)) return false;
    char head[sizeof kHeader] = {};
    if (file->pMethods->xRead(file, head, sizeof head, 0) != SQLITE_OK) return true;
    return std::equal(head, head + sizeof head, kHeader);
}

void copyOpenFile(sqlite3* db, const QString& target) {
    // Only a write transaction keeps other writers out; one that wrote nothing leaves the file
    // as it was committed.
    if (sqlite3_txn_state(db, "main") != SQLITE_TXN_WRITE)
        raise(err::kInvalidOperation, QStringLiteral("no write lock is held on the file to copy"));
    sqlite3_file* file = mainFile(db);
    sqlite3_int64 size = 0;
    if (file == nullptr || file->pMethods->xFileSize(file, &size) != SQLITE_OK)
        raise(err::kDiskOrNetworkError, QStringLiteral("the size of %1 cannot be read").arg(mainFileName(db)));
    files::NewFile copy(target);
    QByteArray block(kCopyBlock, Qt::Uninitialized);
    for (sqlite3_int64 at = 0; at < size; at += block.size()) {
        const int length = static_cast<int>(std::min<sqlite3_int64>(block.size(), size - at));
        // A short read too: the file cannot shrink while the caller keeps writers out.
        if (file->pMethods->xRead(file, block.data(), length, at) != SQLITE_OK)
            raise(err::kDiskOrNetworkError, QStringLiteral("%1 cannot be read").arg(mainFileName(db)));
        copy.write(block.constData(), length);
    }
    reachFileStep(FileStep::CopyWritten, target);
    copy.keep();
}

}  // namespace dao::detail
