/*
 * Forwards the calls of a Database handle to the connection it shares with its copies. Except for
 * isOpen and Close, the forwarding methods first go through connectionOf, which turns a Nothing
 * handle or a closed connection into an error before any work starts. The methods that change
 * settings are const because they alter the shared connection, not the handle, so each copy sees
 * the change.
 */
#include "runtime/dao/Database.h"

#include "runtime/dao/DaoErrors.h"
#include "runtime/dao/DaoState.h"
#include "runtime/dao/DatabaseFileBytes.h"
#include "runtime/dao/OnlineBackup.h"

#include <sqlite3.h>

namespace dao {
namespace {

// A null pointer raises 3420 here; a closed connection is left to ensureOpen. The reference is
// valid only while some handle or recordset still owns the connection.
detail::Connection& connectionOf(const std::shared_ptr<detail::Connection>& connection) {
    if (!connection)
        raise(err::kObjectInvalid, QStringLiteral("the database is Nothing"));
    connection->ensureOpen();
    return *connection;
}

}  // namespace

Database::Database(std::shared_ptr<detail::Connection> connection) : connection_(std::move(connection)) {}

QString Database::Name() const { return connectionOf(connection_).path(); }
QString Database::Connect() const { return connectionOf(connection_).connect(); }
bool Database::Updatable() const { return !connectionOf(connection_).isReadOnly(); }
std::optional<files::FileId> Database::OpenFileId() const { return connectionOf(connection_).openFileId(); }
qint32 Database::QueryTimeout() const { return connectionOf(connection_).queryTimeout(); }
void Database::SetQueryTimeout(qint32 seconds) const { connectionOf(connection_).setQueryTimeout(seconds); }
void Database::SetBusyWait(qint32 milliseconds) const { connectionOf(connection_).setBusyWait(milliseconds); }
void Database::SetTempStoreInMemory(bool inMemory) const { connectionOf(connection_).setTempStoreInMemory(inMemory); }
qint32 Database::BusyWait() const { return connectionOf(connection_).busyWait(); }
bool Database::isOpen() const { return connection_ && connection_->isOpen(); }

Recordset Database::OpenRecordset(const QString& sql, RecordsetTypeEnum type) const {
    return OpenRecordset(sql, type, Params{});
}

Recordset Database::OpenRecordset(const QString& sql, const Params& params, RecordsetTypeEnum type) const {
    return OpenRecordset(sql, type, params);
}

Recordset Database::OpenRecordset(const QString& sql, RecordsetTypeEnum type, const Params& params) const {
    // Called for its checks alone. The recordset is then given the shared pointer, not the
    // reference, so it can outlive this handle.
    connectionOf(connection_);
    return Recordset(detail::RecordsetState::open(connection_, sql, params, type));
}

qint64 Database::Execute(const QString& sql, const Params& params) const {
    detail::Connection& connection = connectionOf(connection_);
    // Tested before the SQL is looked at, so even a statement that would write nothing raises 3027
    // here.
    if (connection.isReadOnly())
        raise(err::kReadOnly, connection.path());  // read-only means no statement writes, ever
    return connection.execute(sql, params);
}

qint64 Database::RecordsAffected() const { return connectionOf(connection_).recordsAffected(); }
qint64 Database::LastInsertedID() const { return connectionOf(connection_).lastInsertedId(); }
quint64 Database::TableChanges(QStringView table) const { return connectionOf(connection_).tableChanges(table); }
RowChangeMark Database::RowChangesMark(QStringView table) const {
    return connectionOf(connection_).rowChanges().mark(table);
}
std::optional<std::vector<qint64>> Database::RowsChangedSince(const RowChangeMark& mark) const {
    return connectionOf(connection_).rowChanges().since(mark);
}
qint64 Database::DataVersion() const { return connectionOf(connection_).dataVersion(); }
void Database::ReleaseMemory() const { connectionOf(connection_).releaseMemory(); }

// SQLite requires the connection to stay open until this call returns, so no thread may Close it
// meanwhile.
void Database::Interrupt() const { sqlite3_interrupt(connectionOf(connection_).handle()); }

// Writes nothing to the file: the new state has no connection yet, so its isInFile() is false.
TableDef Database::CreateTableDef(const QString& name) const {
    connectionOf(connection_);
    auto state = std::make_shared<detail::TableDefState>();
    state->name = name;
    return TableDef(std::move(state));
}

dao::TableDefs Database::TableDefs() const {
    connectionOf(connection_);
    return dao::TableDefs(connection_);
}

void Database::BackupTo(const QString& path) const { detail::backupConnection(connectionOf(connection_), path); }

void Database::CopyFileTo(const QString& path) const { detail::copyOpenFile(connectionOf(connection_).handle(), path); }

// Bypasses connectionOf, whose check would raise on a second Close. The pointer is kept, so
// isNothing() stays false while isOpen() turns false for every copy.
void Database::Close() {
    if (connection_)
        connection_->close();
}

}  // namespace dao
