#include "storage/mAccessCheck.h"

#include "core/ErrTrap.h"
#include "runtime/dao/DaoErrors.h"
#include "runtime/dao/Recordset.h"
#include "storage/ErrorClass.h"
#include "storage/StorageState.h"

namespace mAccess {

bool DatabaseIsOk() {
    return ErrTrap::passOn("mAccess.DatabaseIsOk", {}, [] {
        // Each table is opened without copying its rows: the test looks at none, and the
        // history alone may hold hundreds of thousands.
        static const char* const kQueries[] = {
            "SELECT * FROM AccessMode LIMIT 0", "SELECT * FROM Options LIMIT 0",
            "SELECT * FROM Tasks LIMIT 0",      "SELECT * FROM TasksLog LIMIT 0",
            "SELECT * FROM TasksShow LIMIT 0",  "SELECT * FROM WorkTime LIMIT 0",
        };
        try {
            dao::Recordset lastOpened;
            for (const char* query : kQueries) {
                lastOpened = gDatabase.OpenRecordset(QString::fromLatin1(query), dao::dbOpenSnapshot);
            }
            lastOpened.Close();
        } catch (const vb::VbError& error) {
            if (error.number() != dao::err::kUnrecognizedFormat) throw;
            gDatabaseDamaged = true;
            return false;
        }
        gDatabaseDamaged = false;
        return true;
    });
}

}  // namespace mAccess
