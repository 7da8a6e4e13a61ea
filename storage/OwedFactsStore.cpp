#include "storage/OwedFactsStore.h"

#include "core/StateFolder.h"
#include "runtime/dao/DBEngine.h"
#include "runtime/dao/DaoErrors.h"
#include "runtime/dao/Recordset.h"
#include "runtime/dao/TransactionGuard.h"
#include "runtime/vb/VbError.h"
#include "storage/ErrorClass.h"

#include <QFile>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace storage {

const QString OwedFactsStore::kFileName = QStringLiteral("owed-facts.db");

namespace {

using OwnFile = dao::Workspace::OwnFile;

// No constraint but the one below: whatever a row holds is checked when it is read, and a row
// set aside keeps what it held.
const QString kCreateTable = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS OwedFacts (DatabaseKey TEXT, TaskID INTEGER, EventTime TEXT, ExecutedTime TEXT, "
    "PlannedTime TEXT, Missed INTEGER, UserAction TEXT, LaterTo TEXT, LaterEachStartup INTEGER, DatabasePath TEXT, "
    "DatabaseFile TEXT, SetAside INTEGER NOT NULL DEFAULT 0)");
// One row per occurrence among the rows in use: a second copy's row of the same occurrence is
// the same fact. Rows set aside keep whatever they hold.
const QString kCreateIndex = QStringLiteral(
    "CREATE UNIQUE INDEX IF NOT EXISTS OwedFacts_Occurrence ON OwedFacts (DatabaseKey, TaskID, EventTime) "
    "WHERE SetAside = 0");
const QString kColumns = QStringLiteral(
    "DatabaseKey, TaskID, EventTime, ExecutedTime, PlannedTime, Missed, UserAction, LaterTo, LaterEachStartup, "
    "DatabasePath, DatabaseFile");
const QString kReadSql = QStringLiteral("SELECT rowid AS RowNumber, ") + kColumns +
                         QStringLiteral(" FROM OwedFacts WHERE SetAside = 0");
const QString kInsertSql = QStringLiteral("INSERT OR IGNORE INTO OwedFacts (") + kColumns +
                           QStringLiteral(") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
const QString kInsertSetAsideSql = QStringLiteral("INSERT INTO OwedFacts (") + kColumns +
                                   QStringLiteral(", SetAside) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1)");
const QString kUpdateActionSql = QStringLiteral(
    "UPDATE OwedFacts SET UserAction = ?, LaterTo = ?, LaterEachStartup = ? "
    "WHERE DatabaseKey = ? AND TaskID = ? AND EventTime = ? AND SetAside = 0");
const QString kDeleteSql =
    QStringLiteral("DELETE FROM OwedFacts WHERE DatabaseKey = ? AND TaskID = ? AND EventTime = ? AND SetAside = 0");
const QString kSetAsideSql = QStringLiteral("UPDATE OwedFacts SET SetAside = 1 WHERE rowid = ?");

enum class FileAt { Missing, Own, Foreign };

/// What stands at `path`, the link itself where one stands there.
FileAt fileAt(const QString& path) {
    struct stat info {};
    const QByteArray native = QFile::encodeName(path);
    if (::lstat(native.constData(), &info) != 0) return errno == ENOENT ? FileAt::Missing : FileAt::Foreign;
    if (!S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) return FileAt::Foreign;
    // The user's own file, open to others by some other program: private again.
    constexpr mode_t kOthersMayUse = S_IRWXG | S_IRWXO;
    if ((info.st_mode & kOthersMayUse) != 0) ::chmod(native.constData(), S_IRUSR | S_IWUSR);
    return FileAt::Own;
}

StoredFact storedFactOf(const dao::Recordset& rs) {
    StoredFact stored;
    stored.database = rs.Value(u"DatabaseKey");
    stored.task = rs.Value(u"TaskID");
    stored.event = rs.Value(u"EventTime");
    stored.executed = rs.Value(u"ExecutedTime");
    stored.planned = rs.Value(u"PlannedTime");
    stored.missed = rs.Value(u"Missed");
    stored.action = rs.Value(u"UserAction");
    stored.laterTo = rs.Value(u"LaterTo");
    stored.laterEachStartup = rs.Value(u"LaterEachStartup");
    stored.path = rs.Value(u"DatabasePath");
    stored.file = rs.Value(u"DatabaseFile");
    return stored;
}

dao::Params rowParams(const StoredFact& s) {
    return {s.database, s.task,   s.event, s.executed,         s.planned, s.missed,
            s.action,   s.laterTo, s.laterEachStartup, s.path, s.file};
}

dao::Params keyParams(const StoredFact& s) { return {s.database, s.task, s.event}; }

/// The file at `path` opened as `how` asks, with the table of facts where it can be written; a
/// file that does not hold that table raises 3343 (not a store of facts).
dao::Database openedFile(dao::Workspace& workspace, const QString& path, OwnFile how) {
    dao::Database database = workspace.OpenOwnFile(path, how);
    try {
        if (how != OwnFile::OpenReadOnly) {
            database.Execute(kCreateTable);
            database.Execute(kCreateIndex);
        }
        dao::Recordset probe = database.OpenRecordset(kReadSql + QStringLiteral(" LIMIT 0"), dao::dbOpenForwardOnly);
        probe.Close();
        // A file damaged inside (cut off, pages overwritten) reads as a database until the pages
        // it lost are reached: the whole file is looked at once, where it could be set aside.
        if (how == OwnFile::Open) {
            dao::Recordset check =
                database.OpenRecordset(QStringLiteral("PRAGMA quick_check(1)"), dao::dbOpenForwardOnly);
            const QString verdict = check.Eof() ? QString() : check.Fields(0).Value().toString();
            check.Close();
            if (verdict != QLatin1String("ok")) vb::Raise(dao::err::kUnrecognizedFormat, verdict);
        }
    } catch (const vb::VbError& error) {
        database.Close();
        const ErrorClass kind = classifyError(error.number());
        if (kind == ErrorClass::Other)
            vb::Raise(dao::err::kUnrecognizedFormat, QStringLiteral("no store of owed facts: %1").arg(path));
        throw;
    }
    return database;
}

}  // namespace

OwedFactsStore::OwedFactsStore(QString path, dao::Workspace workspace, dao::Database database)
    : path_(std::move(path)), workspace_(std::move(workspace)), database_(std::move(database)),
      dataVersion_(database_.DataVersion()) {}

OwedFactsStore::~OwedFactsStore() {
    database_.Close();
    workspace_.Close();
}

std::unique_ptr<OwedFactsStore> OwedFactsStore::open(const QString& folder, Opening& opening) {
    opening = {};
    if (!core::makeOwnPrivateFolder(folder)) {
        opening.refused = folder;
        return nullptr;
    }
    const QString path = folder + QLatin1Char('/') + kFileName;
    dao::Workspace workspace =
        dao::DBEngine::CreateWorkspace(QString(), QStringLiteral("admin"), QString(), dao::dbUseJet);
    const auto made = [&](dao::Database database) {
        return std::unique_ptr<OwedFactsStore>(new OwedFactsStore(path, workspace, std::move(database)));
    };
    // A new store; false when another copy of the program made one at that moment.
    std::unique_ptr<OwedFactsStore> store;
    const auto created = [&] {
        try {
            store = made(openedFile(workspace, path, OwnFile::Create));
        } catch (const vb::VbError& error) {
            if (error.number() == dao::err::kDatabaseExists) return false;
            // A folder that cannot be written or a full disk: nothing is kept on disk for now,
            // and nothing half made stays (the file was made here, empty of facts).
            QFile::remove(path);
            opening.notKept = true;
        }
        return true;
    };
    FileAt at = fileAt(path);
    if (at == FileAt::Missing) {
        if (created()) return store;
        at = fileAt(path);
    }
    if (at != FileAt::Own) {
        opening.refused = path;
        return nullptr;
    }
    try {
        return made(openedFile(workspace, path, OwnFile::Open));
    } catch (const vb::VbError& error) {
        const ErrorClass kind = classifyError(error.number());
        if (kind == ErrorClass::UnrecognisedFormat) {
            // Kept for whoever wants to look; a new store starts empty.
            const QString aside = setAsideName(path);
            if (!QFile::rename(path, aside)) {
                opening.refused = path;
                return nullptr;
            }
            // Its journal goes with it: played into the new file it would damage that too.
            const QString journal = path + QStringLiteral("-journal");
            if (QFile::exists(journal)) QFile::rename(journal, aside + QStringLiteral("-journal"));
            opening.setAsideTo = aside;
            created();
            return store;
        }
        if (kind != ErrorClass::NotWritable && kind != ErrorClass::DiskSpace && kind != ErrorClass::Busy) {
            opening.refused = path;
            return nullptr;
        }
    }
    // Readable, not writable now.
    opening.notKept = true;
    try {
        return made(openedFile(workspace, path, OwnFile::OpenReadOnly));
    } catch (const vb::VbError& error) {
        if (classifyError(error.number()) != ErrorClass::Busy) opening.refused = path;
        return nullptr;
    }
}

QList<OwedFact> OwedFactsStore::read(qsizetype& setAside) {
    setAside = 0;
    QList<OwedFact> facts;
    QList<qint64> refused;
    dataVersion_ = database_.DataVersion();
    dao::Recordset rs = database_.OpenRecordset(kReadSql, dao::dbOpenForwardOnly);
    for (; !rs.Eof(); rs.MoveNext()) {
        if (std::optional<OwedFact> fact = checkedFact(storedFactOf(rs))) facts.append(std::move(*fact));
        else refused.append(qint64(rs.Value(u"RowNumber").toDouble()));
    }
    rs.Close();
    setAside = refused.size();
    if (refused.isEmpty() || !database_.Updatable()) return facts;
    try {
        dao::TransactionGuard marking(workspace_);
        for (const qint64 row : refused) database_.Execute(kSetAsideSql, {vb::Variant(double(row))});
        marking.commit();
    } catch (const vb::VbError&) {
        // Marked at a later read; they are not used meanwhile either.
    }
    dataVersion_ = database_.DataVersion();
    return facts;
}

bool OwedFactsStore::changedElsewhere() const { return database_.DataVersion() != dataVersion_; }

void OwedFactsStore::write(const QList<OwedFactChange>& changes) {
    dao::TransactionGuard transaction(workspace_);
    for (const OwedFactChange& change : changes) {
        const StoredFact stored = storedFormOf(change.fact);
        if (change.kind == OwedFactChange::Kind::Forget) {
            database_.Execute(kDeleteSql, keyParams(stored));
            continue;
        }
        database_.Execute(kInsertSql, rowParams(stored));
        if (change.kind == OwedFactChange::Kind::KeepAction)
            database_.Execute(kUpdateActionSql, {stored.action, stored.laterTo, stored.laterEachStartup,
                                                 stored.database, stored.task, stored.event});
    }
    transaction.commit();
}

void OwedFactsStore::keepSetAside(const QList<StoredFact>& facts) {
    dao::TransactionGuard transaction(workspace_);
    for (const StoredFact& stored : facts) database_.Execute(kInsertSetAsideSql, rowParams(stored));
    transaction.commit();
}

}  // namespace storage
