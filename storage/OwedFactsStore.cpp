#include "storage/OwedFactsStore.h"

#include "core/StateFolder.h"
#include "runtime/dao/DBEngine.h"
#include "runtime/dao/DaoErrors.h"
#include "runtime/dao/Recordset.h"
#include "runtime/dao/RowWriter.h"
#include "runtime/dao/TransactionGuard.h"
#include "runtime/vb/VbError.h"
#include "storage/ErrorClass.h"
#include "storage/OwedFactsStoreFile.h"
#include "storage/OwedFactsStoreReserve.h"
#include "storage/OwedFactsStoreRow.h"

#include <array>
#include <optional>
#include <vector>

namespace storage {

const QString OwedFactsStore::kFileName = QStringLiteral("owed-facts.db");

namespace {

using OwnFile = dao::Workspace::OwnFile;
using owedstore::FileAt;

// No constraint but the one below: whatever a row holds is checked when it is read, and a row
// set aside keeps what it held.
const QString kCreateTable = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS OwedFacts (DatabaseKey TEXT, TaskID INTEGER, EventTime TEXT, ExecutedTime TEXT, "
    "PlannedTime TEXT, Missed INTEGER, UserAction TEXT, LaterTo TEXT, LaterEachStartup INTEGER, DatabasePath TEXT, "
    "DatabaseFile TEXT, ComingBacks TEXT, SetAside INTEGER NOT NULL DEFAULT 0)");
// The table of an earlier version has no column for the times a reminder came back at: it is
// added where the file is written, and read as none where it cannot be.
const QString kComingBacksKeptSql =
    QStringLiteral("SELECT count(*) AS Found FROM pragma_table_info('OwedFacts') WHERE name = 'ComingBacks'");
const QString kAddComingBacks = QStringLiteral("ALTER TABLE OwedFacts ADD COLUMN ComingBacks TEXT");
// One row per occurrence among the rows in use: a second copy's row of the same occurrence is
// the same fact. Rows set aside keep whatever they hold.
const QString kCreateIndex = QStringLiteral(
    "CREATE UNIQUE INDEX IF NOT EXISTS OwedFacts_Occurrence ON OwedFacts (DatabaseKey, TaskID, EventTime) "
    "WHERE SetAside = 0");
// The highest number given to a row: rows removed never give theirs to a later row.
const QString kCreateNumbers = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS OwedFactsNumbers (Slot INTEGER PRIMARY KEY CHECK (Slot = 1), LastNumber INTEGER "
    "NOT NULL)");
const QString kFirstNumber = QStringLiteral("INSERT OR IGNORE INTO OwedFactsNumbers (Slot, LastNumber) VALUES (1, 0)");
const QString kLastNumberSql = QStringLiteral(
    "SELECT max(LastNumber, IFNULL((SELECT max(rowid) FROM OwedFacts), 0)) AS LastNumber, "
    "IFNULL((SELECT max(rowid) FROM OwedFacts), 0) AS HighestRow FROM OwedFactsNumbers WHERE Slot = 1");
const QString kNoteNumberSql = QStringLiteral("UPDATE OwedFactsNumbers SET LastNumber = ? WHERE Slot = 1");

const QString kColumnsBefore = QStringLiteral(
    "DatabaseKey, TaskID, EventTime, ExecutedTime, PlannedTime, Missed, UserAction, LaterTo, LaterEachStartup, "
    "DatabasePath, DatabaseFile");
const QString kColumns = kColumnsBefore + QStringLiteral(", ComingBacks");
// Rows come in the order of their numbers.
const QString kReadSql = QStringLiteral("SELECT rowid AS RowNumber, ") + kColumns +
                         QStringLiteral(" FROM OwedFacts WHERE rowid > ? AND SetAside = 0");
const QString kReadEarlierSql = QStringLiteral("SELECT rowid AS RowNumber, ") + kColumnsBefore +
                                QStringLiteral(", NULL AS ComingBacks FROM OwedFacts WHERE rowid > ? AND SetAside = 0");
// A row the file refuses (a column another program added that takes no Null) fails the write:
// only a row of the same occurrence counts as kept already.
const QString kOccurrenceConflict =
    QStringLiteral(" ON CONFLICT (DatabaseKey, TaskID, EventTime) WHERE SetAside = 0 DO ");
const QString kInsertSql = QStringLiteral("INSERT INTO OwedFacts (rowid, ") + kColumns +
                           QStringLiteral(") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)") + kOccurrenceConflict +
                           QStringLiteral("NOTHING");
const QString kInsertWithActionSql =
    QStringLiteral("INSERT INTO OwedFacts (rowid, ") + kColumns +
    QStringLiteral(") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)") + kOccurrenceConflict +
    QStringLiteral("UPDATE SET UserAction = excluded.UserAction, LaterTo = excluded.LaterTo, "
                   "LaterEachStartup = excluded.LaterEachStartup, ComingBacks = excluded.ComingBacks, "
                   "rowid = excluded.rowid");
const QString kInsertSetAsideSql = QStringLiteral("INSERT INTO OwedFacts (rowid, ") + kColumns +
                                   QStringLiteral(", SetAside) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1)");
const QString kDeleteSql =
    QStringLiteral("DELETE FROM OwedFacts WHERE DatabaseKey = ? AND TaskID = ? AND EventTime = ? AND SetAside = 0");
const QString kSetAsideOccurrenceSql = QStringLiteral(
    "UPDATE OwedFacts SET SetAside = 1 WHERE DatabaseKey = ? AND TaskID = ? AND EventTime = ? AND SetAside = 0");
const QString kSetAsideSql = QStringLiteral("UPDATE OwedFacts SET SetAside = ? WHERE rowid = ?");

/// How a row is marked set aside: refused by the check, or kept too long.
constexpr int kRefusedMark = 1;
constexpr int kTooOldMark = 2;

/// The values of a row numbered `number`, taken from the fields `s`, in `params`: a write of
/// many rows binds them all from the one list.
const dao::Params& rowParams(dao::Params& params, qint64 number, StoredFact&& s) {
    params.clear();
    params.emplace_back(double(number));
    for (vb::Variant* field : {&s.database, &s.task, &s.event, &s.executed, &s.planned, &s.missed, &s.action,
                               &s.laterTo, &s.laterEachStartup, &s.path, &s.file, &s.comingBacks})
        params.push_back(std::move(*field));
    return params;
}

/// The changes of one write, each kind through its statement (made at its first change), the
/// fact's fields bound as they are stored: the dates as dates, none (the zero date, an empty
/// text) as Null.
class ChangeRows {
public:
    explicit ChangeRows(const dao::Database& database) : database_(database) {}

