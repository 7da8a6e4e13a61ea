#include "storage/TaskPasswords.h"

#include "core/ErrTrap.h"
#include "runtime/dao/Recordset.h"
#include "runtime/dao/TransactionGuard.h"
#include "runtime/os/SecretStore.h"
#include "runtime/os/Services.h"
#include "runtime/vb/VbError.h"
#include "storage/DatabaseIdentity.h"
#include "storage/DeferredSecretWork.h"
#include "storage/StorageState.h"
#include "storage/WorkingCopy.h"
#include "storage/mAccessCreate.h"

#include <QList>

namespace storage {

namespace {

const QString kReferencePrefix = QStringLiteral("secret-store:");

/// The start of every key of the database `identity`.
QString ownKeyPrefix(const QString& identity) { return QStringLiteral("Databases/%1/").arg(identity); }

QString keyOf(const QString& reference) { return reference.mid(kReferencePrefix.size()); }

/// A row whose EmailPassword is not under the database's own keys.
struct ForeignPassword {
    qint32 rowId;
    qint32 taskId;
    QString stored;  ///< as the row holds it: the password, or a reference to another key
};

/// The rows of `table` whose EmailPassword holds a password, or a reference outside the
/// database's own keys.
QList<ForeignPassword> foreignPasswordsIn(const QString& table, const QString& taskIdField, const QString& identity) {
    const QString ownReferences = kReferencePrefix + ownKeyPrefix(identity);
    QList<ForeignPassword> found;
    dao::Recordset rows = gDatabase.OpenRecordset(
        QStringLiteral("SELECT ID, %1 AS TaskID, EmailPassword FROM %2 WHERE EmailPassword IS NOT NULL "
                       "AND EmailPassword <> '' AND substr(EmailPassword, 1, %3) <> ?")
            .arg(taskIdField, table)
            .arg(ownReferences.size()),
        dao::dbOpenSnapshot, {vb::Variant(ownReferences)});
    for (; !rows.Eof(); rows.MoveNext()) {
        const vb::Variant taskId = rows.Value(u"TaskID");
        if (taskId.isNull()) continue;  // a due reminder of no task: nothing names its secret
        found.append({rows.Value(u"ID").toLong(), taskId.toLong(), rows.Value(u"EmailPassword").toString()});
    }
    rows.Close();
    return found;
}

/// The rows of Tasks and TasksShow whose EmailPassword is not under the keys of `identity`.
struct ForeignRows {
    QList<ForeignPassword> tasks;
    QList<ForeignPassword> due;
    bool isEmpty() const { return tasks.isEmpty() && due.isEmpty(); }
};

ForeignRows foreignRows(const QString& identity) {
    return {foreignPasswordsIn(QStringLiteral("Tasks"), QStringLiteral("ID"), identity),
            foreignPasswordsIn(QStringLiteral("TasksShow"), QStringLiteral("TaskID"), identity)};
}

/// A stored EmailPassword as an error report may show it: a reference, or "***" for a password
/// kept in clear by a row that was not moved yet.
ErrTrap::ReportValue storedForReport(const vb::Variant& stored) {
    const QString* text = stored.stringIf();
    if (text != nullptr && !isSecretReference(*text)) return ErrTrap::ReportValue::secret();
    return ErrTrap::toReportValue(stored);
}

/// Puts the row's password under its task's own key unless that key holds a secret already
/// (a due reminder's copy of its task's password); true when the store holds it there.
bool storeUnderOwnKey(const ForeignPassword& row, const QString& identity, bool keepStored) {
    os::SecretStore& secrets = os::services().secrets();
    const QString key = taskPasswordKey(identity, row.taskId);
    QString kept;
    if (keepStored && secrets.read(key, kept) == os::SecretStore::Status::Ok) return true;
    const StoredPassword password = readStoredPassword(vb::Variant(row.stored));
    return password.readable && secrets.write(key, password.password) == os::SecretStore::Status::Ok;
}

/// The rows whose password the store now holds under the own key. The store is asked before
/// any transaction begins: a keyring may wait for its answer in an event loop, in which timers
/// run.
QList<ForeignPassword> storedUnderOwnKeys(const QList<ForeignPassword>& rows, const QString& identity,
                                          bool keepStored) {
    QList<ForeignPassword> stored;
    for (const ForeignPassword& row : rows)
        if (storeUnderOwnKey(row, identity, keepStored)) stored.append(row);
    return stored;
}

/// The rows get the new reference; the value is compared, so a row changed meanwhile keeps its
/// own.
void referToOwnKeys(const QString& table, const QList<ForeignPassword>& rows, const QString& identity) {
    for (const ForeignPassword& row : rows) {
        gDatabase.Execute(QStringLiteral("UPDATE %1 SET EmailPassword = ? WHERE ID = ? AND EmailPassword = ?").arg(table),
                          {vb::Variant(taskPasswordReference(identity, row.taskId)), vb::Variant(row.rowId),
                           vb::Variant(row.stored)});
    }
}

bool referencedIn(const dao::Database& database, const QString& table, const QString& reference) {
    dao::Recordset rs = database.OpenRecordset(
        QStringLiteral("SELECT COUNT(*) FROM %1 WHERE EmailPassword = ?").arg(table), dao::dbOpenSnapshot,
        {vb::Variant(reference)});
    const bool referenced = rs.Fields(0).Value().toLong() > 0;
    rs.Close();
    return referenced;
}

/// True when `reference` names a key of the database `identity`.
bool isOwnReference(const QString& reference, const QString& identity) {
    return !identity.isEmpty() && reference.startsWith(kReferencePrefix + ownKeyPrefix(identity));
}

}  // namespace

QString taskPasswordKey(const QString& identity, qint32 taskId) {
    return ownKeyPrefix(identity) + QStringLiteral("Tasks/%1/EmailPassword").arg(taskId);
}

QString taskPasswordReference(const QString& identity, qint32 taskId) {
    return kReferencePrefix + taskPasswordKey(identity, taskId);
}

bool isSecretReference(const QString& stored) { return stored.startsWith(kReferencePrefix); }

StoredPassword readStoredPassword(const vb::Variant& stored) {
    if (stored.isNull() || stored.isEmpty()) return {};
    const QString text = stored.toString();
    if (!isSecretReference(text)) return {text, true};
    StoredPassword result;
    result.readable = os::services().secrets().read(keyOf(text), result.password) == os::SecretStore::Status::Ok;
    if (!result.readable) result.password.clear();
    return result;
}

std::optional<QString> storeTaskPassword(const QString& identity, qint32 taskId, const vb::Variant& current,
                                         const QString& password) {
    return ErrTrap::passOn("storage.storeTaskPassword(identity,taskId,current,password)",
                           ErrTrap::args(identity, taskId, storedForReport(current), ErrTrap::secret(password)),
                           [&]() -> std::optional<QString> {
        QString key = taskPasswordKey(identity, taskId);
        const QString* named = current.stringIf();
        if (named != nullptr && isSecretReference(*named) && keyOf(*named) == key) key += QLatin1Char('2');
        if (os::services().secrets().write(key, password) != os::SecretStore::Status::Ok) return std::nullopt;
        return kReferencePrefix + key;
    });
}

void forgetUnreferencedPassword(const dao::Database& database, const vb::Variant& reference) {
    const QString* text = reference.stringIf();
    if (text == nullptr || !isSecretReference(*text)) return;
    // Rows removed only on a copy of the file may still name the secret in the file itself.
    if (WorkingOnCopy()) return;
    ErrTrap::passOn("storage.forgetUnreferencedPassword(database,reference)", ErrTrap::args(*text), [&] {
        if (!isOwnReference(*text, ClaimedIdentity(database))) return;
        if (referencedIn(database, QStringLiteral("Tasks"), *text)) return;
        if (referencedIn(database, QStringLiteral("TasksShow"), *text)) return;
        os::services().secrets().remove(keyOf(*text));
    });
}

QStringList ownPasswordKeys(const dao::Database& database) {
    return ErrTrap::passOn("storage.ownPasswordKeys(database)", {}, [&] {
        QStringList keys;
        const QString identity = ClaimedIdentity(database);
        if (identity.isEmpty()) return keys;
        const QString own = kReferencePrefix + ownKeyPrefix(identity);
        dao::Recordset rows = database.OpenRecordset(
            QStringLiteral("SELECT EmailPassword FROM Tasks WHERE substr(EmailPassword, 1, %1) = ? "
                           "UNION SELECT EmailPassword FROM TasksShow WHERE substr(EmailPassword, 1, %1) = ?")
                .arg(own.size()),
            dao::dbOpenSnapshot, {vb::Variant(own), vb::Variant(own)});
        for (; !rows.Eof(); rows.MoveNext()) keys.append(keyOf(rows.Fields(0).Value().toString()));
        rows.Close();
        return keys;
    });
}

void forgetPasswordKeys(const QStringList& keys) {
    os::SecretStore& secrets = os::services().secrets();
    for (const QString& key : keys) secrets.remove(key);
}

void MoveTaskPasswordsToSecretStore() {
    ErrTrap::passOn("storage.MoveTaskPasswordsToSecretStore", {}, [] {
        // A file whose upgrade failed may lack the field: its rows hold no password yet.
        if (!mAccess::CheckTableField(QStringLiteral("Tasks"), QStringLiteral("EmailPassword"))) return;
        QString identity = ClaimedIdentity(gDatabase);
        if (identity.isEmpty()) {
            // Not claimed at the connection (the file was busy): a file with nothing to move is
            // not written, not even to claim it; one that is busy still keeps its passwords as
            // they are until a later connection.
            if (foreignRows(ReadDatabaseIdentity(gDatabase)).isEmpty()) return;
            NoteWritable();
            identity = ClaimedIdentity(gDatabase);
            if (identity.isEmpty()) return;
        }
        ForeignRows rows = foreignRows(identity);
        if (rows.isEmpty()) return;
        rows.tasks = storedUnderOwnKeys(rows.tasks, identity, false);
        rows.due = storedUnderOwnKeys(rows.due, identity, true);
        if (rows.isEmpty()) return;
        dao::TransactionGuard transaction(gWorkspace);
        referToOwnKeys(QStringLiteral("Tasks"), rows.tasks, identity);
        referToOwnKeys(QStringLiteral("TasksShow"), rows.due, identity);
        transaction.commit();
    });
}

void ScheduleTaskPasswordMove() {
    // One move waiting per connection: the login reopens a file after its connection was
    // noted, and a move still waiting covers that reopening too.
    static quint64 waitingFor = 0;
    const quint64 connection = connectedDatabase().connection;
    if (waitingFor == connection) return;
    waitingFor = connection;
    RunSecretWork([connection] {
        waitingFor = 0;
        // By then the login may have reopened the file read-only (the read-only access mode):
        // nothing is written then.
        if (!gDatabaseOpen || gDatabaseReadOnly || connectedDatabase().connection != connection) return;
        if (!gDatabase.Updatable()) return;
        ErrTrap::topLevel("storage.MoveTaskPasswordsToSecretStore", {}, [] { MoveTaskPasswordsToSecretStore(); });
    });
}

}  // namespace storage
