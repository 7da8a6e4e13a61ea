#include "ui/editor/TaskStore.h"

#include "ui/editor/ClosingRecordset.h"

#include "core/ErrTrap.h"
#include "runtime/dao/Recordset.h"
#include "runtime/dao/TransactionGuard.h"
#include "runtime/vb/VbError.h"
#include "scheduler/TaskRecordReader.h"
#include "storage/DatabaseIdentity.h"
#include "storage/TaskPasswords.h"

#include <functional>
#include <optional>

namespace editor {

namespace {

using vb::Variant;

/// A step of a save undone again unless the save completes: a row added for it (no task is left
/// without the password it was saved with), a secret written for it (it goes unless the row that
/// names it is committed).
class UndoUnlessKept {
public:
    explicit UndoUnlessKept(std::function<void()> undo) : undo_(std::move(undo)) {}
    ~UndoUnlessKept() {
        if (!undo_) return;
        try {
            undo_();
        } catch (const vb::VbError&) {
            // The save reports its own error; what stays is harmless (a row without a password,
            // a secret no row names).
        }
    }
    UndoUnlessKept(const UndoUnlessKept&) = delete;
    UndoUnlessKept& operator=(const UndoUnlessKept&) = delete;
    void keep() { undo_ = nullptr; }

private:
    std::function<void()> undo_;
};

/// Writes the fields, and `password` when given, to the row `taskId` (0 adds one) in one short
/// transaction; `previous` gets the EmailPassword the row held. The row's ID, or 0 when the row
/// to change no longer exists.
qint32 writeRow(const dao::Workspace& workspace, const dao::Database& database, qint32 taskId,
                const RowFields& fields, const Variant* password, Variant& previous) {
    dao::TransactionGuard transaction(workspace);
    ClosingRecordset rs(database.OpenRecordset(QStringLiteral("SELECT * FROM Tasks WHERE ID = ?"), {Variant(taskId)}));
    if (taskId != 0) {
        if (rs.get().RecordCount() == 0) return 0;
        previous = rs.get().Value("EmailPassword");
        rs.get().Edit();
    } else {
        rs.get().AddNew();
        taskId = rs.get().Value("ID").toLong();
    }
    for (const RowField& field : fields) rs.get().Fields(field.name).setValue(field.value);
    if (password != nullptr) rs.get()["EmailPassword"] = *password;
    rs.get().Update();
    transaction.commit();
    return taskId;
}

/// The row's EmailPassword as it stands; nothing when the row no longer exists.
std::optional<Variant> storedPassword(const dao::Database& database, qint32 taskId) {
    ClosingRecordset rs(database.OpenRecordset(QStringLiteral("SELECT EmailPassword FROM Tasks WHERE ID = ?"),
                                            dao::dbOpenSnapshot, {Variant(taskId)}));
    if (rs.get().RecordCount() == 0) return std::nullopt;
    return rs.get().Value("EmailPassword");
}

/// A secret that the row no longer names goes once no other row names it either.
void forgetReplaced(const dao::Database& database, const Variant& previous, const Variant& current) {
    const QString* before = previous.stringIf();
    const QString* now = current.stringIf();
    if (before != nullptr && (now == nullptr || *now != *before)) storage::forgetUnreferencedPassword(database, previous);
}

scheduler::TaskRecord readBack(const dao::Database& database, qint32 taskId) {
    ClosingRecordset rs(database.OpenRecordset(QStringLiteral("SELECT * FROM Tasks WHERE ID = ?"), dao::dbOpenSnapshot,
                                            {Variant(taskId)}));
    return scheduler::TaskRecordReader(rs.get()).read();
}

/// Stores a row with a password to keep in the secret store. The secret store may wait for the
/// user in a nested event loop, so it is asked outside any transaction: a new row is added first
/// (and removed again when the password is refused), the secret is written under the task's key
/// that the row does not name, and a second short transaction makes the row name it. The key is
/// worked out once, from the database's identity.
qint32 storeWithSecret(const dao::Workspace& workspace, const dao::Database& database, const StoreRequest& request,
                       StoreResult& result) {
    const QString identity = storage::ClaimDatabaseIdentity(database, database.Name());
    qint32 taskId = request.taskId;
    Variant previous;
    std::optional<UndoUnlessKept> added;
    if (taskId == 0) {
        taskId = writeRow(workspace, database, 0, request.fields, nullptr, previous);
        added.emplace([&database, taskId] {
            database.Execute(QStringLiteral("DELETE FROM Tasks WHERE ID = ?"), {Variant(taskId)});
        });
    }
    const std::optional<Variant> current = storedPassword(database, taskId);
    if (!current) return 0;
    const std::optional<QString> reference = storage::storeTaskPassword(identity, taskId, *current, *request.password);
    if (!reference) {
        result.passwordRefused = true;  // no row without its password
        return 0;
    }
    const Variant named(*reference);
    UndoUnlessKept pending([&database, &named] { storage::forgetUnreferencedPassword(database, named); });
    // A row added above holds its fields already: only the password is written to it.
    if (writeRow(workspace, database, taskId, added ? RowFields{} : request.fields, &named, previous) == 0) return 0;
    pending.keep();
    if (added) added->keep();
    forgetReplaced(database, previous, named);
    return taskId;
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
        qint32 taskId = 0;
        if (request.password && !request.password->isEmpty()) {
            taskId = storeWithSecret(workspace, database, request, result);
        } else {
            Variant previous;
            const Variant none = Variant::Null();
            taskId = writeRow(workspace, database, request.taskId, request.fields, request.password ? &none : nullptr,
                              previous);
            if (taskId != 0 && request.password) forgetReplaced(database, previous, none);
        }
        if (taskId == 0) return result;
        result.stored = true;
        result.row = readBack(database, taskId);
        return result;
    });
}

}  // namespace editor