    /// The fact's row, numbered `number` (a change Keep or KeepAction).
    void keep(OwedFactChange::Kind kind, const OwedFact& fact, qint64 number) {
        dao::RowWriter& row = writer(kind);
        const bool later = fact.action == OwedAction::Later;
        row.integer(1, number).text(2, fact.identity).integer(3, fact.taskId);
        row.date(4, fact.eventTime).date(5, fact.executedTime);
        dateOrNull(row, 6, fact.plannedTime);
        row.integer(7, fact.missed ? 1 : 0).text(8, actionText(fact.action));
        dateOrNull(row, 9, later ? fact.laterTo : vb::VbDate());
        row.integer(10, later && fact.laterEachStartup ? 1 : 0);
        textOrNull(row, 11, fact.path);
        textOrNull(row, 12, fact.file);
        if (fact.comingBacks.isEmpty()) row.null(13);
        else row.text(13, comingBacksText(fact.comingBacks));
        row.run();
    }

    /// The row of the fact's occurrence goes, or is set aside (a change Forget or SetAside).
    void drop(OwedFactChange::Kind kind, const OwedFact& fact) {
        dao::RowWriter& row = writer(kind);
        row.text(1, fact.identity).integer(2, fact.taskId).date(3, fact.eventTime).run();
    }

private:
    static void dateOrNull(dao::RowWriter& row, int parameter, vb::VbDate date) {
        if (date.isZero()) row.null(parameter);
        else row.date(parameter, date);
    }
    static void textOrNull(dao::RowWriter& row, int parameter, const QString& text) {
        if (text.isEmpty()) row.null(parameter);
        else row.text(parameter, text);
    }

    static const QString& sqlOf(OwedFactChange::Kind kind) {
        switch (kind) {
        case OwedFactChange::Kind::Keep: return kInsertSql;
        case OwedFactChange::Kind::KeepAction: return kInsertWithActionSql;
        case OwedFactChange::Kind::Forget: return kDeleteSql;
        case OwedFactChange::Kind::SetAside: break;
        }
        return kSetAsideOccurrenceSql;
    }

    dao::RowWriter& writer(OwedFactChange::Kind kind) {
        std::optional<dao::RowWriter>& writer = writers_[size_t(kind)];
        if (!writer) writer.emplace(database_, sqlOf(kind));
        return *writer;
    }

