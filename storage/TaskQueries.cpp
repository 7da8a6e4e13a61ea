/*
 * Existence tests: a forward-only recordset is opened and only asked whether it starts at its end,
 * so no row's fields are read.
 */
#include "storage/TaskQueries.h"

#include "runtime/dao/Recordset.h"

namespace storage::schema {

bool anyRow(const dao::Database& database, const QString& sql, const dao::Params& params) {
    dao::Recordset rs = database.OpenRecordset(sql, dao::dbOpenForwardOnly, params);
    const bool found = !rs.Eof();
    rs.Close();
    return found;
}

bool anyActiveTask(const dao::Database& database) {
    // One matching row settles the answer.
    static const QString sql =
        QStringLiteral("SELECT ID FROM Tasks WHERE ") + kActiveTasksCondition + QStringLiteral(" LIMIT 1");
    return anyRow(database, sql);
}

}  // namespace storage::schema
