/*
 * Builds task rows in memory, writes them to a database made for one test and reads rows back. The
 * schedule factories fill a TaskRow with field and value pairs, add() copies the pairs into a new
 * record and returns its ID, and later calls use that ID to change or look up the task. Work runs
 * on the handles that CreateDB leaves in gWorkspace and gDatabase, so two objects alive at once
 * would share those globals. Two methods change the schema instead, so that SQLite itself raises
 * an error.
 */
#include "tests/scheduler/support/TaskDatabase.h"

#include "storage/StorageState.h"
#include "storage/mAccessCreate.h"

#include "runtime/dao/Recordset.h"

#include <stdexcept>

namespace schedtest {

using vb::Variant;
using vb::VbDate;

VbDate at(int year, int month, int day, int hour, int minute, int second) {
    return vb::DateTimeSerial(year, month, day, hour, minute, second);
}

// Replaces the value in place when the field is already there, so a name occurs once and the last
// call wins. That lets callers override a factory's defaults: repeating() stores Interval 1, and a
// later interval(2) leaves a single Interval of 2.
TaskRow& TaskRow::set(const QString& field, const Variant& value) {
    for (auto& [name, current] : fields_) {
        if (name == field) {
            current = value;
            return *this;
        }
    }
    fields_.emplace_back(field, value);
    return *this;
}

namespace {

// The Interval, PlannedOptions and Note given here are defaults that chained calls may replace.
TaskRow repeating(int type, const QString& line, VbDate start) {
    TaskRow row;
    row.set(QStringLiteral("Type"), qint16(type))
        .set(QStringLiteral("Line"), line)
        .set(QStringLiteral("StartTime"), start)
        .set(QStringLiteral("Interval"), qint16(1))
        .set(QStringLiteral("PlannedOptions"), qint16(0))
        .set(QStringLiteral("Note"), QStringLiteral("repeating task"));
    return row;
}

VbDate clockTime(int hour, int minute) { return vb::TimeSerial(hour, minute, 0); }

}  // namespace

TaskRow TaskRow::hourly(const QString& line, VbDate start) { return repeating(0, line, start); }

TaskRow TaskRow::daily(const QString& line, int minutes, VbDate start) {
    return repeating(1, line, start).set(QStringLiteral("Minutes"), qint16(minutes));
}

TaskRow TaskRow::weekly(const QString& line, int hour, int minute, VbDate start) {
    return repeating(2, line, start).set(QStringLiteral("Time"), clockTime(hour, minute));
}

TaskRow TaskRow::monthlyOnDays(const QString& line, int hour, int minute, VbDate start) {
    return repeating(3, line, start).set(QStringLiteral("Time"), clockTime(hour, minute));
}

// Shares Type 3 with monthlyOnDays; here Line holds one weekday and Day is set as well, while
// monthlyOnDays leaves Day out. For example, weekday 1 and occurrence 4 at 9:30 give Line "1", Day
// 4 and Time 09:30.
TaskRow TaskRow::monthlyNthWeekday(int weekday, int occurrence, int hour, int minute, VbDate start) {
    return repeating(3, QString::number(weekday), start)
        .set(QStringLiteral("Day"), qint16(occurrence))
        .set(QStringLiteral("Time"), clockTime(hour, minute));
}

TaskRow TaskRow::yearly(const QString& months, int day, int hour, int minute, VbDate start) {
    return repeating(4, months, start)
        .set(QStringLiteral("Day"), qint16(day))
        .set(QStringLiteral("Time"), clockTime(hour, minute));
}

// Time carries the full date and time here, not just a time of day as in the repeating kinds, and
// neither StartTime nor Line is set.
TaskRow TaskRow::once(VbDate time) {
    TaskRow row;
    row.set(QStringLiteral("Type"), qint16(5))
        .set(QStringLiteral("Time"), time)
        .set(QStringLiteral("Interval"), qint16(1))
        .set(QStringLiteral("PlannedOptions"), qint16(0))
        .set(QStringLiteral("Note"), QStringLiteral("one-time task"));
    return row;
}

// Overwrites the PlannedOptions 0 of the factories with 1, so a plannedOption() call chained after
// this one replaces that 1 again.
TaskRow& TaskRow::lead(int unit, int value) {
    return set(QStringLiteral("PlannedOptions"), qint16(1))
        .set(QStringLiteral("BeforeType"), qint16(unit))
        .set(QStringLiteral("BeforeValue"), qint16(value));
}

TaskDatabase::TaskDatabase() : path_(dir_.file(QStringLiteral("tasks.qlby"))) {
    if (mAccess::CreateDB(path_, false) != 1) throw std::runtime_error("the task database was not created");
    workspace_ = gWorkspace;
    database_ = gDatabase;
}

TaskDatabase::~TaskDatabase() {
    // The object's own handles are released before the shared connection is closed. The folder
    // goes last, because dir_ is destroyed after this body has run.
    workspace_ = {};
    database_ = {};
    storage::closeConnection();
}

qint32 TaskDatabase::add(const TaskRow& row) const { return addTo(QStringLiteral("Tasks"), row); }

qint32 TaskDatabase::addTo(const QString& table, const TaskRow& row) const {
    // The query only supplies the table's columns; AddNew supplies the row. The table name is
    // inserted as text because SQL cannot bind a name as a parameter.
    dao::Recordset rs = database_.OpenRecordset(QStringLiteral("SELECT * FROM %1 WHERE ID = 0").arg(table));
    rs.AddNew();
    for (const auto& [name, value] : row.fields()) rs.Fields(name).setValue(value);
    // Read while the new record is still the current one; after Update, DAO does not stay on the
    // added record.
    const qint32 id = rs.Value(u"ID").toLong();
    rs.Update();
    rs.Close();
    return id;
}

void TaskDatabase::update(qint32 taskId, const QString& field, const Variant& value) const {
    dao::Recordset rs = database_.OpenRecordset(QStringLiteral("SELECT * FROM Tasks WHERE ID = ?"),
                                                {Variant(taskId)});
    rs.Edit();
    rs.Fields(field).setValue(value);
    rs.Update();
    rs.Close();
}

Variant TaskDatabase::taskValue(qint32 taskId, const QString& field) const {
    dao::Recordset rs = database_.OpenRecordset(QStringLiteral("SELECT * FROM Tasks WHERE ID = ?"),
                                                dao::dbOpenSnapshot, {Variant(taskId)});
    // A missing row gives an Empty Variant, which differs from the Null of an unset field;
    // taskExists() relies on this.
    const Variant value = rs.Eof() ? Variant() : rs.Fields(field).Value();
    rs.Close();
    return value;
}

bool TaskDatabase::taskExists(qint32 taskId) const { return !taskValue(taskId, QStringLiteral("ID")).isEmpty(); }

// Rebuilds TasksLog from its own CREATE text with one more CHECK before the last parenthesis. With
// task 7, a row of task 8 satisfies TaskID <> 7 and never reaches abs(), while a row of task 7
// does and fails.
void TaskDatabase::failHistoryRowsOf(qint32 taskId) const {
    dao::Recordset schema = database_.OpenRecordset(
        QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = 'TasksLog'"), dao::dbOpenSnapshot);
    QString create = schema.Value(u"sql").toString();
    schema.Close();
    // abs() of the smallest integer is an error of the engine, evaluated only for that task.
    create.insert(create.lastIndexOf(QLatin1Char(')')),
                  QStringLiteral(", CHECK (TaskID <> %1 OR abs(-9223372036854775807 - 1))").arg(taskId));
    // Dropping the table discards its rows and indexes, so call this before the history a test
    // needs is written.
    database_.Execute(QStringLiteral("DROP TABLE TasksLog"));
    database_.Execute(create);
}

// The view reads main.Tasks by its qualified name, or it would refer to itself, and ID * 0 ties
// the failing expression to a row. Turning the failure off twice is harmless through IF EXISTS,
// but turning it on twice meets a view that already exists.
void TaskDatabase::failTaskReads(bool fail) const {
    // A temporary view named Tasks hides the table from this connection's statements, which are
    // prepared again on the change of schema; abs() of the smallest integer fails in the engine.
    if (fail)
        database_.Execute(QStringLiteral(
            "CREATE TEMP VIEW Tasks AS SELECT * FROM main.Tasks WHERE abs(-9223372036854775807 - 1 + ID * 0)"));
    else
        database_.Execute(QStringLiteral("DROP VIEW IF EXISTS temp.Tasks"));
}

qint32 TaskDatabase::count(const QString& table) const {
    dao::Recordset rs = database_.OpenRecordset(QStringLiteral("SELECT * FROM ") + table, dao::dbOpenSnapshot);
    const qint32 n = rs.RecordCount();
    rs.Close();
    return n;
}

QList<RecordedRow> TaskDatabase::recorded(const QString& table) const {
    QList<RecordedRow> rows;
    dao::Recordset rs = database_.OpenRecordset(QStringLiteral("SELECT * FROM %1 ORDER BY ID").arg(table),
                                                dao::dbOpenSnapshot);
    for (; !rs.Eof(); rs.MoveNext()) {
        RecordedRow row;
        row.id = rs.Value(u"ID").toLong();
        row.taskId = rs.Value(u"TaskID").toLong();
        row.eventTime = rs.Value(u"EventTime").toDate();
        row.executedTime = rs.Value(u"ExecutedTime").toDate();
        // Kept as a Variant, unlike the two dates above, so that a test can tell Null from a date.
        row.plannedTime = rs.Value(u"PlannedTime");
        row.missed = rs.Value(u"Missed").toBool();
        rows.append(row);
    }
    rs.Close();
    return rows;
}

}  // namespace schedtest
