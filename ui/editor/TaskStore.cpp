#include "ui/editor/TaskStore.h"

#include "ui/editor/ClosingRecordset.h"

#include "core/ErrTrap.h"
#include "runtime/dao/Recordset.h"
#include "runtime/dao/TransactionGuard.h"
#include "runtime/os/SecretStore.h"
#include "runtime/vb/VbError.h"
#include "scheduler/TaskRecordReader.h"
#include "storage/DatabaseIdentity.h"
#include "storage/TaskPasswords.h"

#include <functional>
#include <optional>

namespace editor {

namespace {

using vb::Variant;

/// A step of a save undone again unless the save completes: the secret written for it goes
/// unless the row that names it is committed.
class UndoUnlessKept {
public:
    explicit UndoUnlessKept(std::function<void()> undo) : undo_(std::move(undo)) {}
    ~UndoUnlessKept() {
        if (!undo_) return;
        try {
            undo_();
        } catch (const vb::VbError&) {
            // The save reports its own error; what stays is harmless (a secret no row names).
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

/// The second step of a save with a secret: the row names the secret `reference` now, in one
/// short transaction. The secret goes again when the row cannot name it (the row has gone, or
/// the write failed).
StoreResult writeNamingSecret(const dao::Workspace& workspace, const dao::Database& database,
                              const StoreRequest& request, const QString& reference) {
    StoreResult result;
    const Variant named(reference);
    UndoUnlessKept pending([&database, &named] { storage::forgetUnreferencedPassword(database, named); });
    Variant previous;
    const qint32 taskId = writeRow(workspace, database, request.taskId, request.fields, &named, previous);
    if (taskId == 0) return result;
    pending.keep();
    forgetReplaced(database, previous, named);
    result.stored = true;
    result.row = readBack(database, taskId);
    return result;
}

}  // namespace

bool WritesSecret(const StoreRequest& request) { return request.password && !request.password->isEmpty(); }

std::shared_ptr<PendingSave> StoreTaskWithSecret(const dao::Workspace& workspace, const dao::Database& database,
                                                 std::function<bool()> stillSameDatabase, const StoreRequest& request,
                                                 std::function<void(const StoreResult&)> done) {
    return ErrTrap::passOn("Form2.StoreTask(taskId)", ErrTrap::args(request.taskId), [&] {
        auto save = std::make_shared<PendingSave>();
        // The key is worked out once, from the database's identity and the key the row names now.
        const QString identity = storage::ClaimDatabaseIdentity(database, database.Name());
        Variant current;
        if (request.taskId != 0) {
            const std::optional<Variant> stored = storedPassword(database, request.taskId);
            if (!stored) {  // the row has gone: nothing to ask the secret store
                os::later(nullptr, [wanted = std::weak_ptr<PendingSave>(save), done] {
                    if (!wanted.expired()) done({});
                });
                return save;
            }
            current = *stored;
        }
        storage::storeTaskPassword(
            identity, request.taskId, current, *request.password,
            [wanted = std::weak_ptr<PendingSave>(save), &workspace, &database, stillSameDatabase = std::move(stillSameDatabase),
             request, done = std::move(done)](const std::optional<QString>& reference) {
                StoreResult result;
                bool finished = false;
                ErrTrap::topLevel("Form2.StoreTask(taskId)", ErrTrap::args(request.taskId), [&] {
                    if (!reference) {
                        result.passwordRefused = true;
                    } else if (!stillSameDatabase()) {
                        result.otherDatabase = true;
                    } else if (wanted.expired()) {
                        storage::forgetUnreferencedPassword(database, Variant(*reference));
                    } else {
                        result = writeNamingSecret(workspace, database, request, *reference);
                    }
                    finished = true;
                });
                result.failed = !finished;
                if (!wanted.expired()) done(result);
            });
        return save;
    });
}

bool TaskExists(const dao::Database& database, qint32 taskId) {
    ClosingRecordset rs(database.OpenRecordset(QStringLiteral("SELECT ID FROM Tasks WHERE ID = ?"), dao::dbOpenSnapshot,
                                            {Variant(taskId)}));
    return rs.get().RecordCount() > 0;
}

StoreResult StoreTask(const dao::Workspace& workspace, const dao::Database& database, const StoreRequest& request) {
    return ErrTrap::passOn("Form2.StoreTask(taskId)", ErrTrap::args(request.taskId), [&] {
        StoreResult result;
        // A password to keep in the secret store takes StoreTaskWithSecret: never written here.
        if (WritesSecret(request)) vb::Raise(5);
        Variant previous;
        const Variant none = Variant::Null();
        const qint32 taskId = writeRow(workspace, database, request.taskId, request.fields,
                                       request.password ? &none : nullptr, previous);
        if (taskId == 0) return result;
        if (request.password) forgetReplaced(database, previous, none);
        result.stored = true;
        result.row = readBack(database, taskId);
        return result;
    });
}

}  // namespace editor
