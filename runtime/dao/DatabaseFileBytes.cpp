#include "runtime/dao/DatabaseFileBytes.h"

#include <algorithm>
#include <sqlite3.h>

namespace dao::detail {
namespace {

constexpr char kHeader[] = "SQLite format 3";  // with its NUL: 16 bytes

/// The file SQLite has open for the connection's main database; nullptr when it has none.
sqlite3_file* mainFile(sqlite3* db) {
    sqlite3_file* file = nullptr;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK) return nullptr;
    return file != nullptr && file->pMethods != nullptr ? file : nullptr;
}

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

}  // namespace dao::detail
