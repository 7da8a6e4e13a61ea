#pragma once
// A new task database in a temporary folder, made by the storage module's create function and
// connected as the program's database (gWorkspace, gDatabase), with helpers to add task rows
// and read back what the scheduler wrote.

#include "tests/support/TempDir.h"

#include "runtime/dao/Database.h"
#include "runtime/dao/Workspace.h"
#include "runtime/vb/VbDate.h"
#include "runtime/vb/Variant.h"

#include <QList>
#include <QString>
#include <utility>
#include <vector>

namespace schedtest {

/// A date and time from its parts, seconds 0 unless given.
vb::VbDate at(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

/// The fields of one Tasks row to add; fields not named stay Null (Active defaults to True).
class TaskRow {
public:
    TaskRow& set(const QString& field, const vb::Variant& value);
    const std::vector<std::pair<QString, vb::Variant>>& fields() const { return fields_; }

    // Schedules of the seven kinds. `line` is the stored value list ("15|45").
    static TaskRow hourly(const QString& line, vb::VbDate start);
    static TaskRow daily(const QString& line, int minutes, vb::VbDate start);
    static TaskRow weekly(const QString& line, int hour, int minute, vb::VbDate start);
    static TaskRow monthlyOnDays(const QString& line, int hour, int minute, vb::VbDate start);
    /// `weekday` counted from the first day of the week; `occurrence` 0 first .. 4 last.
    static TaskRow monthlyNthWeekday(int weekday, int occurrence, int hour, int minute, vb::VbDate start);
    static TaskRow yearly(const QString& months, int day, int hour, int minute, vb::VbDate start);
    static TaskRow once(vb::VbDate time);

    TaskRow& interval(int n) { return set(QStringLiteral("Interval"), qint16(n)); }
    TaskRow& end(vb::VbDate endTime) { return set(QStringLiteral("EndTime"), endTime); }
    /// Reminds `value` units of `unit` (0 minutes .. 4 months) before the event.
    TaskRow& lead(int unit, int value);
    TaskRow& plannedOption(int option) { return set(QStringLiteral("PlannedOptions"), qint16(option)); }
    TaskRow& note(const QString& text) { return set(QStringLiteral("Note"), text); }

private:
    std::vector<std::pair<QString, vb::Variant>> fields_;
};

/// One row of TasksShow or TasksLog as a test compares it.
struct RecordedRow {
    qint32 id = 0;
    qint32 taskId = 0;
    vb::VbDate eventTime;
    vb::VbDate executedTime;
    vb::Variant plannedTime;
    bool missed = false;
};

class TaskDatabase {
public:
    TaskDatabase();
    ~TaskDatabase();
    TaskDatabase(const TaskDatabase&) = delete;
    TaskDatabase& operator=(const TaskDatabase&) = delete;

    const dao::Workspace& workspace() const { return workspace_; }
    const dao::Database& database() const { return database_; }
    QString path() const { return path_; }

    /// Adds a Tasks row and returns its ID.
    qint32 add(const TaskRow& row) const;
    /// Adds a row to another table with an ID column (TasksShow, TasksLog) and returns its ID.
    qint32 addTo(const QString& table, const TaskRow& row) const;
    /// Sets one field of a Tasks row.
    void update(qint32 taskId, const QString& field, const vb::Variant& value) const;
    /// The value of one field of a Tasks row; Empty when the row is gone.
    vb::Variant taskValue(qint32 taskId, const QString& field) const;
    bool taskExists(qint32 taskId) const;

    /// From now on the engine itself fails (error 3000, as on an I/O error) whenever a history
    /// row of the task is written: a database failure at one chosen task of a pass.
    void failHistoryRowsOf(qint32 taskId) const;
    /// While `fail`, every statement on a row of Tasks through this connection fails in the
    /// engine (a read as on an I/O error); other programs' connections are not touched.
    void failTaskReads(bool fail) const;

    /// The rows of TasksLog or TasksShow, by ID.
    QList<RecordedRow> history() const { return recorded(QStringLiteral("TasksLog")); }
    QList<RecordedRow> dueReminders() const { return recorded(QStringLiteral("TasksShow")); }
    qint32 count(const QString& table) const;

private:
    QList<RecordedRow> recorded(const QString& table) const;

    testsupport::TempDir dir_;
    QString path_;
    dao::Workspace workspace_;
    dao::Database database_;
};

}  // namespace schedtest
