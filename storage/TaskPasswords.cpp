#include "storage/TaskPasswords.h"

#include "core/ErrTrap.h"
#include "runtime/dao/Recordset.h"
#include "runtime/dao/TransactionGuard.h"
#include "runtime/os/SecretStore.h"
#include "runtime/os/Services.h"
#include "runtime/vb/VbError.h"
#include "storage/StorageState.h"
#include "storage/mAccessCreate.h"

#include <QList>

namespace storage {

namespace {

const QString kReferencePrefix = QStringLiteral("secret-store:");

struct ClearPassword {
    qint32 rowId;
    qint32 taskId;
    QString password;
};

/// The rows of `table` whose EmailPassword holds a password rather than a reference.
QList<ClearPassword> clearPasswordsIn(const QString& table, const QString& taskIdField) {
    QList<ClearPassword> found;
    dao::Recordset rows = gDatabase.OpenRecordset(
        QStringLiteral("SELECT ID, %1 AS TaskID, EmailPassword FROM %2 WHERE EmailPassword IS NOT NULL "
                       "AND substr(EmailPassword, 1, %3) <> ?")
            .arg(taskIdField, table)
            .arg(kReferencePrefix.size()),
        dao::dbOpenSnapshot, {vb::Variant(kReferencePrefix)});
    for (; !rows.Eof(); rows.MoveNext()) {
        const vb::Variant taskId = rows.Value(u"TaskID");
        if (taskId.isNull()) continue;  // a due reminder of no task: nothing names its secret
        found.append({rows.Value(u"ID").toLong(), taskId.toLong(), rows.Value(u"EmailPassword").toString()});
    }
    rows.Close();
    return found;
}

/// Puts the password into the store unless the task's secret is there already (a due
/// reminder's copy of its task's password); true when the store holds the task's secret.
bool storeSecret(const ClearPassword& row, bool keepStored) {
    os::SecretStore& secrets = os::services().secrets();
    const QString key = taskPasswordKey(row.taskId);
    if (keepStored) {
        QString present;
        if (secrets.read(key, present) == os::SecretStore::Status::Ok) return true;
    }
    return secrets.write(key, row.password) == os::SecretStore::Status::Ok;
}

/// The rows whose password the store now holds. The store is asked before any transaction
/// begins: a keyring may wait for its answer in an event loop, in which timers run.
QList<ClearPassword> storedInSecretStore(const QList<ClearPassword>& rows, bool keepStored) {
    QList<ClearPassword> stored;
    for (const ClearPassword& row : rows)
        if (storeSecret(row, keepStored)) stored.append(row);
    return stored;
}

/// The rows get the reference; the value is compared, so a row changed meanwhile keeps its own.
void referToStore(const QString& table, const QList<ClearPassword>& rows) {
    for (const ClearPassword& row : rows) {
        gDatabase.Execute(QStringLiteral("UPDATE %1 SET EmailPassword = ? WHERE ID = ? AND EmailPassword = ?").arg(table),
                          {vb::Variant(taskPasswordReference(row.taskId)), vb::Variant(row.rowId),
                           vb::Variant(row.password)});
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

}  // namespace

QString taskPasswordKey(qint32 taskId) { return QStringLiteral("Tasks/%1/EmailPassword").arg(taskId); }

QString taskPasswordReference(qint32 taskId) { return kReferencePrefix + taskPasswordKey(taskId); }

bool isSecretReference(const QString& stored) { return stored.startsWith(kReferencePrefix); }

StoredPassword readStoredPassword(const vb::Variant& stored) {
    if (stored.isNull() || stored.isEmpty()) return {};
    const QString text = stored.toString();
    if (!isSecretReference(text)) return {text, true};
    StoredPassword result;
    result.readable = os::services().secrets().read(text.mid(kReferencePrefix.size()), result.password) ==
                      os::SecretStore::Status::Ok;
    if (!result.readable) result.password.clear();
    return result;
}

QString storeTaskPassword(qint32 taskId, const QString& password) {
    return ErrTrap::passOn("storage.storeTaskPassword(taskId,password)",
                           ErrTrap::args(taskId, ErrTrap::secret(password)), [&] {
        if (os::services().secrets().write(taskPasswordKey(taskId), password) != os::SecretStore::Status::Ok)
            vb::Raise(vb::err::kPathFileAccessError,
                      QStringLiteral("The e-mail password could not be kept in the secret store."));
        return taskPasswordReference(taskId);
    });
}

void forgetUnreferencedPassword(const dao::Database& database, const vb::Variant& reference) {
    const QString* text = reference.stringIf();
    if (text == nullptr || !isSecretReference(*text)) return;
    ErrTrap::passOn("storage.forgetUnreferencedPassword(database,reference)", ErrTrap::args(*text), [&] {
        if (referencedIn(database, QStringLiteral("Tasks"), *text)) return;
        if (referencedIn(database, QStringLiteral("TasksShow"), *text)) return;
        os::services().secrets().remove(text->mid(kReferencePrefix.size()));
    });
}

void MoveTaskPasswordsToSecretStore() {
    ErrTrap::passOn("storage.MoveTaskPasswordsToSecretStore", {}, [] {
        // A file whose upgrade failed may lack the field: its rows hold no password yet.
        if (!mAccess::CheckTableField(QStringLiteral("Tasks"), QStringLiteral("EmailPassword"))) return;
        const QList<ClearPassword> tasks =
            storedInSecretStore(clearPasswordsIn(QStringLiteral("Tasks"), QStringLiteral("ID")), false);
        const QList<ClearPassword> due =
            storedInSecretStore(clearPasswordsIn(QStringLiteral("TasksShow"), QStringLiteral("TaskID")), true);
        if (tasks.isEmpty() && due.isEmpty()) return;
        dao::TransactionGuard transaction(gWorkspace);
        referToStore(QStringLiteral("Tasks"), tasks);
        referToStore(QStringLiteral("TasksShow"), due);
        transaction.commit();
    });
}

}  // namespace storage
