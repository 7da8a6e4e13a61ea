#pragma once
// Creating a new task database with its schema and default rows, and the field lookup that the
// upgrades use to recognise older layouts.

#include "runtime/dao/Database.h"

#include <QString>

namespace mAccess {

/// Creates the task database `sBaseName` when it is missing and may be created: 1 created and
/// left open writable in gWorkspace/gDatabase; 0 a file or folder of that name exists; -1
/// nothing created (missing folder, a start-up path other than the default, or a failure of
/// the three classes, which leaves no file and no open connection behind).
qint16 CreateDB(const QString& sBaseName, bool FromStart);

/// True when gDatabase has table `strTableName` with a field named exactly `strFieldName`
/// (letter case included); False when either is missing.
bool CheckTableField(const QString& strTableName, const QString& strFieldName);
/// The same test on `database`.
bool TableHasField(const dao::Database& database, const QString& tableName, const QString& fieldName);

}  // namespace mAccess
