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

/// The most entries reserved before the rows are read: a span of IDs with many gaps takes no
/// more room than this, and the entries grow past it where there are more rows.
constexpr int kMostEntriesReserved = 1 << 22;

/// Where a row stands in the list's order: its ExecutedTime (rows without one first), then ID.
using Place = std::tuple<bool, qint64, qint32>;

Place placeOf(const OccurrenceEntry& entry) {
    return {entry.executedTime.has_value(), entry.executedTime ? entry.executedTime->serialSeconds() : 0,
            entry.key.rowId().value_or(0)};
}

/// The number the query's one value gives, bounded to what the entries can hold; 0 for none.
int rowsAtMost(dao::Recordset bound) {
    const vb::Variant rows = bound.Eof() ? vb::Variant::Null() : bound.Fields(0).Value();
    bound.Close();
    if (rows.isNull()) return 0;
    return int(std::clamp(rows.toDouble(), 0.0, double(kMostEntriesReserved)));
}

}  // namespace

std::optional<OccurrenceEntry> AddOccurrence(OccurrenceEntries& entries, const OccurrenceFields& fields, bool log,
                                             const ListFilter& filter, OddRows& odd) {
    std::optional<OccurrenceEntry> entry = OccurrenceEntryOf(fields, log, odd);
    if (!entry) return entry;
    const QString preview = OccurrencePreviewOf(fields, log, &odd);
    entry->shown = PassesFilter(preview, filter);
    if (fields.key.isOwed()) {
        entries.add(*entry, preview);
    } else {
        const QByteArray utf8 = preview.toUtf8();
        entries.add(*entry, StoredPreview{utf8, PreviewIsTheDefaultSound(fields, log)});
    }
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
    // Room for every row at once: a million rows grow the entries in one step, not in many.
    // The whole table holds at most the span of its IDs, which two looks into its tree find,
    // where a count read every page of the table; room kept beyond the rows is never written,
    // and the system gives a page only once it is written. The rows from a time on are counted
    // through the time's index, which reads only theirs.
    const QString most = from ? QStringLiteral("SELECT COUNT(*) FROM ") + table + where
                              : QStringLiteral("SELECT (SELECT max(ID) FROM %1) - (SELECT min(ID) FROM %1) + 1").arg(table);
    entries.reserve(rowsAtMost(open(most)));
    dao::Recordset rows = open(QStringLiteral("SELECT ") + kOccurrenceColumns + QStringLiteral(" FROM ") + table + where);
    // What each odd row noted, by its place: reported in the list's order.
    std::vector<std::pair<Place, OddRows>> oddByPlace;
    OddRows rowOdd;
    OrdinaryOccurrenceReader ordinary(rows, log, filter);
    const OccurrenceReader reader(rows);
    OccurrenceFields fields;
    for (; !rows.Eof(); rows.MoveNext()) {
        if (const std::optional<OrdinaryOccurrence> read = ordinary.read()) {
            entries.add(read->entry, read->preview);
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
