#include "ui/editor/TaskStore.h"

#include "ui/editor/ClosingRecordset.h"

#include "core/ErrTrap.h"
#include "runtime/dao/Recordset.h"
#include "runtime/dao/TransactionGuard.h"
#include "runtime/os/SecretStore.h"
#include "runtime/os/Services.h"
#include "scheduler/TaskRecordReader.h"
#include "storage/DatabaseIdentity.h"
#include "storage/TaskPasswords.h"

namespace editor {

namespace {

using vb::Variant;

/// The task's secret while the row is written: the new password is kept before the row is
/// stored, and the previous secret comes back when the transaction does not commit.
class SecretUpdate {
public:
    SecretUpdate(const dao::Database& database, qint32 taskId, const std::optional<QString>& password) {
        if (!password || password->isEmpty()) return;
        key_ = storage::taskPasswordKey(storage::EnsureDatabaseIdentity(database), taskId);
        os::SecretStore& secrets = os::services().secrets();
        hadPrevious_ = secrets.read(key_, previous_) == os::SecretStore::Status::Ok;
        const std::optional<QString> reference = storage::storeTaskPassword(database, taskId, *password);
        refused_ = !reference;
        if (refused_) return;
        reference_ = *reference;
        written_ = true;
    }
    ~SecretUpdate() {
        if (!written_ || committed_) return;
        os::SecretStore& secrets = os::services().secrets();
        if (hadPrevious_) secrets.write(key_, previous_);
        else secrets.remove(key_);
    }
    SecretUpdate(const SecretUpdate&) = delete;
    SecretUpdate& operator=(const SecretUpdate&) = delete;

    /// The secret store did not take the password: the row must not be written.
    bool refused() const { return refused_; }
    /// What the row's EmailPassword holds: the reference, or Null for no password.
    Variant storedValue() const { return written_ ? Variant(reference_) : Variant::Null(); }
    void commit() { committed_ = true; }

private:
    QString key_;
    QString reference_;
    QString previous_;
    bool hadPrevious_ = false;
    bool written_ = false;
    bool refused_ = false;
    bool committed_ = false;
};

scheduler::TaskRecord readBack(const dao::Database& database, qint32 taskId) {
    ClosingRecordset rs(database.OpenRecordset(QStringLiteral("SELECT * FROM Tasks WHERE ID = ?"), dao::dbOpenSnapshot,
                                            {Variant(taskId)}));
    return scheduler::TaskRecordReader(rs.get()).read();
}

}  // namespace

bool TaskExists(const dao::Database& database, qint32 taskId) {
    ClosingRecordset rs(database.OpenRecordset(QStringLiteral("SELECT ID FROM Tasks WHERE ID = ?"), dao::dbOpenSnapshot,
                                            {Variant(taskId)}));
    return rs.get().RecordCount() > 0;
}

StoreResult StoreTask(const dao::Workspace& workspace, const dao::Database& database, const StoreRequest& request) {
    return ErrTrap::passOn("Form2.StoreTask(taskId)", ErrTrap::args(request.taskId), [&] {
        StoreResult result;
        Variant previousPassword;
        Variant storedPassword;
        qint32 taskId = request.taskId;
        {
            dao::TransactionGuard transaction(workspace);
            ClosingRecordset rs(database.OpenRecordset(QStringLiteral("SELECT * FROM Tasks WHERE ID = ?"),
                                                    {Variant(request.taskId)}));
            if (request.taskId != 0) {
                if (rs.get().RecordCount() == 0) return result;
                previousPassword = rs.get().Value("EmailPassword");
                rs.get().Edit();
            } else {
                rs.get().AddNew();
                taskId = rs.get().Value("ID").toLong();
            }
            for (const RowField& field : request.fields) rs.get().Fields(field.name).setValue(field.value);
            SecretUpdate secret(database, taskId, request.password);
            if (secret.refused()) {
                result.passwordRefused = true;
                return result;  // the transaction rolls back: no row without its password
            }
            if (request.password) {
                storedPassword = secret.storedValue();
                rs.get()["EmailPassword"] = storedPassword;
            }
            rs.get().Update();
            transaction.commit();
            secret.commit();
        }
        // A secret that the row no longer names goes once no other row names it either.
        const QString* previous = previousPassword.stringIf();
        const QString* current = storedPassword.stringIf();
        if (request.password && previous != nullptr && (current == nullptr || *current != *previous))
            storage::forgetUnreferencedPassword(database, previousPassword);
        result.stored = true;
        result.row = readBack(database, taskId);
        return result;
    });
}

}  // namespace editor
