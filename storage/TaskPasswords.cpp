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
#include "storage/mAccessCreate.h"

#include <QList>
#include <QUuid>
#include <deque>
#include <memory>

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

/// Puts the row's password under its task's own key unless that key holds a secret already
/// (a due reminder's copy of its task's password); `done` learns whether the store holds it
/// there now.
void storeUnderOwnKey(const ForeignPassword& row, const QString& identity, bool keepStored,
                      const std::function<void(bool)>& done) {
    const QString key = taskPasswordKey(identity, row.taskId);
    auto storeRow = [row, key, done] {
        readStoredPassword(vb::Variant(row.stored), [key, done](const StoredPassword& password) {
            if (!password.readable) return done(false);
            os::services().secrets().write(key, password.password, [done](const os::SecretStore::Answer& answer) {
                done(answer.status == os::SecretStore::Status::Ok);
            });
        });
    };
    if (!keepStored) return storeRow();
    os::services().secrets().read(key, [storeRow, done](const os::SecretStore::Answer& kept) {
        if (kept.status == os::SecretStore::Status::Ok) done(true);
        else storeRow();
    });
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

/// True while the connection `connection` is still in use and may be written: never in the
/// read-only access mode, whatever the connection could do (a connection of the minute's tick
/// is writable while its login waits).
bool stillWritable(quint64 connection) {
    return gDatabaseOpen && !gDatabaseReadOnly && !gAccessReadOnly && connectedDatabase().connection == connection &&
           gDatabase.Updatable();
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

std::optional<StoredPassword> passwordHeldInRow(const vb::Variant& stored) {
    if (stored.isNull() || stored.isEmpty()) return StoredPassword{};
    const QString text = stored.toString();
    if (isSecretReference(text)) return std::nullopt;
    return StoredPassword{text, true};
}

void readStoredPassword(const vb::Variant& stored, std::function<void(const StoredPassword&)> done) {
    if (const std::optional<StoredPassword> held = passwordHeldInRow(stored)) {
        os::later(nullptr, [done, held = *held] { done(held); });
        return;
    }
    os::services().secrets().read(keyOf(stored.toString()), [done](const os::SecretStore::Answer& answer) {
        const bool readable = answer.status == os::SecretStore::Status::Ok;
        done({readable ? answer.secret : QString(), readable});
    });
}

void storeTaskPassword(const QString& identity, qint32 taskId, const vb::Variant& current, const QString& password,
                       std::function<void(const std::optional<QString>&)> done) {
    ErrTrap::passOn("storage.storeTaskPassword(identity,taskId,current,password)",
                    ErrTrap::args(identity, taskId, storedForReport(current), ErrTrap::secret(password)), [&] {
        QString key = taskId == 0 ? ownKeyPrefix(identity) + QStringLiteral("NewTasks/%1/EmailPassword")
                                                                 .arg(QUuid::createUuid().toString(QUuid::WithoutBraces))
                                  : taskPasswordKey(identity, taskId);
        const QString* named = current.stringIf();
        if (named != nullptr && isSecretReference(*named) && keyOf(*named) == key) key += QLatin1Char('2');
        os::services().secrets().write(key, password, [key, done](const os::SecretStore::Answer& answer) {
            if (answer.status == os::SecretStore::Status::Ok) done(kReferencePrefix + key);
            else done(std::nullopt);
        });
    });
}

void forgetUnreferencedPassword(const dao::Database& database, const vb::Variant& reference) {
    const QString* text = reference.stringIf();
    if (text == nullptr || !isSecretReference(*text)) return;
    ErrTrap::passOn("storage.forgetUnreferencedPassword(database,reference)", ErrTrap::args(*text), [&] {
        if (!isOwnReference(*text, ClaimedIdentity(database))) return;
        if (referencedIn(database, QStringLiteral("Tasks"), *text)) return;
        if (referencedIn(database, QStringLiteral("TasksShow"), *text)) return;
        os::services().secrets().remove(keyOf(*text));  // nobody waits for the answer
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

namespace {

/// A move of passwords under way: the rows the secret store is still to be asked about, one at a
/// time, and those it holds under the own keys now.
struct PasswordMove : std::enable_shared_from_this<PasswordMove> {
    struct Row {
        ForeignPassword row;
        bool due;  ///< a TasksShow row (else a Tasks row)
    };
    quint64 connection = 0;
    QString identity;
    std::deque<Row> waiting;
    QList<ForeignPassword> tasks;
    QList<ForeignPassword> due;
    std::function<void()> done;

    void next() {
        if (waiting.empty()) return finish();
        const Row current = waiting.front();
        waiting.pop_front();
        storeUnderOwnKey(current.row, identity, current.due, [move = shared_from_this(), current](bool stored) {
            if (stored) (current.due ? move->due : move->tasks).append(current.row);
            move->next();
        });
    }

    /// The rows name what the store holds now: only on the connection that was read, still
    /// writable, with the same identity.
    void finish() {
        ErrTrap::topLevel("storage.MoveTaskPasswordsToSecretStore", {}, [&] {
            if (tasks.isEmpty() && due.isEmpty()) return;
            if (!stillWritable(connection) || ClaimedIdentity(gDatabase) != identity) return;
            dao::TransactionGuard transaction(gWorkspace);
            referToOwnKeys(QStringLiteral("Tasks"), tasks, identity);
            referToOwnKeys(QStringLiteral("TasksShow"), due, identity);
            transaction.commit();
        });
        if (done) done();
    }
};

}  // namespace

void MoveTaskPasswordsToSecretStore(std::function<void()> done) {
    auto move = std::make_shared<PasswordMove>();
    move->done = std::move(done);
    ErrTrap::passOn("storage.MoveTaskPasswordsToSecretStore", {}, [&] {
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
        const ForeignRows rows = foreignRows(identity);
        if (rows.isEmpty()) return;
        move->identity = identity;
        move->connection = connectedDatabase().connection;
        for (const ForeignPassword& row : rows.tasks) move->waiting.push_back({row, false});
        for (const ForeignPassword& row : rows.due) move->waiting.push_back({row, true});
    });
    move->next();
}

void ScheduleTaskPasswordMove() {
    // One move per connection at a time: the login reopens a file after its connection was
    // noted, and a move waiting or under way covers that reopening too.
    static quint64 movingFor = 0;
    const quint64 connection = connectedDatabase().connection;
    if (movingFor == connection) return;
    movingFor = connection;
    RunSecretWork([connection] {
        // By then the login may have reopened the file read-only (the read-only access mode):
        // nothing is written then.
        if (!stillWritable(connection)) {
            movingFor = 0;
            return;
        }
        bool started = false;
        ErrTrap::topLevel("storage.MoveTaskPasswordsToSecretStore", {}, [&] {
            MoveTaskPasswordsToSecretStore([] { movingFor = 0; });
            started = true;
        });
        if (!started) movingFor = 0;
    });
}

}  // namespace storage
