#include "ui/main/WholeHistoryRows.h"

#include "ui/main/OccurrenceRows.h"
#include "ui/main/ReportListRows.h"

#include "runtime/controls/ReportList.h"
#include "runtime/dao/Recordset.h"

#include <algorithm>

namespace mainwindow {

namespace {

const QString kHistoryTable = QStringLiteral("TasksLog");
/// What a place holds instead of the index of its record: a row not read yet, or one left out.
constexpr int kNotReadYet = -1;
constexpr int kLeftOut = -2;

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

namespace {

/// Takes the records out again unless dismissed: a read that failed half-way leaves no
/// half-filled records behind.
class RecordsEmptiedOnFailure {
public:
    explicit RecordsEmptiedOnFailure(controls::ReportRecords& records) : records_(&records) {}
    ~RecordsEmptiedOnFailure() {
        if (records_ != nullptr) records_->removeAll();
    }
    RecordsEmptiedOnFailure(const RecordsEmptiedOnFailure&) = delete;
    RecordsEmptiedOnFailure& operator=(const RecordsEmptiedOnFailure&) = delete;
    void dismiss() { records_ = nullptr; }

private:
    controls::ReportRecords* records_;
};

}  // namespace

bool FillWholeHistory(controls::ReportList& list, const dao::Database& database, const ListFilter& filter,
                      ListDateTexts& dates, OddRows& odd) {
    const RowPlaces places(database, kHistoryTable);
    dao::Recordset rows = database.OpenRecordset(
        QStringLiteral("SELECT ") + kOccurrenceColumns + QStringLiteral(" FROM ") + kHistoryTable, dao::dbOpenForwardOnly);
    controls::ReportRecords& records = list.records();
    RecordsEmptiedOnFailure emptiedOnFailure(records);
    records.removeAll();
    records.reserve(places.count());
    // The records are added in stored order, which keeps a large fill's memory in one sweep,
    // and put in the list's order at the end: the index of the record of each place.
    std::vector<int> recordAt(size_t(places.count()), kNotReadYet);
    // What each odd row noted, by its place: reported in the list's order, as a sorted read would.
    std::vector<std::pair<int, OddRows>> oddByPlace;
    OddRows rowOdd;
    const OccurrenceReader reader(rows);
    OccurrenceFields fields;
    ListRow row;  // one for all rows, so that its cells are allocated once
    int rowCount = 0;
    for (; !rows.Eof(); rows.MoveNext(), ++rowCount) {
        reader.readInto(fields);
        const std::optional<int> place = places.placeOf(fields.task.ID);
        if (!place || recordAt[size_t(*place)] != kNotReadYet) break;
        // A row left out keeps its place, marked so, and takes no record.
        recordAt[size_t(*place)] = kLeftOut;
        if (BuildOccurrenceListRow(row, fields, true, filter, dates, rowOdd)) {
            AddListRow(list, row);
            recordAt[size_t(*place)] = records.count() - 1;
        }
        if (rowOdd.count() > 0) oddByPlace.emplace_back(*place, std::exchange(rowOdd, OddRows()));
    }
    const bool complete = rows.Eof() && rowCount == places.count();
    rows.Close();
    recordAt.erase(std::remove(recordAt.begin(), recordAt.end(), kLeftOut), recordAt.end());
    if (complete) records.reorder(recordAt);
    emptiedOnFailure.dismiss();
    if (!complete) return false;
    std::sort(oddByPlace.begin(), oddByPlace.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [place, noted] : oddByPlace) odd.append(noted);
    return true;
}

}  // namespace mainwindow
