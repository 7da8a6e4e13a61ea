#pragma once
// Renumbering of stored weekday lists when the locale's first day of the week changes:
// weekly lists and the weekday of monthly tasks on the Nth weekday are counted from the first
// day of the week that the Options row records.

#include <QString>
#include <QStringList>

namespace mDateTime {

/// `so` ("1|2|7": numbers counted from OldFirstDayOfWeek) renumbered from gFirstDayOfWeek,
/// sorted ascending. An item that is not a number from 1 to 7 raises an error.
QString WeekUpdate(const QString& so, qint16 OldFirstDayOfWeek);

/// Rewrites every weekday list of Tasks, TasksShow and TasksLog from OldFirstDayOfWeek to
/// gFirstDayOfWeek. Runs inside the caller's transaction. A row whose list cannot be read
/// (Null, or an item outside 1 to 7) is left as it is; the returned texts describe them.
QStringList CorrectFirstDayOfWeek(qint16 OldFirstDayOfWeek);

}  // namespace mDateTime
