#include "storage/DatabaseIdentity.h"

#include "runtime/dao/Recordset.h"
#include "runtime/vb/VbError.h"
#include "storage/StorageState.h"

#include <QUuid>

namespace storage {

namespace {

ConnectedDatabase& lastConnection() {
    static ConnectedDatabase connection;
    return connection;
}

bool hasIdentityTable(const dao::Database& database) {
    dao::Recordset rs = database.OpenRecordset(
        QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'DatabaseIdentity'"),
        dao::dbOpenSnapshot);
    const bool present = rs.Fields(0).Value().toLong() > 0;
    rs.Close();
    return present;
}

}  // namespace

QString ReadDatabaseIdentity(const dao::Database& database) {
    if (!hasIdentityTable(database)) return {};
    dao::Recordset rs = database.OpenRecordset(QStringLiteral("SELECT Identity FROM DatabaseIdentity WHERE Slot = 1"),
                                               dao::dbOpenSnapshot);
    const QString identity = rs.Eof() ? QString() : rs.Value(u"Identity").toString();
    rs.Close();
    return identity;
}

QString EnsureDatabaseIdentity(const dao::Database& database) {
    const QString present = ReadDatabaseIdentity(database);
    if (!present.isEmpty()) return present;
    // The single slot makes a second creation (another program connecting at the same moment)
    // keep the first identity instead of adding a second one.
    database.Execute(QStringLiteral("CREATE TABLE IF NOT EXISTS DatabaseIdentity "
                                    "(Slot LONG PRIMARY KEY CHECK (Slot = 1), Identity TEXT(255) NOT NULL)"));
    database.Execute(QStringLiteral("INSERT OR IGNORE INTO DatabaseIdentity (Slot, Identity) VALUES (1, ?)"),
                     {vb::Variant(QUuid::createUuid().toString(QUuid::WithoutBraces))});
    return ReadDatabaseIdentity(database);
}

void NoteConnected() {
    ConnectedDatabase& connection = lastConnection();
    ++connection.connection;
    connection.path = gDatabasePath;
    connection.identity.clear();
    if (!gDatabaseReadOnly) {
        try {
            connection.identity = EnsureDatabaseIdentity(gDatabase);
            return;
        } catch (const vb::VbError&) {
            // Another program holds the write lock, or the disk is full: the file gets its
            // identity when a write first needs it.
        }
    }
    connection.identity = ReadDatabaseIdentity(gDatabase);
}

ConnectedDatabase connectedDatabase() {
    if (!gDatabaseOpen) return {};
    return lastConnection();
}

}  // namespace storage
