#pragma once
// Storing the editor's task row: the fields of TaskRowMapping and the password. Each
// transaction is short and none is open while the secret store is asked (a keyring may wait for
// the user), nor afterwards, so the caller may ask the user a question, update the lists or run
// the check pass.

#include "ui/editor/TaskRowMapping.h"

#include "runtime/dao/Database.h"
#include "runtime/dao/Workspace.h"
#include "scheduler/TaskRecord.h"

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
    /// False when the row to change no longer exists, or the password was refused: nothing
    /// was written.
    bool stored = false;
    /// The secret store refused the password (no keyring and no file took it).
    bool passwordRefused = false;
    /// The row as stored, with its ID.
    scheduler::TaskRecord row;
};

/// Writes the row and its password through `workspace`; on any failure the row and the secret it
/// names are left as they were and the error is passed on. A password the secret store refuses
/// is no error: nothing is written (a row added for it is removed again) and the result says so.
StoreResult StoreTask(const dao::Workspace& workspace, const dao::Database& database, const StoreRequest& request);

/// Whether the Tasks row `taskId` exists.
bool TaskExists(const dao::Database& database, qint32 taskId);

}  // namespace editor
