/*
 * Builds a new database file on the program's shared connection and tests whether a table has a
 * given field. CreateDB checks the path, then makeFileWithSchema opens the shared workspace and
 * database and fills them in one transaction. If that raises, undoCreation runs before the error
 * becomes a result or goes on to the caller, and fileMade tells it whether there is a file to
 * delete.
 */
#include "storage/mAccessCreate.h"

#include "core/ErrTrap.h"
#include "core/mCommonPaths.h"
#include "runtime/dao/DaoErrors.h"
#include "runtime/dao/DBEngine.h"
#include "runtime/dao/Recordset.h"
#include "runtime/dao/TransactionGuard.h"
#include "runtime/vb/Clock.h"
#include "storage/ErrorClass.h"
#include "storage/DueClaims.h"
#include "storage/MaintenanceSteps.h"
#include "storage/StorageFiles.h"
#include "storage/StorageMessages.h"
#include "storage/StorageState.h"
#include "storage/TaskSchema.h"
#include "texts/InterfaceTexts.h"

#include <QFile>

namespace mAccess {

namespace {

constexpr qint16 kCreated = 1;
constexpr qint16 kExists = 0;
constexpr qint16 kNotCreated = -1;

// Writes through gDatabase inside the caller's transaction, so these rows are committed together
// with the tables. The time stored in WorkTime is the one the upgrade later reads as the file's
// creation time.
void writeDefaultRows() {
    dao::Recordset access = gDatabase.OpenRecordset(QStringLiteral("SELECT * FROM AccessMode"),
                                                    dao::dbOpenDynaset);
    access.AddNew();
    access[u"FullPW"] = vb::Variant::Null();
    access[u"ReadOnlyPW"] = vb::Variant::Null();
    access.Update();
    access.Close();

    dao::Recordset workTime = gDatabase.OpenRecordset(QStringLiteral("SELECT * FROM WorkTime"),
                                                      dao::dbOpenDynaset);
    workTime.AddNew();
    workTime[u"LastTime"] = vb::Now();
    workTime.Update();
    workTime.Close();
}

/// Makes the file; `fileMade` tells whether this call created it (so only then is it undone).
void makeFileWithSchema(const QString& path, bool& fileMade) {
    gWorkspace = dao::DBEngine::CreateWorkspace(QString(), QStringLiteral("admin"), QString(),
                                                dao::dbUseJet);
    gWorkspaceOpen = true;
    gDatabase = gWorkspace.CreateDatabase(path, dao::dbLangGeneral, dao::dbVersion40);
    gDatabaseOpen = true;
    // Set only after CreateDatabase has returned: if that call raises, the flag stays false and
    // undoCreation deletes nothing.
    fileMade = true;

    dao::TransactionGuard transaction(gWorkspace);
    for (const auto& table : storage::schema::tables()) storage::schema::createTable(gDatabase, table);
    storage::MakeDueClaims(gDatabase);
    storage::reach(storage::MaintenanceStep::CreateTablesMade);
    writeDefaultRows();
    transaction.commit();
}

/// Leaves no connection and no partly made file behind. A file that appeared under the name
/// before this call could create it is someone else's and stays; removing is quiet, so the
/// failure that led here is the one reported.
void undoCreation(const QString& path, bool fileMade) {
    storage::closeConnection();
    if (!fileMade) return;
    // The rollback journal goes too, since SQLite could otherwise take it for one belonging to a
    // later file of the same name. QFile::remove reports failure by its return value, not by an
    // exception.
    for (const QString& file : {path, path + QStringLiteral("-journal")}) QFile::remove(file);
}

}  // namespace

qint16 CreateDB(const QString& sBaseName, bool FromStart) {
    return ErrTrap::passOn("mAccess.CreateDB(sBaseName,FromStart)",
                           ErrTrap::args(sBaseName, FromStart), [&]() -> qint16 {
        if (!storage::files::folderExists(mCommon::SplitingParentFolder(sBaseName))) return kNotCreated;
        // Tested before the start-up rule, so an existing file on a non-default path gives 0 even
        // when FromStart is set.
        if (storage::files::fileOrFolderExists(sBaseName)) return kExists;
        const bool isDefaultPath = sBaseName == storage::defaultDatabasePath();
        if (FromStart && !isDefaultPath) return kNotCreated;

        bool fileMade = false;
        try {
            makeFileWithSchema(sBaseName, fileMade);
        } catch (const vb::VbError& error) {
            const qint32 number = error.number();
            undoCreation(sBaseName, fileMade);
            const storage::ErrorClass kind = storage::classifyError(number);
            if (kind != storage::ErrorClass::UnrecognisedFormat && !storage::isAccessOrSpace(kind)) throw;
            // A start-up call gets this far only with the default path, so it fails without a
            // message; a call with FromStart false shows one.
            if (!(FromStart && isDefaultPath)) storage::showClassifiedMessage(number, lggModMainMess2);
            return kNotCreated;
        }
        gDatabaseReadOnly = false;
        return kCreated;
    });
}

bool CheckTableField(const QString& strTableName, const QString& strFieldName) {
    return ErrTrap::passOn("mAccess.CheckTableField(strTableName,strFieldName)",
                           ErrTrap::args(strTableName, strFieldName),
                           [&] { return TableHasField(gDatabase, strTableName, strFieldName); });
}

bool TableHasField(const dao::Database& database, const QString& tableName, const QString& fieldName) {
    try {
        const dao::Field field = database.TableDefs()[tableName].Fields()[fieldName];
        // The comparison is case-sensitive whatever the lookup accepts: a field found as
        // "Interval" does not answer for "interval".
        return field.Name() == fieldName;
    } catch (const vb::VbError& error) {
        // A missing table and a missing field both end here; other errors go on, so an unreadable
        // file is not mistaken for an older layout.
        if (error.number() == dao::err::kItemNotFound) return false;
        throw;
    }
}

}  // namespace mAccess
