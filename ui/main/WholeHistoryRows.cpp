#include "ui/main/WholeHistoryRows.h"

#include "ui/main/OccurrenceRows.h"

#include "runtime/dao/Recordset.h"

#include <algorithm>

namespace mainwindow {

namespace {

const QString kHistoryTable = QStringLiteral("TasksLog");

}  // namespace

RowPlaces::RowPlaces(const dao::Database& database, const QString& table) {
    dao::Recordset ids = database.OpenRecordset(
        QStringLiteral("SELECT ID FROM ") + table + QStringLiteral(" ORDER BY ExecutedTime, ID"), dao::dbOpenForwardOnly);
    std::vector<vb::Variant> row;
    for (int place = 0; !ids.Eof(); ids.MoveNext(), ++place) {
        ids.ReadRow(row);
        byId_.emplace_back(row[0].toLong(), place);
    }
    ids.Close();
    std::sort(byId_.begin(), byId_.end());
}

std::optional<int> RowPlaces::placeOf(qint32 id) const {
    const auto found = std::lower_bound(byId_.begin(), byId_.end(), std::pair<qint32, int>(id, 0));
    if (found == byId_.end() || found->first != id) return std::nullopt;
    return found->second;
}

std::optional<std::vector<ListRow>> WholeHistoryRows(const dao::Database& database, const ListFilter& filter,
                                                     ListDateTexts& dates, OddRows& odd) {
    const RowPlaces places(database, kHistoryTable);
    dao::Recordset rows = database.OpenRecordset(
        QStringLiteral("SELECT ") + kOccurrenceColumns + QStringLiteral(" FROM ") + kHistoryTable, dao::dbOpenForwardOnly);
    std::vector<ListRow> placed(size_t(places.count()));
    std::vector<char> filled(placed.size(), 0);
    // What each odd row noted, by its place: reported in the list's order, as a sorted read would.
    std::vector<std::pair<int, OddRows>> oddByPlace;
    OddRows rowOdd;
    const OccurrenceReader reader(rows);
    OccurrenceFields fields;
    int rowCount = 0;
    for (; !rows.Eof(); rows.MoveNext(), ++rowCount) {
        reader.readInto(fields);
        const std::optional<int> place = places.placeOf(fields.task.ID);
        if (!place || filled[size_t(*place)]) return std::nullopt;
        placed[size_t(*place)] = OccurrenceListRow(fields, true, filter, dates, rowOdd);
        filled[size_t(*place)] = 1;
        if (rowOdd.count() > 0) oddByPlace.emplace_back(*place, std::exchange(rowOdd, OddRows()));
    }
    rows.Close();
    if (rowCount != places.count()) return std::nullopt;
    std::sort(oddByPlace.begin(), oddByPlace.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [place, noted] : oddByPlace) odd.append(noted);
    return placed;
}

}  // namespace mainwindow
