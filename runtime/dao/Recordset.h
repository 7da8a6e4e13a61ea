#pragma once
// A recordset: the rows of one SELECT statement, with a current row.
//
// A snapshot copies the rows when it opens and is read-only. A forward-only recordset is
// read-only too and reads each row when it reaches it: it keeps its statement open until it
// has passed the last row or is closed, and it moves only with MoveNext (the other moves raise
// 3251). Its RecordCount is the number of rows reached so far, as the engine counts it. A dynaset over one table is
// updatable: Edit/Update change the current row, AddNew/Update add a row (shown at the end of
// the recordset), Delete removes the current row. Both see the rows that earlier statements of
// the same connection wrote, inside an open transaction too.
//
// AddNew gives the new row its counter value at once: Value of the counter field (the table's
// ID) is readable before Update. Numbers start at 1 and are never reused.
//
// Recordset is a handle: copies refer to the same recordset; default-constructed is Nothing.

#include "runtime/dao/DaoConstants.h"
#include "runtime/dao/Field.h"
#include "runtime/dao/Fields.h"

#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <memory>
#include <optional>
#include <vector>

namespace dao {

namespace detail {
struct RecordsetState;
}

class Recordset {
public:
    Recordset() = default;
    explicit Recordset(std::shared_ptr<detail::RecordsetState> state);

    bool isNothing() const { return !state_; }
    /// dbOpenDynaset or dbOpenSnapshot.
    int Type() const;
    /// The SQL text it was opened with.
    QString Name() const;
    /// False for snapshots and for dynasets that are not over exactly one table.
    bool Updatable() const;

    /// End of file / beginning of file: no current row after the last / before the first.
    /// (The engine calls them EOF and BOF; EOF is a macro of the C library.)
    bool Eof() const;
    bool Bof() const;
    /// The number of rows; 0 exactly when the recordset is empty.
    qint32 RecordCount() const;
    /// 0-based position of the current row, -1 when there is none.
    qint32 AbsolutePosition() const;

    /// 3021 (no current record) when the recordset is empty; MoveNext at EOF raises 3021 too.
    void MoveFirst();
    void MoveLast();
    void MoveNext();
    void MovePrevious();

    void AddNew();
    void Edit();
    /// Stores the copy buffer (3020 when neither AddNew nor Edit is in progress).
    void Update();
    void CancelUpdate();
    /// Deletes the current row; the position stays on it, reading it raises 3167 (record is
    /// deleted) until the next move.
    void Delete();
    /// dbEditNone, dbEditInProgress or dbEditAdd.
    int EditMode() const;

    dao::Fields Fields() const;
    Field Fields(QStringView name) const;  // 3265 when missing
    Field Fields(int index) const;
    FieldValue operator[](QStringView name) const { return FieldValue(Fields(name)); }
    /// The value of a field in the current row (or the copy buffer while editing).
    vb::Variant Value(QStringView name) const { return Fields(name).Value(); }
    // The same with the field name as a plain (Latin-1) literal: rs["Type"].
    Field Fields(const char* name) const { return Fields(QStringView(QString::fromLatin1(name))); }
    FieldValue operator[](const char* name) const { return FieldValue(Fields(name)); }
    vb::Variant Value(const char* name) const { return Fields(name).Value(); }
    /// Every value of the current row in column order (Fields(i).Value() for each i), read in
    /// one call: a long list reads its rows this way rather than field by field.
    void ReadRow(std::vector<vb::Variant>& values) const;
    /// The value of field `index` of the current row of a forward-only recordset as text, as
    /// the engine holds it (UTF-8), valid until the next move; nothing for Null. A long list
    /// looks at its rows' texts this way without making a value of each; a field read so is
    /// not read with Value as well. 3251 for the other types of recordset.
    std::optional<QByteArrayView> Utf8(int index) const;

    /// Gives up a pending AddNew or Edit and releases the rows. Further use raises 3420.
    void Close();

    const std::shared_ptr<detail::RecordsetState>& state() const { return state_; }

private:
    std::shared_ptr<detail::RecordsetState> state_;
};

}  // namespace dao