    const dao::Database& database_;
    std::array<std::optional<dao::RowWriter>, 4> writers_;
};

bool keepsComingBacks(const dao::Database& database) {
    dao::Recordset rs = database.OpenRecordset(kComingBacksKeptSql, dao::dbOpenForwardOnly);
    const bool kept = !rs.Eof() && rs.Fields(0).Value().toDouble() > 0;
    rs.Close();
    return kept;
}

/// The column of the coming-backs in the table of an earlier version's file.
void addComingBacks(const dao::Database& database) {
    if (keepsComingBacks(database)) return;
    try {
        database.Execute(kAddComingBacks);
    } catch (const vb::VbError&) {
        // Another copy added it a moment before.
        if (!keepsComingBacks(database)) throw;
    }
}

/// The tables of a store, where `database` lacks them (a file just made, or being made where
/// it stands, or of an earlier version).
void prepareTables(const dao::Database& database) {
    database.Execute(kCreateTable);
    addComingBacks(database);
    database.Execute(kCreateIndex);
    database.Execute(kCreateNumbers);
    database.Execute(kFirstNumber);
    database.Execute(owedstore::kCreateReserveTable);
}

/// How the rows of `database` are read: a file of an earlier version opened where it cannot be
/// written has no column of coming-backs.
const QString& readSqlOf(const dao::Database& database) {
    return keepsComingBacks(database) ? kReadSql : kReadEarlierSql;
}

/// The file at `path` opened as `how` asks, with the tables of a store where it can be written;
/// a file that does not hold the table of facts raises 3343 (not a store of facts).
dao::Database openedFile(dao::Workspace& workspace, const QString& path, OwnFile how) {
    dao::Database database = workspace.OpenOwnFile(path, how);
    try {
        if (how != OwnFile::OpenReadOnly) {
            owedstore::keepJournalAllocated(database);
            prepareTables(database);
        }
        dao::Recordset probe = database.OpenRecordset(readSqlOf(database) + QStringLiteral(" LIMIT 0"),
                                                      dao::dbOpenForwardOnly, {vb::Variant(0.0)});
        probe.Close();
        // A file damaged inside (cut off, pages overwritten) reads as a database until the pages
        // it lost are reached: the whole file is looked at once, where it could be set aside.
        if (how != OwnFile::OpenReadOnly) {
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

/// Makes the file `path`, a new store with its tables and nothing else.
void makeStore(dao::Workspace& workspace, const QString& path) {
    dao::Database database = workspace.OpenOwnFile(path, OwnFile::Create);
    try {
        prepareTables(database);
    } catch (...) {
        database.Close();
        throw;
    }
    database.Close();
}

bool readableNotWritable(ErrorClass kind) {
    return kind == ErrorClass::NotWritable || kind == ErrorClass::DiskSpace || kind == ErrorClass::Busy;
}

}  // namespace

OwedFactsStore::OwedFactsStore(QString path, dao::Workspace workspace, dao::Database database)
    : path_(std::move(path)), workspace_(std::move(workspace)), database_(std::move(database)),
      readSql_(readSqlOf(database_)), dataVersion_(database_.DataVersion()) {}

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
    const auto opened = [&](OwnFile how) {
        std::unique_ptr<OwedFactsStore> store(new OwedFactsStore(path, workspace, openedFile(workspace, path, how)));
        if (how != OwnFile::OpenReadOnly) owedstore::keepReserve(workspace, store->database_, path);
        return store;
    };
    // Another copy may make the file, complete it or set it aside at any moment: what stands at
    // the path is looked at again after each such step.
    constexpr int kLooks = 4;
    for (int look = 0; look < kLooks; ++look) {
        const FileAt at = owedstore::fileAt(path);
        if (at == FileAt::Foreign) {
            opening.refused = path;
            return nullptr;
        }
        if (at == FileAt::Missing) {
            try {
                owedstore::makeInPlace(path, [&](const QString& made) { makeStore(workspace, made); });
            } catch (const vb::VbError&) {
                // A folder that cannot be written or a full disk: nothing is kept on disk for now.
                opening.notKept = true;
                return nullptr;
            }
            continue;  // this copy's store, or the one another copy put there first
        }
        const std::optional<dao::files::FileId> found = dao::files::fileIdAt(path);
        ErrorClass kind = ErrorClass::Other;
        try {
            return opened(at == FileAt::Empty ? OwnFile::OpenBeingMade : OwnFile::Open);
        } catch (const vb::VbError& error) {
            kind = classifyError(error.number());
        }
        if (kind == ErrorClass::UnrecognisedFormat) {
            QString aside;
            switch (owedstore::setAsideDamaged(path, found, aside)) {
            case owedstore::SetAside::Done: opening.setAsideTo = aside; continue;
            case owedstore::SetAside::Changed: continue;
            case owedstore::SetAside::Failed: opening.refused = path; return nullptr;
            }
        }
        if (!readableNotWritable(kind)) {
            opening.refused = path;
            return nullptr;
        }
        // Readable, not writable now (a store being made holds nothing to read yet).
        opening.notKept = true;
        if (at == FileAt::Empty) return nullptr;
        try {
            return opened(OwnFile::OpenReadOnly);
        } catch (const vb::VbError& error) {
            if (classifyError(error.number()) != ErrorClass::Busy) opening.refused = path;
            return nullptr;
        }
    }
    // Changed under this copy at every look: looked at again at the next refresh.
    opening.notKept = true;
    return nullptr;
}

OwedFactsStore::Numbers OwedFactsStore::numbers() const {
    dao::Recordset rs = database_.OpenRecordset(kLastNumberSql, dao::dbOpenForwardOnly);
    Numbers numbers;
    if (!rs.Eof()) {
        numbers.last = qint64(rs.Value(u"LastNumber").toDouble());
        numbers.unread = qint64(rs.Value(u"HighestRow").toDouble()) > readUpTo_;
    }
    rs.Close();
    return numbers;
}

void OwedFactsStore::noteNumbersUsed(const Numbers& before, qint64 last) {
    if (last != before.last) database_.Execute(kNoteNumberSql, {vb::Variant(double(last))});
}

OwedFactsStore::Read OwedFactsStore::read(vb::VbDate oldestKept) {
    Read result;
    QList<qint64> refused;
    QList<qint64> tooOld;
    dataVersion_ = database_.DataVersion();
    qint64 last = readUpTo_;
    dao::Recordset rs = database_.OpenRecordset(readSql_, dao::dbOpenForwardOnly, {vb::Variant(double(readUpTo_))});
    owedstore::OrdinaryFactReader ordinary(rs);
    std::vector<vb::Variant> row;
    for (; !rs.Eof(); rs.MoveNext()) {
        qint64 number = 0;
        std::optional<OwedFact> fact;
        if (std::optional<owedstore::OrdinaryFactReader::Row> read = ordinary.read()) {
            number = read->number;
            fact = std::move(read->fact);
        } else {
            rs.ReadRow(row);
            number = qint64(row[owedstore::RowNumber].toDouble());
            fact = checkedFact(owedstore::storedFactOf(row));
        }
        last = std::max(last, number);
        if (!fact) refused.append(number);
        else if (fact->eventTime < oldestKept) tooOld.append(number);
        else result.facts.append(std::move(*fact));
    }
    rs.Close();
    readUpTo_ = last;
    result.refused = refused.size();
    result.tooOld = tooOld.size();
    if (refused.isEmpty() && tooOld.isEmpty()) return result;
    try {
        dao::TransactionGuard marking(workspace_);
        markSetAside(refused, kRefusedMark);
        markSetAside(tooOld, kTooOldMark);
        marking.commit();
    } catch (const vb::VbError&) {
        // Marked at a later start; they are not used meanwhile either.
    }
    dataVersion_ = database_.DataVersion();
    return result;
}

void OwedFactsStore::markSetAside(const QList<qint64>& rows, int mark) {
    for (const qint64 row : rows) database_.Execute(kSetAsideSql, {vb::Variant(qint32(mark)), vb::Variant(double(row))});
}

bool OwedFactsStore::changedElsewhere() const { return database_.DataVersion() != dataVersion_; }

void OwedFactsStore::write(const QList<OwedFactChange>& changes) {
    {
        dao::TransactionGuard transaction(workspace_);
        const Numbers before = numbers();
        qint64 number = before.last;
        ChangeRows rows(database_);
        for (const OwedFactChange& change : changes) {
            const OwedFact& fact = *change.fact;
            switch (change.kind) {
            case OwedFactChange::Kind::Forget:
            case OwedFactChange::Kind::SetAside: rows.drop(change.kind, fact); break;
            case OwedFactChange::Kind::Keep:
            case OwedFactChange::Kind::KeepAction: rows.keep(change.kind, fact, ++number); break;
            }
        }
        noteNumbersUsed(before, number);
        transaction.commit();
        // Nothing of another copy's between the last read and these rows: they need no read.
        if (!before.unread) readUpTo_ = number;
    }
    owedstore::keepReserve(workspace_, database_, path_);
}

void OwedFactsStore::keepSetAside(const QList<StoredFact>& facts) {
    dao::TransactionGuard transaction(workspace_);
    const Numbers before = numbers();
    qint64 number = before.last;
    dao::Params row;
    for (StoredFact stored : facts) database_.Execute(kInsertSetAsideSql, rowParams(row, ++number, std::move(stored)));
    noteNumbersUsed(before, number);
    transaction.commit();
}

}  // namespace storage
