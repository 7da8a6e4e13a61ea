// The pre-update hook is declared only where SQLite is built with it, as Debian's library is;
// the plain update hook would miss the rows of a DELETE without WHERE (SQLite empties the table
// at once then) and the rows that a REPLACE deletes.
#define SQLITE_ENABLE_PREUPDATE_HOOK 1

#include "runtime/dao/RowChanges.h"

#include <QString>
#include <algorithm>
#include <atomic>
#include <cstring>
#include <sqlite3.h>

namespace dao::detail {

namespace {

QByteArray foldedName(QStringView table) { return table.toString().toCaseFolded().toUtf8(); }

/// Each connection's log has a number of its own: a mark of one is never read in another.
quint64 nextLogId() {
    static std::atomic<quint64> last{0};
    return ++last;
}

bool sameName(const QByteArray& folded, const char* table) {
    // Table names are compared as SQLite compares them, ASCII letters without case.
    return sqlite3_stricmp(folded.constData(), table) == 0;
}

}  // namespace

RowChanges::RowChanges(sqlite3* db) : id_(nextLogId()) { sqlite3_preupdate_hook(db, &RowChanges::changed, this); }

RowChangeMark RowChanges::mark(QStringView table) {
    const QByteArray name = foldedName(table);
    for (size_t i = 0; i < logs_.size(); ++i)
        if (logs_[i].name == name) return {id_, int(i), logs_[i].end()};
    logs_.push_back({name, 0, {}});
    return {id_, int(logs_.size() - 1), 0};
}

std::optional<std::vector<qint64>> RowChanges::since(const RowChangeMark& mark) const {
    if (mark.log != id_ || mark.table < 0 || size_t(mark.table) >= logs_.size()) return std::nullopt;
    const Log& log = logs_[size_t(mark.table)];
    if (mark.position < log.knownFrom || mark.position > log.end()) return std::nullopt;
    std::vector<qint64> rowids(log.rowids.begin() + qsizetype(mark.position - log.knownFrom), log.rowids.end());
    std::sort(rowids.begin(), rowids.end());
    rowids.erase(std::unique(rowids.begin(), rowids.end()), rowids.end());
    return rowids;
}

void RowChanges::forgetAll() {
    for (Log& log : logs_) {
        log.knownFrom = log.end();
        log.rowids.clear();
    }
}

void RowChanges::note(Log& log, qint64 rowid) {
    if (log.rowids.size() >= kMaxLogged) {
        // Nobody will ask for each of so many rows: the marks before them know nothing more.
        log.knownFrom = log.end();
        log.rowids.clear();
    }
    log.rowids.push_back(rowid);
}

void RowChanges::changed(void* self, sqlite3*, int op, const char* database, const char* table, qint64 rowidBefore,
                         qint64 rowidAfter) {
    if (std::strcmp(database, "main") != 0) return;
    auto* changes = static_cast<RowChanges*>(self);
    for (Log& log : changes->logs_) {
        if (!sameName(log.name, table)) continue;
        if (op != SQLITE_INSERT) changes->note(log, rowidBefore);
        if (op != SQLITE_DELETE && (op == SQLITE_INSERT || rowidAfter != rowidBefore)) changes->note(log, rowidAfter);
        return;
    }
}

}  // namespace dao::detail
