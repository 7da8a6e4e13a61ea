#include "storage/DatabaseIdentity.h"

#include "runtime/dao/DBEngine.h"
#include "runtime/dao/Recordset.h"
#include "runtime/vb/VbError.h"
#include "storage/StorageState.h"
#include "storage/TaskQueries.h"

#include <QFileInfo>
#include <QUuid>

namespace storage {

namespace {

ConnectedDatabase& lastConnection() {
    static ConnectedDatabase connection;
    return connection;
}

/// The connection whose file claimed its identity: a claim is made once per connection.
quint64& claimedBy() {
    static quint64 connection = 0;
    return connection;
}

QString newIdentity() { return QUuid::createUuid().toString(QUuid::WithoutBraces); }

/// One path for one file, however it was spelled.
QString canonicalPath(const QString& path) {
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

/// The path recorded with the identity; empty when none is (a file of an earlier version, which
/// gets the column for it).
QString recordedPath(const dao::Database& database) {
    if (!schema::anyRow(database,
                        QStringLiteral("SELECT name FROM pragma_table_info('DatabaseIdentity') WHERE name = 'Path'"))) {
        database.Execute(QStringLiteral("ALTER TABLE DatabaseIdentity ADD COLUMN Path TEXT(255)"));
        return {};
    }
    dao::Recordset rs = database.OpenRecordset(QStringLiteral("SELECT Path FROM DatabaseIdentity WHERE Slot = 1"),
                                               dao::dbOpenSnapshot);
    const vb::Variant value = rs.Eof() ? vb::Variant::Null() : rs.Value(u"Path");
    const QString path = value.isNull() ? QString() : value.toString();
    rs.Close();
    return path;
}

/// The identity of the task database at `path`, through a read-only connection of its own;
/// empty when no database is there (any more) or it has none.
QString identityOfFileAt(const QString& path) {
    if (!QFileInfo::exists(path)) return {};
    try {
        dao::Workspace workspace = dao::DBEngine::CreateWorkspace(QString(), QStringLiteral("admin"), QString(),
                                                                  dao::dbUseJet);
        dao::Database other = workspace.OpenDatabase(path, false, true);
        const QString identity = ReadDatabaseIdentity(other);
        other.Close();
        workspace.Close();
        return identity;
    } catch (const vb::VbError&) {
        return {};  // no database there now: the file was moved, and another put in its place
    }
}

bool hasIdentityTable(const dao::Database& database) {
    return schema::anyRow(
        database, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name = 'DatabaseIdentity'"));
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
                                    "(Slot LONG PRIMARY KEY CHECK (Slot = 1), Identity TEXT(255) NOT NULL, Path TEXT(255))"));
    database.Execute(QStringLiteral("INSERT OR IGNORE INTO DatabaseIdentity (Slot, Identity) VALUES (1, ?)"),
                     {vb::Variant(newIdentity())});
    return ReadDatabaseIdentity(database);
}

QString ClaimDatabaseIdentity(const dao::Database& database, const QString& path) {
    const QString identity = EnsureDatabaseIdentity(database);
    const QString here = canonicalPath(path);
    const QString recorded = recordedPath(database);
    if (recorded == here) return identity;
    if (recorded.isEmpty() || identityOfFileAt(recorded) != identity) {
        database.Execute(QStringLiteral("UPDATE DatabaseIdentity SET Path = ? WHERE Slot = 1"), {vb::Variant(here)});
        return identity;
    }
    // Compared with the identity read: another program that claimed the copy first wins.
    database.Execute(QStringLiteral("UPDATE DatabaseIdentity SET Identity = ?, Path = ? WHERE Slot = 1 AND Identity = ?"),
                     {vb::Variant(newIdentity()), vb::Variant(here), vb::Variant(identity)});
    return ReadDatabaseIdentity(database);
}

void NoteConnected() {
    ConnectedDatabase& connection = lastConnection();
    ++connection.connection;
    connection.path = gDatabasePath;
    connection.identity.clear();
    if (!gDatabaseReadOnly) {
        try {
            connection.identity = ClaimDatabaseIdentity(gDatabase, gDatabasePath);
            claimedBy() = connection.connection;
            return;
        } catch (const vb::VbError&) {
            // Another program holds the write lock, or the disk is full: the file gets its
            // identity when a write first needs it.
        }
    }
    connection.identity = ReadDatabaseIdentity(gDatabase);
}

void NoteWritable() {
    if (!gDatabaseOpen || gDatabaseReadOnly || claimedBy() == lastConnection().connection) return;
    try {
        lastConnection().identity = ClaimDatabaseIdentity(gDatabase, gDatabasePath);
        claimedBy() = lastConnection().connection;
    } catch (const vb::VbError&) {
        // As at a connection: the file claims its identity when a write first needs it.
    }
}

ConnectedDatabase connectedDatabase() {
    if (!gDatabaseOpen) return {};
    return lastConnection();
}

}  // namespace storage
