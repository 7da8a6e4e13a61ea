#include "storage/DatabaseIdentity.h"

#include "runtime/dao/DBEngine.h"
#include "runtime/dao/FileId.h"
#include "runtime/dao/Recordset.h"
#include "runtime/vb/VbError.h"
#include "storage/StorageState.h"
#include "storage/TaskQueries.h"

#include <QFileInfo>
#include <QUuid>
#include <memory>
#include <optional>

namespace storage {

namespace {

using dao::files::FileId;

ConnectedDatabase& lastConnection() {
    static ConnectedDatabase connection;
    return connection;
}

/// The last claim made, and the connection that made it.
struct Claim {
    std::weak_ptr<dao::detail::Connection> connection;
    QString identity;
};

Claim& lastClaim() {
    static Claim claim;
    return claim;
}

QString newIdentity() { return QUuid::createUuid().toString(QUuid::WithoutBraces); }

/// One path for one file, however it was spelled.
QString canonicalPath(const QString& path) {
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

/// A file as the table records it: "<device>:<inode>".
QString fileText(const std::optional<FileId>& file) {
    return file ? QStringLiteral("%1:%2").arg(file->device).arg(file->inode) : QString();
}

std::optional<FileId> fileFromText(const QString& text) {
    const QStringList parts = text.split(QLatin1Char(':'));
    bool deviceRead = false;
    bool inodeRead = false;
    const FileId file{parts.value(0).toULongLong(&deviceRead), parts.value(1).toULongLong(&inodeRead)};
    if (parts.size() != 2 || !deviceRead || !inodeRead) return std::nullopt;
    return file;
}

vb::Variant textOrNull(const QString& text) { return text.isEmpty() ? vb::Variant::Null() : vb::Variant(text); }

/// The identity and the file it was made for, as the table records them.
struct Record {
    QString identity;
    QString path;
    std::optional<FileId> file;
};

bool hasIdentityTable(const dao::Database& database) {
    return schema::anyRow(
        database, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name = 'DatabaseIdentity'"));
}

bool hasColumn(const dao::Database& database, const QString& column) {
    return schema::anyRow(
        database, QStringLiteral("SELECT name FROM pragma_table_info('DatabaseIdentity') WHERE name = ?"),
        {vb::Variant(column)});
}

bool hasRecordColumns(const dao::Database& database) {
    return hasColumn(database, QStringLiteral("Path")) && hasColumn(database, QStringLiteral("File"));
}

void writeRecordedFile(const dao::Database& database, const QString& path, const std::optional<FileId>& file) {
    database.Execute(QStringLiteral("UPDATE DatabaseIdentity SET Path = ?, File = ? WHERE Slot = 1"),
                     {vb::Variant(path), textOrNull(fileText(file))});
}

/// The table with the columns of the record (files of earlier versions lack some), and its
/// one row: a file without an identity gets one made for it. True when the row was made now.
/// A file that has them all is not written.
bool ensureRecord(const dao::Database& database, const QString& path, const std::optional<FileId>& file) {
    if (hasIdentityTable(database)) {
        if (!hasColumn(database, QStringLiteral("Path")))
            database.Execute(QStringLiteral("ALTER TABLE DatabaseIdentity ADD COLUMN Path TEXT(255)"));
        if (!hasColumn(database, QStringLiteral("File")))
            database.Execute(QStringLiteral("ALTER TABLE DatabaseIdentity ADD COLUMN File TEXT(64)"));
        if (!ReadDatabaseIdentity(database).isEmpty()) return false;
    } else {
        MakeIdentityTable(database);
    }
    // The single slot makes a second creation (another program connecting at the same moment)
    // keep the first identity instead of adding a second one.
    return database.Execute(QStringLiteral("INSERT OR IGNORE INTO DatabaseIdentity (Slot, Identity, Path, File) "
                                           "VALUES (1, ?, ?, ?)"),
                            {vb::Variant(newIdentity()), vb::Variant(path), textOrNull(fileText(file))}) > 0;
}

Record readRecord(const dao::Database& database) {
    dao::Recordset rs = database.OpenRecordset(
        QStringLiteral("SELECT Identity, Path, File FROM DatabaseIdentity WHERE Slot = 1"), dao::dbOpenSnapshot);
    Record record;
    if (!rs.Eof()) {
        const vb::Variant path = rs.Value(u"Path");
        const vb::Variant file = rs.Value(u"File");
        record = {rs.Value(u"Identity").toString(), path.isNull() ? QString() : path.toString(),
                  file.isNull() ? std::nullopt : fileFromText(file.toString())};
    }
    rs.Close();
    return record;
}

/// True when the file open at `here` (`file`, nothing when it is no longer there) is certainly
/// the one `recorded` was made for (the rules of the header).
bool isRecordedFile(const Record& recorded, const QString& here, const std::optional<FileId>& file) {
    if (!file || !recorded.file) return false;
    if (dao::files::keepsInodeNumbers(here))
        return recorded.file->inode == file->inode && (recorded.file->device == file->device || recorded.path == here);
    return !recorded.path.isEmpty() && dao::files::fileIdAt(recorded.path) == file;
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

void MakeIdentityTable(const dao::Database& database) {
    database.Execute(QStringLiteral("CREATE TABLE IF NOT EXISTS DatabaseIdentity "
                                    "(Slot LONG PRIMARY KEY CHECK (Slot = 1), Identity TEXT(255) NOT NULL, "
                                    "Path TEXT(255), File TEXT(64))"));
}

QString ClaimDatabaseIdentity(const dao::Database& database, const QString& path) {
    const QString here = canonicalPath(path);
    const std::optional<FileId> file = database.OpenFileId();
    const bool made = ensureRecord(database, here, file);
    const Record recorded = readRecord(database);
    if (made || isRecordedFile(recorded, here, file)) {
        if (recorded.path != here || recorded.file != file) writeRecordedFile(database, here, file);
    } else {
        // Compared with the identity read: another program that gave the file its own first wins.
        database.Execute(QStringLiteral("UPDATE DatabaseIdentity SET Identity = ?, Path = ?, File = ? "
                                        "WHERE Slot = 1 AND Identity = ?"),
                         {vb::Variant(newIdentity()), vb::Variant(here), textOrNull(fileText(file)),
                          vb::Variant(recorded.identity)});
    }
    const QString identity = ReadDatabaseIdentity(database);
    lastClaim() = {database.connection(), identity};
    return identity;
}

QString ClaimedIdentity(const dao::Database& database) {
    const Claim& claim = lastClaim();
    if (!database.isOpen() || claim.connection.lock() != database.connection()) return {};
    // Only a claim changes a file's identity; yet nothing is removed unless the two agree.
    return ReadDatabaseIdentity(database) == claim.identity ? claim.identity : QString();
}

void HandOverIdentity(const QString& copy, const QString& path) {
    try {
        dao::Workspace workspace =
            dao::DBEngine::CreateWorkspace(QString(), QStringLiteral("admin"), QString(), dao::dbUseJet);
        dao::Database database = workspace.OpenDatabase(copy, false, false);
        const QString here = canonicalPath(path);
        if (hasIdentityTable(database) && hasRecordColumns(database) &&
            isRecordedFile(readRecord(database), here, dao::files::fileIdAt(here)))
            writeRecordedFile(database, here, database.OpenFileId());
        database.Close();
        workspace.Close();
    } catch (const vb::VbError&) {
        // As the header says: the copy keeps the record it has.
    }
}

namespace {

/// Claims gDatabase's identity for the connection noted. A file that cannot be written now
/// (another program holds the write lock, or the disk is full) stays unclaimed and is known by
/// the identity it carries.
void claimConnected(ConnectedDatabase& connection) {
    const QString carried = ReadDatabaseIdentity(gDatabase);
    const QString recordedPath =
        !carried.isEmpty() && hasRecordColumns(gDatabase) ? readRecord(gDatabase).path : QString();
    connection.identity = carried;
    try {
        connection.identity = ClaimDatabaseIdentity(gDatabase, gDatabasePath);
    } catch (const vb::VbError&) {
        return;
    }
    connection.carriedNone = carried.isEmpty() && !connection.identity.isEmpty();
    if (!carried.isEmpty() && carried != connection.identity) {
        connection.formerIdentity = carried;
        connection.formerIdentityHere = !recordedPath.isEmpty() && recordedPath == canonicalPath(gDatabasePath);
    }
}

}  // namespace

void NoteConnected() {
    ConnectedDatabase& connection = lastConnection();
    ++connection.connection;
    connection.path = gDatabasePath;
    connection.formerIdentity.clear();
    connection.formerIdentityHere = false;
    connection.carriedNone = false;
    if (gDatabaseReadOnly) {
        connection.identity = ReadDatabaseIdentity(gDatabase);
        return;
    }
    claimConnected(connection);
}

void NoteWritable() {
    if (!gDatabaseOpen || gDatabaseReadOnly || !ClaimedIdentity(gDatabase).isEmpty()) return;
    claimConnected(lastConnection());
}

ConnectedDatabase connectedDatabase() {
    if (!gDatabaseOpen) return {};
    return lastConnection();
}

}  // namespace storage
