#include "storage/mAccessUpgrade.h"

#include "core/ErrTrap.h"
#include "runtime/dao/Recordset.h"
#include "runtime/dao/TableDef.h"
#include "runtime/dao/TransactionGuard.h"
#include "runtime/os/UserInput.h"
#include "runtime/vb/Clock.h"
#include "storage/DatabaseAvailability.h"
#include "storage/DatabaseIdentity.h"
#include "storage/DueClaims.h"
#include "storage/StorageMessages.h"
#include "storage/StorageState.h"
#include "storage/TaskQueries.h"
#include "storage/TaskSchema.h"
#include "storage/UserMessages.h"
#include "storage/mAccessCreate.h"
#include "texts/InterfaceTexts.h"

#include <QStringList>
#include <functional>
#include <utility>
#include <vector>

namespace mAccess {

namespace {

constexpr qint16 kReminderMessage = 1;   // TaskActionType: a reminder message
constexpr qint16 kDefaultSound = 1;      // TaskSoundType: the preferences' default sound
constexpr qint16 kEveryInterval = 1;
constexpr qint16 kYearly = 4;
constexpr qint16 kOnce = 5;
constexpr qint16 kPostponed = 6;

/// The connection an upgrade writes: the program's own, or one of its own on a thread of its
/// own (storage/BackgroundUpgrade.h), which never touches the program's state.
struct Target {
    dao::Workspace workspace;
    dao::Database database;
    vb::VbDate now;
    /// Told after each step of the whole upgrade.
    std::function<void()> stepDone;
    /// Set when the file held no usable creation time for the tasks.
    bool creationTimeMissing = false;
};

Target programTarget() { return {gWorkspace, gDatabase, vb::Now(), {}, false}; }

struct FieldGroupStep {
    const char* qualifiedName;
    const char* markerTable;
    const char* markerField;
    const storage::schema::FieldList& fields;
    void (*fillOldRows)(Target&);
};

void appendFields(const Target& target, const QString& tableName, const storage::schema::FieldList& fields) {
    dao::TableDef table = target.database.TableDefs()[tableName];
    for (const auto& column : fields) {
        const qint32 size = column.type == dao::dbText ? dao::kMaxTextSize : 0;
        table.Fields().Append(table.CreateField(QString::fromLatin1(column.name), column.type, size));
    }
}

/// The frame the three adding steps share: the marker test, then the appends and the
/// statements under one transaction level (a savepoint inside the caller's transaction). True
/// when it appended; failures go on to the caller.
bool appendFieldGroup(Target& target, const FieldGroupStep& step) {
    if (TableHasField(target.database, QString::fromLatin1(step.markerTable), QString::fromLatin1(step.markerField)))
        return false;
    dao::TransactionGuard transaction(target.workspace);
    for (const QString& table : storage::schema::taskTablesInUpgradeOrder()) appendFields(target, table, step.fields);
    if (step.fillOldRows != nullptr) step.fillOldRows(target);
    transaction.commit();
    return true;
}

/// An adding step on its own, on the program's connection: the three classes of failure are
/// shown here (after the step's transaction has ended) and the step returns 0.
qint32 addFieldGroup(const FieldGroupStep& step) {
    try {
        return ErrTrap::passOn(step.qualifiedName, {}, [&] {
            Target target = programTarget();
            return appendFieldGroup(target, step);
        }) ? 1 : 0;
    } catch (const vb::VbError& error) {
        if (!storage::showClassifiedMessage(error.number(), lggMessNotEnoughFreeSpace)) throw;
        return 0;
    }
}

void setActionDefaults(Target& target) {
    for (const QString& table : storage::schema::taskTablesInUpgradeOrder()) {
        target.database.Execute(QStringLiteral("UPDATE ") + table +
                              QStringLiteral(" SET AcionType = ?, TaskObjectIsFile = ?, "
                                             "TaskActionIsRun = ?, EmailDefaultSettings = ?, "
                                             "SoundType = ?"),
                          {kReminderMessage, true, true, true, kDefaultSound});
    }
}

/// Every task gets the file's creation time. A WorkTime table without a usable time would stop
/// this step at every connection and keep the file in its old layout for good; the tasks then
/// keep an empty LastTime, which the next step fills with the present time.
void copyCreationTimeToTasks(Target& target) {
    dao::Recordset workTime = target.database.OpenRecordset(QStringLiteral("SELECT * FROM WorkTime"),
                                                            dao::dbOpenSnapshot);
    const vb::Variant created = workTime.RecordCount() > 0 ? workTime.Value(u"LastTime")
                                                           : vb::Variant::Null();
    workTime.Close();
    if (created.isNull()) {
        target.creationTimeMissing = true;
        return;
    }
    target.database.Execute(QStringLiteral("UPDATE Tasks SET LastTime = ?"), {created.toDate()});
}

/// Tells what the upgrade skipped, once it is over (on the program's thread).
void reportSkipped(const Target& target) {
    if (target.creationTimeMissing)
        storage::userMessages().reportSkippedData(QStringLiteral(
            "WorkTime holds no creation time: the tasks' LastTime is set to the present time."));
}

/// The repair of empty intervals runs at every connection; without help it would read the
/// whole history each time. An index of only the rows whose Interval is empty (normally none)
/// lets it find them at once; it is built once per file and kept up to date by the engine.
QString emptyIntervalIndex(const QString& table) { return table + QStringLiteral("_EmptyInterval"); }

void ensureEmptyIntervalIndex(const Target& target, const QString& table) {
    target.database.Execute(QStringLiteral("CREATE INDEX IF NOT EXISTS ") + emptyIntervalIndex(table) +
                      QStringLiteral(" ON ") + table + QStringLiteral(" (Interval) WHERE Interval IS NULL"));
}

struct ReadIndex {
    QString name;
    QString definition;  // what follows "ON "
};

/// The indexes that let the program's frequent reads skip whole tables:
/// - the history list reads its rows in the order of their time, often only those from a day,
///   week or month on: its index answers both without reading and sorting the whole history;
/// - the minute's pass and the start-up catch-up read the schedule columns of every active task,
///   and the pass asks whether any task is done. Past the connection's page cache a read of the
///   whole rows goes to the disk at every start; these two answer from a few pages (the active
///   tasks' schedules in ID order, and the normally absent done tasks). The column that each
///   one's condition tests is in it too: this SQLite reads the row for it otherwise;
/// - the passes ask, for each occurrence they find due, whether the history or the due list
///   holds it already: one seek each by event time and task, whatever the size of the history.
///   Event time first: the rows a pass adds are near the present, so they go to the end of the
///   index together instead of to a page of their own per task.
const std::vector<ReadIndex>& readIndexes() {
    static const std::vector<ReadIndex> indexes{
        {QStringLiteral("TasksLog_ExecutedTime"), QStringLiteral("TasksLog (ExecutedTime, ID)")},
        {QStringLiteral("TasksLog_EventTask"), QStringLiteral("TasksLog (EventTime, TaskID)")},
        {QStringLiteral("TasksShow_EventTask"), QStringLiteral("TasksShow (EventTime, TaskID)")},
        {QStringLiteral("Tasks_ActiveSchedules"),
         QStringLiteral("Tasks (") + storage::schema::kScheduleColumns + QStringLiteral(", Active) WHERE ") +
             storage::schema::kActiveTasksCondition},
        {QStringLiteral("Tasks_Done"), QStringLiteral("Tasks (ID, Done) WHERE Done <> 0")},
    };
    return indexes;
}

void ensureReadIndexes(const Target& target) {
    for (const ReadIndex& index : readIndexes()) {
        target.database.Execute(QStringLiteral("CREATE INDEX IF NOT EXISTS ") + index.name + QStringLiteral(" ON ") +
                                index.definition);
        if (target.stepDone) target.stepDone();
    }
}

FieldGroupStep actionStep() {
    return {"mAccess.AddTableField", "TasksLog", "AcionType", storage::schema::actionFields(), setActionDefaults};
}

FieldGroupStep lastTimeStep() {
    return {"mAccess.AddTableField2", "TasksLog", "LastTime", storage::schema::lastTimeFields(),
            copyCreationTimeToTasks};
}

FieldGroupStep intervalStep() {
    return {"mAccess.AddTableField3", "Tasks", "Interval", storage::schema::intervalFields(), {}};
}

bool indexesMissing(const dao::Database& database) {
    QStringList present;
    dao::Recordset indexes = database.OpenRecordset(
        QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index'"), dao::dbOpenSnapshot);
    for (; !indexes.Eof(); indexes.MoveNext()) present << indexes.Value(u"name").toString();
    indexes.Close();
    for (const QString& table : storage::schema::taskTablesInUpgradeOrder())
        if (!present.contains(emptyIntervalIndex(table))) return true;
    for (const ReadIndex& index : readIndexes())
        if (!present.contains(index.name)) return true;
    return false;
}

/// Whether any of the steps would change the file: every test only reads.
bool upgradeNeeded(const dao::Database& database) {
    if (!TableHasField(database, QStringLiteral("TasksLog"), QStringLiteral("AcionType")) ||
        !TableHasField(database, QStringLiteral("TasksLog"), QStringLiteral("LastTime")) ||
        !TableHasField(database, QStringLiteral("Tasks"), QStringLiteral("Interval")) || indexesMissing(database) ||
        !storage::HasDueClaims(database))
        return true;
    using storage::schema::anyRow;
    if (anyRow(database, QStringLiteral("SELECT ID FROM Tasks WHERE LastTime IS NULL LIMIT 1"))) return true;
    for (const QString& table : storage::schema::taskTablesInUpgradeOrder())
        if (anyRow(database, QStringLiteral("SELECT ID FROM ") + table + QStringLiteral(" WHERE Interval IS NULL LIMIT 1")))
            return true;
    return anyRow(database,
                  QStringLiteral("SELECT ID FROM Tasks WHERE Type <> ? AND Type <> ? AND StartTime IS NULL LIMIT 1"),
                  {kOnce, kPostponed});
}

void fixNullLastTime(const Target& target) {
    dao::Recordset count = target.database.OpenRecordset(
        QStringLiteral("SELECT Count(ID) AS CNT FROM Tasks WHERE LastTime IS NULL"), dao::dbOpenSnapshot);
    const bool missing = count.Value(u"CNT").toLong() > 0;
    count.Close();
    if (missing)
        target.database.Execute(QStringLiteral("UPDATE Tasks SET LastTime = ? WHERE LastTime IS NULL"), {target.now});
}

void fillEmptyIntervals(const Target& target) {
    for (const QString& table : storage::schema::taskTablesInUpgradeOrder()) {
        // Filled before the index of empty intervals is made: the rows filled would
        // otherwise all be taken out of it again, in the statement's undo pages too.
        target.database.Execute(QStringLiteral("UPDATE ") + table +
                                    QStringLiteral(" SET Interval = ? WHERE Interval IS NULL"),
                                {kEveryInterval});
        if (target.stepDone) target.stepDone();
        ensureEmptyIntervalIndex(target, table);
        if (target.stepDone) target.stepDone();
    }
    target.database.Execute(
        QStringLiteral("UPDATE Tasks SET StartTime = CASE WHEN Type = ? "
                       "THEN strftime('%Y-%m-01 00:00:00', Created) "
                       "ELSE strftime('%Y-%m-%d 00:00:00', Created) END "
                       "WHERE Type <> ? AND Type <> ? AND StartTime IS NULL"),
        {kYearly, kOnce, kPostponed});
}

/// The steps the whole upgrade tells of: the three field groups, the empty last times, two per
/// table for the intervals, the read indexes, and the claims' and the identity's tables.
int upgradeStepCount() {
    return 3 + 1 + 2 * int(storage::schema::taskTablesInUpgradeOrder().size()) + int(readIndexes().size()) + 1;
}

/// The whole upgrade in one transaction of `target`: the file moves to the new layout whole
/// or not at all.
void runSteps(Target& target) {
    const auto stepDone = [&target] {
        if (target.stepDone) target.stepDone();
    };
    dao::TransactionGuard upgrade(target.workspace);
    appendFieldGroup(target, actionStep());
    stepDone();
    appendFieldGroup(target, lastTimeStep());
    stepDone();
    fixNullLastTime(target);
    stepDone();
    appendFieldGroup(target, intervalStep());
    stepDone();
    fillEmptyIntervals(target);
    ensureReadIndexes(target);
    storage::MakeDueClaims(target.database);
    storage::MakeIdentityTable(target.database);
    stepDone();
    upgrade.commit();
}

/// The upgrade runs however long it takes: the connection's time bound (for a runaway
/// statement of a foreign file) is lifted while it runs. Its sorts stay in memory: an index made
/// over a large history outgrows the page cache, and the engine would sort the rest in files of
/// the temporary folder, which may be full, or small, while the database's own disk has room.
/// The upgrade then failed, and the user was told that the database could not be written. For a
/// million history rows the sorts raise the program's peak by some 60 MB (40 MB more than sorts
/// through files), given back to the system at the next minute's trim; the statement journals
/// stay in memory too (runtime/dao/StatementJournals.h).
class UpgradeStatements {
public:
    explicit UpgradeStatements(dao::Database database)
        : database_(std::move(database)), bound_(database_.QueryTimeout()) {
        database_.SetQueryTimeout(0);
        database_.SetTempStoreInMemory(true);
    }
    ~UpgradeStatements() {
        database_.SetQueryTimeout(bound_);
        try {
            database_.SetTempStoreInMemory(false);
        } catch (const vb::VbError&) {  // NOLINT(bugprone-empty-catch): a closed connection keeps nothing
        }
    }
    UpgradeStatements(const UpgradeStatements&) = delete;
    UpgradeStatements& operator=(const UpgradeStatements&) = delete;

private:
    dao::Database database_;
    qint32 bound_;
};

/// From this many rows in the task tables on, an upgrade takes more than a moment (about a
/// second for 200,000 history rows on an ordinary machine).
constexpr qint64 kLongUpgradeRows = 100000;

/// How many rows `table` holds at most: the span of its IDs. The window's thread asks this
/// before every upgrade, and a count would read the whole table there (a quarter of a second
/// for 400,000 history rows), while each end of the integer primary key is one descent of its
/// b-tree. A single min() or max() per query is what SQLite answers from the b-tree's end:
/// both in one SELECT would read every row. IDs are unique, so the span is never below the
/// count; only a table whose IDs are sparse looks larger than it is, and its upgrade then runs
/// on a thread of its own, which costs nothing but the progress window.
qint64 rowsAtMost(const dao::Database& database, const QString& table) {
    dao::Recordset ends = database.OpenRecordset(QStringLiteral("SELECT (SELECT MIN(ID) FROM %1) AS lowest, "
                                                                "(SELECT MAX(ID) FROM %1) AS highest")
                                                     .arg(table),
                                                 dao::dbOpenSnapshot);
    const vb::Variant lowest = ends.Value(u"lowest");
    const vb::Variant highest = ends.Value(u"highest");
    ends.Close();
    if (lowest.isNull() || highest.isNull()) return 0;  // an empty table, whatever IDs it gave before
    return qint64(highest.toDouble()) - qint64(lowest.toDouble()) + 1;
}

}  // namespace

qint32 AddTableField() { return addFieldGroup(actionStep()); }

qint32 AddTableField2() { return addFieldGroup(lastTimeStep()); }

qint32 AddTableField3() { return addFieldGroup(intervalStep()); }

void FixNullLastTime() {
    ErrTrap::passOn("mAccess.FixNullLastTime", {}, [] { fixNullLastTime(programTarget()); });
}

void Fix2() {
    ErrTrap::passOn("mAccess.Fix2", {}, [] { fillEmptyIntervals(programTarget()); });
}

void RunUpgradeSteps() {
    // A file that needs nothing is not written at all: connecting then works while another
    // program holds the write lock, or on a full disk.
    if (!upgradeNeeded(gDatabase)) return;
    Target target = programTarget();
    try {
        const UpgradeStatements statements(gDatabase);
        runSteps(target);
    } catch (const vb::VbError& error) {
        // A file that is busy, cannot be written (a full disk included) or no longer reads is
        // the connection's to wait for, and the user learns of it from the availability notice:
        // the connection may come from a tick, where no box may wait for the user.
        if (storage::unavailabilityOf(error.number(), true)) throw;
        // Any other refusal is told at once to a user whose own command connects (once the
        // transaction has ended; the file keeps its layout until the next writable connection);
        // otherwise the connection fails with it.
        if (!os::handlingUserInput() || !storage::showClassifiedMessage(error.number(), lggMessNotEnoughFreeSpace))
            throw;
    }
    reportSkipped(target);
}

bool UpgradeTakesLong() {
    if (!upgradeNeeded(gDatabase)) return false;
    qint64 rows = 0;
    for (const QString& table : storage::schema::taskTablesInUpgradeOrder()) rows += rowsAtMost(gDatabase, table);
    return rows >= kLongUpgradeRows;
}

int UpgradeStepCount() { return upgradeStepCount(); }

bool RunUpgradeStepsOn(const dao::Workspace& workspace, const dao::Database& database, vb::VbDate now,
                       const std::function<void()>& stepDone) {
    Target target{workspace, database, now, stepDone, false};
    const UpgradeStatements statements(database);
    runSteps(target);
    return target.creationTimeMissing;
}

void ReportUpgradeSkips(bool creationTimeMissing) {
    Target target = programTarget();
    target.creationTimeMissing = creationTimeMissing;
    reportSkipped(target);
}

}  // namespace mAccess
