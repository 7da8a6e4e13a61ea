/*
 * Gathers the rows of a fill whose values gave errors: how many, their IDs, and the exception of
 * the first alone. Fills note rows one by one or append whole collections, and reportOnce()
 * empties the object before it hands the kept exception to ErrTrap.
 */
#include "ui/main/OddRows.h"

namespace mainwindow {

void OddRows::noteNull(qint32 rowId, const QString& table, const char* field) {
    note(rowId, std::make_exception_ptr(vb::VbError(
                    vb::err::kInvalidUseOfNull,
                    QStringLiteral("Invalid use of Null: %1 of %2 row %3").arg(QLatin1String(field), table).arg(rowId))));
}

void OddRows::note(qint32 rowId, std::exception_ptr error) {
    // A row with several odd values counts once.
    if (count_ > 0 && rowId == lastRowId_) return;
    // Only the row noted last is compared, so a row's values must be noted together: IDs 5, 5, 7
    // count as 2, but 5, 7, 5 as 3.
    lastRowId_ = rowId;
    rowIds_.insert(rowId);
    if (count_++ == 0) {
        firstRowId_ = rowId;
        first_ = std::move(error);
    }
}

void OddRows::append(const OddRows& later) {
    if (later.count_ == 0) return;
    if (count_ == 0) {
        firstRowId_ = later.firstRowId_;
        first_ = later.first_;
    }
    count_ += later.count_;
    lastRowId_ = later.lastRowId_;
    rowIds_ += later.rowIds_;
}

void OddRows::reportOnce(const char* procedure, const QString& table) {
    if (count_ == 0) return;
    const std::exception_ptr error = first_;
    const qint32 rows = count_;
    const qint32 firstId = firstRowId_;
    *this = OddRows();
    ErrTrap::topLevel(procedure, ErrTrap::args(table, firstId, rows), [&] { std::rethrow_exception(error); });
}

}  // namespace mainwindow
