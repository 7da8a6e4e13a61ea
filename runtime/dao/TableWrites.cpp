/*
 * Learns from SQLite's authorizer which tables a statement writes and counts the runs of such
 * statements. Between startPreparing and stopPreparing the callback collects table ids; the caller
 * keeps them and passes them to ran at each run.
 */
#include "runtime/dao/TableWrites.h"

#include <sqlite3.h>

namespace dao::detail {

TableWrites::TableWrites(sqlite3* db) { sqlite3_set_authorizer(db, &TableWrites::authorize, this); }

void TableWrites::startPreparing() {
    preparing_ = true;
    collected_.clear();
}

TableWrites::Tables TableWrites::stopPreparing() {
    preparing_ = false;
    return collected_;
}

void TableWrites::ran(const Tables& tables) {
    for (int id : tables) ++counts_[static_cast<size_t>(id)];
}

quint64 TableWrites::count(QStringView table) const {
    const auto found = ids_.constFind(table.toString().toCaseFolded());
    const quint64 own = found == ids_.constEnd() ? 0 : counts_[static_cast<size_t>(found.value())];
    // With 3 runs of its own and 2 general changes a table gives 5; one not seen yet gives 2.
    return own + everything_;
}

int TableWrites::idOf(const char* table) {
    const QString key = QString::fromUtf8(table).toCaseFolded();
    const auto found = ids_.constFind(key);
    if (found != ids_.constEnd()) return found.value();
    // An id is an index into counts_, so the map and the vector must grow together.
    const int id = static_cast<int>(counts_.size());
    ids_.insert(key, id);
    counts_.push_back(0);
    return id;
}

int TableWrites::authorize(void* self, int action, const char* table, const char*, const char*, const char*) {
    auto* writes = static_cast<TableWrites*>(self);
    const bool writesRows = action == SQLITE_INSERT || action == SQLITE_UPDATE || action == SQLITE_DELETE;
    if (writes->preparing_ && writesRows && table) {
        const int id = writes->idOf(table);
        // SQLite reports an UPDATE once per column set; keeping one id makes a run count once per
        // table.
        if (!writes->collected_.contains(id)) writes->collected_.append(id);
    }
    return SQLITE_OK;  // only observes: every statement is allowed
}

}  // namespace dao::detail
