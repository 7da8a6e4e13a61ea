#pragma once
// The statements and small reads over the task database's layout that the scheduler's passes
// share: which tasks they look at, what they read of them, and which ones they delete.

#include "runtime/dao/Database.h"
#include "runtime/dao/Params.h"
#include "storage/TaskSchema.h"

#include <QString>

namespace storage::schema {

/// What the due tests and the catch-up's searches read of the active tasks.
inline const QString kActiveSchedulesSql =
    QStringLiteral("SELECT ") + kScheduleColumns + QStringLiteral(" FROM Tasks WHERE ") + kActiveTasksCondition;
/// Which tasks the passes delete at their end.
inline const QString kDeleteDoneTasksSql = QStringLiteral("DELETE FROM Tasks WHERE Done <> 0");

/// True when `sql` finds at least one row (a read, no write).
bool anyRow(const dao::Database& database, const QString& sql, const dao::Params& params = {});
/// True when at least one task is active.
bool anyActiveTask(const dao::Database& database);

}  // namespace storage::schema
