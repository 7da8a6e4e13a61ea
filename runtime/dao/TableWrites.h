#pragma once
// Which tables the statements of one connection have written: a count per table that grows
// whenever a statement that writes it starts to run (whatever way it was written: a recordset,
// Execute, a DELETE of every row), and for every table at once after a rollback or a change of
// the schema. Whoever keeps something read from a table (the scheduler's schedules) compares
// the count with the one it read at, instead of reading the table again.
//
// The tables a statement writes are learnt once, while it is prepared, from SQLite's
// authorizer; a run then costs one lookup.

#include <QHash>
#include <QString>
#include <QVarLengthArray>
#include <vector>

struct sqlite3;

namespace dao::detail {

class TableWrites {
public:
    using Tables = QVarLengthArray<int, 2>;

    /// Installs the authorizer on `db`, which must not outlive this object.
    explicit TableWrites(sqlite3* db);

    /// Collects the tables the statement being prepared writes, until stopPreparing().
    void startPreparing();
    Tables stopPreparing();

    /// A statement that writes `tables` starts to run.
    void ran(const Tables& tables);
    /// Every table may have changed (a rollback, a change of the schema).
    void everythingChanged() { ++everything_; }
    /// The count of `table` (letter case ignored).
    quint64 count(QStringView table) const;

private:
    static int authorize(void* self, int action, const char* table, const char*, const char*, const char*);
    int idOf(const char* table);

    QHash<QString, int> ids_;
    std::vector<quint64> counts_;
    quint64 everything_ = 0;
    bool preparing_ = false;
    Tables collected_;
};

}  // namespace dao::detail
