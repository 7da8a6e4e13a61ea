#pragma once
// Which rows the statements of one connection have changed, for the tables somebody follows.
// SQLite's pre-update hook names every row a statement inserts, updates or deletes, by its
// rowid (the counter field); while the hook is set SQLite deletes even every row of a table
// one by one, so nothing escapes it. Whoever keeps something read from a table takes a mark
// and later asks which rows changed since, to read only those again.
//
// The log of a table is bounded: after many changes, a change of the schema or a rollback, a
// mark taken before no longer tells which rows changed, and the reader reads the table again.
// Other connections' changes are not seen here (Database::DataVersion tells of those).

#include "runtime/dao/RowChangeMark.h"

#include <QByteArray>
#include <QStringView>
#include <optional>
#include <vector>

struct sqlite3;

namespace dao::detail {

class RowChanges {
public:
    /// Installs the hook on `db`, which must not outlive this object.
    explicit RowChanges(sqlite3* db);

    /// Where the changes of `table` stand now; from the first mark on, the table is followed.
    RowChangeMark mark(QStringView table);
    /// The rowids changed since `mark`, ascending, each once; nothing when they are no longer
    /// known.
    std::optional<std::vector<qint64>> since(const RowChangeMark& mark) const;
    /// What was logged no longer tells what changed (a change of the schema, a rollback).
    void forgetAll();

    /// More changes than this since a mark, and the reader is better off reading everything.
    static constexpr size_t kMaxLogged = 4096;

private:
    struct Log {
        QByteArray name;          // case-folded
        quint64 knownFrom = 0;    // position of rowids.front()
        std::vector<qint64> rowids;
        quint64 end() const { return knownFrom + rowids.size(); }
    };

    static void changed(void* self, sqlite3* db, int op, const char* database, const char* table, qint64 rowidBefore,
                        qint64 rowidAfter);
    void note(Log& log, qint64 rowid);

    const quint64 id_;
    std::vector<Log> logs_;
};

}  // namespace dao::detail
