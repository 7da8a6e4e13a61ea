#include "runtime/dao/RowWriter.h"

#include "runtime/dao/Connection.h"
#include "runtime/dao/DaoErrors.h"
#include "runtime/dao/Database.h"
#include "runtime/dao/SqliteErrors.h"

#include <sqlite3.h>

namespace dao {
namespace {

detail::Connection& writableConnection(const Database& database) {
    const std::shared_ptr<detail::Connection>& connection = database.connection();
    if (!connection) raise(err::kObjectInvalid, QStringLiteral("the database is Nothing"));
    connection->ensureWritable();
    return *connection;
}

}  // namespace

RowWriter::RowWriter(const Database& database, const QString& sql)
    : connection_(database.connection()), statement_(writableConnection(database).prepare(sql)) {
    slots_.resize(size_t(sqlite3_bind_parameter_count(statement_.get())));
}

RowWriter::~RowWriter() = default;

void RowWriter::raiseNoParameter(int parameter) const {
    raise(err::kTooFewParameters, QStringLiteral("no parameter %1 among %2").arg(parameter).arg(slots_.size()));
}

void RowWriter::check(int rc) const {
    if (rc != SQLITE_OK) detail::raiseSqlite(connection_->handle(), rc, detail::SqliteCall::Statement, statement_.sql());
}

RowWriter& RowWriter::integer(int parameter, qint64 value) {
    slot(parameter).held = Held::Nothing;
    check(sqlite3_bind_int64(statement_.get(), parameter, value));
    return *this;
}

RowWriter& RowWriter::null(int parameter) {
    slot(parameter).held = Held::Nothing;
    check(sqlite3_bind_null(statement_.get(), parameter));
    return *this;
}

RowWriter& RowWriter::text(int parameter, const QString& text) {
    Slot& held = slot(parameter);
    if (held.held == Held::Text && held.text == text) return *this;
    // Encoded as a bound value is (a half of a surrogate pair as a '?'); bound before the
    // bytes bound until now go.
    QByteArray bytes = text.toUtf8();
    // An empty text is a text, not Null (which a null pointer would bind).
    const char* data = bytes.isEmpty() ? "" : bytes.constData();
    // Nothing is known to be bound here until the binding took.
    held.held = Held::Nothing;
    check(sqlite3_bind_text(statement_.get(), parameter, data, int(bytes.size()), SQLITE_STATIC));
    held.bytes = std::move(bytes);
    held.text = text;
    held.held = Held::Text;
    return *this;
}

RowWriter& RowWriter::date(int parameter, vb::VbDate date) {
    Slot& held = slot(parameter);
    if (held.held == Held::Date && held.date == date) return *this;
    // Rows written one after the other mostly fall on one day: its digits stand already.
    if (held.dateBytes == 19 && held.date.serialDay() == date.serialDay())
        detail::writeStoredTime(date.secondOfDay(), held.dateText.data() + 11);
    else
        held.dateBytes = int(detail::writeStoredDate(date, held.dateText.data()));
    held.date = date;
    held.held = Held::Nothing;
    check(sqlite3_bind_text(statement_.get(), parameter, held.dateText.data(), held.dateBytes, SQLITE_STATIC));
    held.held = Held::Date;
    return *this;
}

qint64 RowWriter::run() {
    connection_->ensureOpen();
    connection_->ensureTransactionIntact();
    qint64 changed = 0;
    try {
        changed = statement_.run();
    } catch (...) {
        statement_.reset();
        throw;
    }
    statement_.reset();
    return changed;
}

}  // namespace dao
