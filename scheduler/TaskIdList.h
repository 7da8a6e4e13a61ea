#pragma once
// A set of task IDs as one bound value: a JSON array, which `ID IN (SELECT value FROM
// json_each(?))` reads, so one prepared statement serves whatever the number of IDs.

#include <QString>

namespace scheduler {

/// The IDs of `ids` (a range of integers) as a JSON array.
template <class Ids>
QString TaskIdList(const Ids& ids) {
    QString list = QStringLiteral("[");
    for (const auto id : ids) list += QString::number(id) + QLatin1Char(',');
    if (list.size() > 1) list.chop(1);
    return list + QLatin1Char(']');
}

/// The condition on Tasks that selects the IDs bound as TaskIdList.
inline const QString kIdInListCondition = QStringLiteral("ID IN (SELECT value FROM json_each(?))");

}  // namespace scheduler
