#include "ui/main/OccurrenceFill.h"

#include "ui/main/OccurrenceRows.h"
#include "ui/main/OrdinaryOccurrences.h"

#include "runtime/dao/Recordset.h"

#include <algorithm>
#include <tuple>
#include <utility>
#include <vector>

namespace mainwindow {

namespace {

/// Takes the entries out again unless dismissed: a read that failed half-way leaves none.
class EntriesEmptiedOnFailure {
public:
    explicit EntriesEmptiedOnFailure(OccurrenceEntries& entries) : entries_(&entries) {}
    ~EntriesEmptiedOnFailure() {
        if (entries_ != nullptr) entries_->removeAll();
    }
    EntriesEmptiedOnFailure(const EntriesEmptiedOnFailure&) = delete;
    EntriesEmptiedOnFailure& operator=(const EntriesEmptiedOnFailure&) = delete;
    void dismiss() { entries_ = nullptr; }

private:
    OccurrenceEntries* entries_;
};

/// Where a row stands in the list's order: its ExecutedTime (rows without one first), then ID.
using Place = std::tuple<bool, qint64, qint32>;

Place placeOf(const OccurrenceEntry& entry) {
    return {entry.executedTime.has_value(), entry.executedTime ? entry.executedTime->serialSeconds() : 0,
            entry.key.rowId().value_or(0)};
}

}  // namespace

std::optional<OccurrenceEntry> AddOccurrence(OccurrenceEntries& entries, const OccurrenceFields& fields, bool log,
                                             const ListFilter& filter, OddRows& odd) {
    std::optional<OccurrenceEntry> entry = OccurrenceEntryOf(fields, log, odd);
    if (!entry) return entry;
    const QString preview = OccurrencePreviewOf(fields, log, &odd);
    entry->shown = PassesFilter(preview, filter);
    entries.add(*entry, fields.key.isOwed() ? preview : QString());
    return entry;
}

void FillOccurrences(OccurrenceEntries& entries, const dao::Database& database, bool log,
                     const std::optional<vb::VbDate>& from, const ListFilter& filter, OddRows& odd) {
    const QString table = OccurrenceTable(log);
    const QString where = from ? QStringLiteral(" WHERE ExecutedTime >= ?") : QString();
    const auto open = [&](const QString& sql) {
        return from ? database.OpenRecordset(sql, dao::dbOpenForwardOnly, {*from})
                    : database.OpenRecordset(sql, dao::dbOpenForwardOnly);
    };
    EntriesEmptiedOnFailure emptiedOnFailure(entries);
    {
        // Room for every row at once: a million rows grow the entries in one step, not in many.
        dao::Recordset counted = open(QStringLiteral("SELECT COUNT(*) FROM ") + table + where);
        if (!counted.Eof()) entries.reserve(counted.Fields(0).Value().toLong());
        counted.Close();
    }
    dao::Recordset rows = open(QStringLiteral("SELECT ") + kOccurrenceColumns + QStringLiteral(" FROM ") + table + where);
    // What each odd row noted, by its place: reported in the list's order.
    std::vector<std::pair<Place, OddRows>> oddByPlace;
    OddRows rowOdd;
    const OrdinaryOccurrenceReader ordinary(rows, log, filter);
    const OccurrenceReader reader(rows);
    OccurrenceFields fields;
    for (; !rows.Eof(); rows.MoveNext()) {
        if (const std::optional<OccurrenceEntry> entry = ordinary.read()) {
            entries.add(*entry);
            continue;
        }
        reader.readInto(fields);
        const std::optional<OccurrenceEntry> entry = AddOccurrence(entries, fields, log, filter, rowOdd);
        // A row left out (a time of it is no date) is reported first.
        if (rowOdd.count() > 0)
            oddByPlace.emplace_back(entry ? placeOf(*entry) : Place{false, 0, fields.key.rowId().value_or(0)},
                                    std::exchange(rowOdd, OddRows()));
    }
    rows.Close();
    entries.sortByExecutedTime();
    emptiedOnFailure.dismiss();
    std::sort(oddByPlace.begin(), oddByPlace.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [place, noted] : oddByPlace) odd.append(noted);
}

}  // namespace mainwindow
