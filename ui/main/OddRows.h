#pragma once
// The rows of one fill that could not be shown completely: a value the row needs is Null or
// cannot be read. Such a row is still shown (with an empty caption, the default icon or the
// zero date in place of the value) and the fill goes on; when the fill is done, the first such
// row is reported once, with the number of them.

#include "core/ErrTrap.h"

#include <QSet>
#include <QString>
#include <exception>

namespace mainwindow {

class OddRows {
public:
    /// Runs `body`; a run-time error in it is noted against the row (the first one is kept)
    /// and answered with false, so the caller puts its stand-in value.
    template <class F>
    bool attempt(qint32 rowId, F&& body) {
        try {
            body();
            return true;
        } catch (const vb::VbError&) {
            note(rowId, std::current_exception());
            return false;
        }
    }
    /// A value the row needs is Null: noted as the language's "Invalid use of Null".
    void noteNull(qint32 rowId, const QString& table, const char* field);
    void note(qint32 rowId, std::exception_ptr error);
    /// Notes what `later` noted, as if its rows had been noted here after these.
    void append(const OddRows& later);

    int count() const { return count_; }
    qint32 firstRowId() const { return firstRowId_; }
    /// Every row noted, the first one included (the report names only the first).
    const QSet<qint32>& rowIds() const { return rowIds_; }

    /// Reports the first odd row under `procedure` (with the table and the number of odd rows)
    /// through the error framework, once; nothing when every row was whole. Forgets them.
    void reportOnce(const char* procedure, const QString& table);

private:
    int count_ = 0;
    qint32 firstRowId_ = 0;
    qint32 lastRowId_ = 0;
    std::exception_ptr first_;
    QSet<qint32> rowIds_;
};

}  // namespace mainwindow
