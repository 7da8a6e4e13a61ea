/*
 * Keeps task e-mail passwords in the secret store and gives the database a reference text to hold
 * in their place. StoreTaskPassword writes the secret and returns the reference,
 * ReadStoredPassword resolves it, and ForgetUnreferencedPassword removes the secret once neither
 * task table names it.
 */
#include "ui/editor/TaskPasswords.h"

#include "ui/editor/ClosingRecordset.h"

#include "core/ErrTrap.h"
#include "runtime/dao/Recordset.h"
#include "runtime/os/SecretStore.h"
#include "runtime/os/Services.h"
#include "runtime/vb/VbError.h"

namespace editor {

namespace {
const QString kReferencePrefix = QStringLiteral("secret-store:");

bool isReference(const QString& text) { return text.startsWith(kReferencePrefix); }

// The table name is pasted into the SQL, so it must be a fixed name from the code; the reference
// is bound as a parameter.
bool referencedIn(const dao::Database& database, const QString& table, const QString& reference) {
    const ClosingRecordset rs(database.OpenRecordset(
        QStringLiteral("SELECT COUNT(*) FROM %1 WHERE EmailPassword = ?").arg(table), dao::dbOpenSnapshot,
        {vb::Variant(reference)}));
    return rs.get().Fields(0).Value().toLong() > 0;
}
}  // namespace

QString TaskPasswordKey(qint32 id) { return QStringLiteral("Tasks/%1/EmailPassword").arg(id); }

// Id 12 gives "secret-store:Tasks/12/EmailPassword"; the part after the prefix is the store's key.
QString TaskPasswordReference(qint32 id) { return kReferencePrefix + TaskPasswordKey(id); }

StoredPassword ReadStoredPassword(const vb::Variant& stored) {
    if (stored.isNull() || stored.isEmpty()) return {};
    const QString text = stored.toString();
    // Text without the prefix is taken as the password itself and counts as readable.
    if (!isReference(text)) return {text, true};
    StoredPassword result;
    result.readable = os::services().secrets().read(text.mid(kReferencePrefix.size()), result.password) ==
                      os::SecretStore::Status::Ok;
    if (!result.readable) result.password.clear();
    return result;
}

QString StoreTaskPassword(qint32 id, const QString& password) {
    return ErrTrap::passOn("Form2.StoreTaskPassword(id,password)", ErrTrap::args(id, ErrTrap::secret(password)), [&] {
        // Raising here means no reference is returned for a password that was not written.
        if (os::services().secrets().write(TaskPasswordKey(id), password) != os::SecretStore::Status::Ok)
            vb::Raise(vb::err::kPathFileAccessError,
                      QStringLiteral("The e-mail password could not be kept in the secret store."));
        return TaskPasswordReference(id);
    });
}

void ForgetUnreferencedPassword(const dao::Database& database, const QString& reference) {
    ErrTrap::passOn("Form2.ForgetUnreferencedPassword(database,reference)", ErrTrap::args(reference), [&] {
        if (!isReference(reference)) return;
        // A row that still holds the reference keeps the secret, so rows must be changed or
        // deleted before this call.
        if (referencedIn(database, QStringLiteral("Tasks"), reference)) return;
        if (referencedIn(database, QStringLiteral("TasksShow"), reference)) return;
        os::services().secrets().remove(reference.mid(kReferencePrefix.size()));
    });
}

}  // namespace editor
