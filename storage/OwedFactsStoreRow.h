#pragma once
// A row of the store of owed facts (storage/OwedFactsStore.h) as it is read: through its values,
// each checked (storage/OwedFactCheck.h), or, where the row is stored as the store writes its
// rows, straight from its stored columns. A start reads every row, and making a value of each
// column cost more than the engine's reading of the row; any row stored otherwise is read
// through its values, so that it is refused or kept exactly as before.

#include "storage/OwedFactCheck.h"

#include "runtime/dao/Recordset.h"
#include "runtime/dao/StoredRow.h"

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

namespace storage::owedstore {

/// Columns of a row read: its number, then the fields of its fact.
enum Column {
    RowNumber, Key, Task, Event, Executed, Planned, Missed, Action, LaterTo, EachStartup, Path, File, ComingBacks
};

/// The fields of a row read through its values, taken from it.
StoredFact storedFactOf(std::vector<vb::Variant>& row);

/// Reads the current row of a forward-only recordset of rows (Column) from its stored columns.
class OrdinaryFactReader {
public:
    /// Reads only where the recordset's columns read as the store declares them (a table another
    /// program made may declare them otherwise, and then reads its values otherwise).
    explicit OrdinaryFactReader(const dao::Recordset& rows);

    /// The current row's number and the fact it holds where the row is stored as the store
    /// writes it and checkedFact keeps that fact; nothing for any other row, which is then read
    /// through its values.
    struct Row {
        qint64 number = 0;
        OwedFact fact;
    };
    std::optional<Row> read();

private:
    /// A text column's last text read, and the string made of it: a store names the same
    /// database, path and file in most of its rows.
    struct LastText {
        QByteArray bytes;
        QString text;
    };

    const QString& textOf(QByteArrayView bytes, LastText& last);
    bool readTexts(const dao::StoredRow& row, OwedFact& fact);

    const dao::Recordset& rows_;
    bool declared_ = false;
    LastText identity_;
    LastText path_;
    LastText file_;
};

}  // namespace storage::owedstore
