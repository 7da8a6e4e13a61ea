#pragma once
// Storing the editor's task row: the fields of TaskRowMapping and the password. A row without a
// password to write is stored at once, in one short transaction. A row with one is stored in two
// steps: the secret first, handed to the secret store, which answers later from the event loop
// (a keyring may wait for its user); then, once the answer came and the row's database is still
// the one in use, one short transaction for the row naming it. So no row ever names a secret
// that was not stored, and a new task becomes visible to the check only with its password. No
// transaction is open between the steps, nor afterwards, so the caller may ask the user a
// question, update the lists or run the check pass.

#include "ui/editor/TaskRowMapping.h"

#include "runtime/dao/Database.h"
#include "runtime/dao/Workspace.h"
#include "scheduler/TaskRecord.h"

#include <functional>
#include <memory>
#include <optional>

namespace editor {

struct StoreRequest {
    /// The row to change; 0 adds a new row.
    qint32 taskId = 0;
    RowFields fields;
    /// The password to keep for the task (the empty text: none); nothing keeps the row's
    /// stored password as it is (a secret that could not be read when the task was loaded).
    std::optional<QString> password;
};

struct StoreResult {
    /// False when the row to change no longer exists, or nothing could be written: nothing was
    /// written.
    bool stored = false;
    /// The secret store refused the password (no keyring and no file took it).
    bool passwordRefused = false;
    /// The database in use when the secret store answered was not the row's any more: nothing
    /// was written.
    bool otherDatabase = false;
    /// The row could not be written: the error has been reported.
    bool failed = false;
    /// The row as stored, with its ID.
    scheduler::TaskRecord row;
};

/// True when a request writes a password to the secret store (StoreTaskWithSecret stores it).
bool WritesSecret(const StoreRequest& request);

/// Writes a row that writes no secret (WritesSecret false) through `workspace` in one short
/// transaction; on any failure the row is left as it was and the error is passed on.
StoreResult StoreTask(const dao::Workspace& workspace, const dao::Database& database, const StoreRequest& request);

/// A save under way, held by whoever waits for it; dropping it gives the save up.
struct PendingSave {};

/// Starts storing a row with a password to keep in the secret store, and returns at once: the
/// secret is written first, under the task's key that the row does not name (a new task: a key
/// of its own). When the store has answered, `stillSameDatabase` is asked whether `database` is
/// still the row's, and the row is written naming the secret in one short transaction of
/// `workspace`; `done` gets the result, from the event loop, unless the returned save was
/// dropped by then. A save given up before the answer writes no row, and the secret written for
/// it goes again; one whose database is no longer in use writes nothing (the secret, which no
/// row names, stays: removing it under a file that is not open could take a secret in use).
/// Raises the engine's error when the save cannot even start (the database's identity cannot be
/// written, say); errors of the second step are reported and the result says `failed`.
std::shared_ptr<PendingSave> StoreTaskWithSecret(const dao::Workspace& workspace, const dao::Database& database,
                                                 std::function<bool()> stillSameDatabase, const StoreRequest& request,
                                                 std::function<void(const StoreResult&)> done);

/// Whether the Tasks row `taskId` exists.
bool TaskExists(const dao::Database& database, qint32 taskId);

}  // namespace editor
