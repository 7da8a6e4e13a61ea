#pragma once
// One statement that writes row after row (an INSERT, UPDATE or DELETE run once for each),
// each row's values bound as the engine stores them, without a value made of each: a store
// that writes tens of thousands of rows at once spent more on making and binding values than
// the engine spent on writing the rows.
//
// Values are stored as Execute stores them (ValueCodec.h): a date as "YYYY-MM-DD HH:MM:SS", a
// text as UTF-8 (an empty text as a text, not Null). A text or date bound at a parameter stays
// bound there while the rows after bind the same one (a database's key, a path): it is encoded
// once.

#include "runtime/dao/Statement.h"
#include "runtime/dao/ValueCodec.h"
#include "runtime/vb/VbDate.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <memory>
#include <vector>

namespace dao {

class Database;

namespace detail {
class Connection;
}

class RowWriter {
public:
    /// The statement `sql` of `database`'s connection, which must stay open while it is used;
    /// 3027 where the database is read-only.
    RowWriter(const Database& database, const QString& sql);
    ~RowWriter();
    RowWriter(const RowWriter&) = delete;
    RowWriter& operator=(const RowWriter&) = delete;

    /// Binds parameter `parameter` (from 1) of the next run.
    RowWriter& integer(int parameter, qint64 value);
    RowWriter& null(int parameter);
    RowWriter& text(int parameter, const QString& text);
    RowWriter& date(int parameter, vb::VbDate date);

    /// Runs the statement with the values bound; the number of rows it changed. Every value
    /// stays bound for the next run: a row binds each of its parameters again.
    qint64 run();

private:
    enum class Held { Nothing, Text, Date };
    /// What a parameter is bound to where the engine reads it from here.
    struct Slot {
        Held held = Held::Nothing;
        QString text;
        QByteArray bytes;
        vb::VbDate date;
        /// The text of `date` (dateBytes of it, 0 before the first): a date of the same day
        /// writes its time alone.
        std::array<char, detail::kLongestDateBytes> dateText{};
        int dateBytes = 0;
    };

    Slot& slot(int parameter) {
        if (parameter < 1 || size_t(parameter) > slots_.size()) raiseNoParameter(parameter);
        return slots_[size_t(parameter - 1)];
    }
    [[noreturn]] void raiseNoParameter(int parameter) const;
    void check(int rc) const;

    std::shared_ptr<detail::Connection> connection_;
    /// Declared before the statement: they outlive its bindings, which go as it is given back.
    std::vector<Slot> slots_;
    detail::Statement statement_;
};

}  // namespace dao
