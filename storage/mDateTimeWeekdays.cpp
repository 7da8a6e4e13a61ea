/*
 * Renumbers stored weekday lists after a change of the first day of the week. The database pass
 * walks three tables and hands each selected row's list to the text conversion, which translates
 * every item through a lookup map and sorts the result. A list that cannot be converted becomes a
 * line of text for the caller instead of an error, so one bad row does not stop the rest. The new
 * first day comes from gFirstDayOfWeek, which must be set beforehand. A second pass with the same
 * old first day would shift the numbers again.
 */
#include "storage/mDateTimeWeekdays.h"

#include "core/ErrTrap.h"
#include "core/ProgramState.h"
#include "runtime/dao/Recordset.h"
#include "runtime/vb/Variant.h"
#include "storage/StorageState.h"
#include "runtime/vb/VbDate.h"
#include "runtime/vb/VbError.h"

#include <array>
#include <optional>

namespace mDateTime {

namespace {

constexpr int kDaysInWeek = 7;

/// Old number (index 1..7) to the number of the same real weekday counted from the new first
/// day, taken from a reference week that holds every weekday once.
std::array<int, kDaysInWeek + 1> weekdayMap(int oldFirstDay, int newFirstDay) {
    // Slot 0 stays unused, so a weekday number is its own index.
    std::array<int, kDaysInWeek + 1> map{};
    const vb::VbDate monday = vb::DateSerial(2007, 5, 14);
    for (int offset = 0; offset < kDaysInWeek; ++offset) {
        const vb::VbDate day = vb::DateAdd(vb::Interval::Day, offset, monday);
        // With the old first day 1 (Sunday) and the new one 2 (Monday), Monday gives map[2] = 1
        // and Sunday gives map[1] = 7.
        map[static_cast<std::size_t>(vb::Weekday(day, oldFirstDay))] = vb::Weekday(day, newFirstDay);
    }
    return map;
}

int weekdayNumber(const QString& item) {
    const qint16 number = vb::Variant(item).toInteger();
    // The map is indexed with this number unchecked, so anything outside 1 to 7 has to stop here.
    if (number < 1 || number > kDaysInWeek) vb::Raise(vb::err::kSubscriptOutOfRange);
    return number;
}

// Comparing as text gives numeric order here because every item is a single digit.
void selectionSortByText(QStringList& items) {
    for (qsizetype position = 0; position < items.size(); ++position) {
        qsizetype smallest = position;
        for (qsizetype later = position + 1; later < items.size(); ++later) {
            if (items[later] < items[smallest]) smallest = later;
        }
        if (smallest > position) items.swapItemsAt(position, smallest);
    }
}

QString nullableText(const vb::Variant& value) {
    return value.isNull() ? QStringLiteral("Null") : value.toString();
}

}  // namespace

QString WeekUpdate(const QString& so, qint16 OldFirstDayOfWeek) {
    return ErrTrap::passOn("mDateTime.WeekUpdate(so,OldFirstDayOfWeek)",
                           ErrTrap::args(so, static_cast<int>(OldFirstDayOfWeek)), [&] {
        // Splitting an empty text would yield one empty item, not an empty list, so it returns
        // before the conversion.
        if (so.isEmpty()) return QString();
        const auto map = weekdayMap(OldFirstDayOfWeek, gFirstDayOfWeek);
        QStringList items = so.split(QLatin1Char('|'));
        for (QString& item : items) {
            item = QString::number(map[static_cast<std::size_t>(weekdayNumber(item))]);
        }
        // Renumbering can break the order: "1|2|7" from Sunday to Monday becomes 7, 1, 6 and is
        // stored as "1|6|7".
        selectionSortByText(items);
        return items.join(QLatin1Char('|'));
    });
}

namespace {

/// The renumbered list, or nothing for a list that cannot be read as weekday numbers.
std::optional<QString> renumberedLine(const vb::Variant& line, qint16 oldFirstDay) {
    if (line.isNull()) return std::nullopt;
    try {
        return WeekUpdate(line.toString(), oldFirstDay);
    } catch (const vb::VbError&) {
        // Only the runtime's own errors mean an unreadable list; any other exception goes on to
        // the caller.
        return std::nullopt;
    }
}

}  // namespace

QStringList CorrectFirstDayOfWeek(qint16 OldFirstDayOfWeek) {
    return ErrTrap::passOn("mDateTime.CorrectFirstDayOfWeek(OldFirstDayOfWeek)",
                           ErrTrap::args(static_cast<int>(OldFirstDayOfWeek)), [&] {
        QStringList skipped;
        for (const char* table : {"Tasks", "TasksShow", "TasksLog"}) {
            const QString tableName = QString::fromLatin1(table);
            // Type 2 rows are all taken, Type 3 rows only when Day is filled in.
            dao::Recordset rows = gDatabase.OpenRecordset(
                QStringLiteral("SELECT ID, Type, Line FROM ") + tableName +
                    QStringLiteral(" WHERE Type = ? OR (Type = ? AND Day IS NOT NULL)"),
                dao::dbOpenDynaset, {qint16(2), qint16(3)});
            for (; !rows.Eof(); rows.MoveNext()) {
                // Converted before Edit, so a row that fails is never opened for editing. An empty
                // list converts to an empty text and is not reported as skipped.
                if (const auto renumbered = renumberedLine(rows.Value(u"Line"), OldFirstDayOfWeek)) {
                    rows.Edit();
                    rows[u"Line"] = *renumbered;
                    rows.Update();
                } else {
                    skipped << QStringLiteral("%1 row %2: the weekday list '%3' was left as it was")
                                   .arg(tableName, rows.Value(u"ID").toString(),
                                        nullableText(rows.Value(u"Line")));
                }
            }
            rows.Close();
        }
        return skipped;
    });
}

}  // namespace mDateTime
