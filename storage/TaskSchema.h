#pragma once
// The layout of the task database: its six tables in creation order, every field in order with
// its type, and the three groups of fields that older files lack.

#include "runtime/dao/Database.h"

#include <QString>
#include <vector>

namespace storage::schema {

struct FieldSpec {
    const char* name;
    int type;  // dao::DataTypeEnum
};

using FieldList = std::vector<FieldSpec>;

struct TableSpec {
    const char* name;
    FieldList fields;
};

/// The group of action, e-mail, sound and error fields (marker: AcionType in TasksLog).
const FieldList& actionFields();
/// The group of the last firing time (marker: LastTime in TasksLog).
const FieldList& lastTimeFields();
/// The group of the repeat interval and the schedule's start and end (marker: Interval in Tasks).
const FieldList& intervalFields();

/// The common tail of Tasks, TasksShow and TasksLog: the four lead-time fields and the three
/// groups above, in this order.
FieldList commonTail();

/// Which tasks the scheduler's passes look at: Active True, whichever way it was stored (-1 or 1).
inline const QString kActiveTasksCondition = QStringLiteral("Active <> 0");
/// The columns of Tasks that the due tests, the earliest due minutes and the catch-up's
/// searches read; an index of the active tasks holds exactly these, so that reading them
/// never touches the whole rows.
inline const QString kScheduleColumns = QStringLiteral(
    "ID, Type, Line, Minutes, Time, Day, PlannedOptions, BeforeType, BeforeValue, SpecifiedTime, Interval, "
    "StartTime, EndTime, LastTime");

/// The six tables of a current file, in creation order: Options, WorkTime, TasksLog,
/// TasksShow, Tasks, AccessMode.
const std::vector<TableSpec>& tables();

/// The three task tables in the order the upgrades touch them.
const std::vector<QString>& taskTablesInUpgradeOrder();

/// True when `database` holds the six tables, each with at least the fields of the oldest
/// layout (the groups above may be missing): a task database, current or older. Reads only.
bool hasTaskDatabaseLayout(const dao::Database& database);

/// Creates `table` in `database` (inside the workspace's transaction when one is open): every
/// field with its type, 255 characters for Text, the counter attribute on ID, and the defaults
/// of Active, DefaultIsFull and Created.
void createTable(const dao::Database& database, const TableSpec& table);

}  // namespace storage::schema
