#pragma once
// The entries of the due list's and the history's ordinary rows, taken from their columns as the
// database stores them: the numbers whole numbers of their range, the times date texts, the text
// the row's preview is made of there. A long list is mostly such rows, and making a value of
// each column and a record of each row cost as much as the database's reading of them. Any
// other row is read whole (OccurrenceReader, AddOccurrence), which notes what is odd in it: an
// ordinary row has nothing odd to note, and its entry is the one the whole row gives.

#include "ui/main/ListRow.h"
#include "ui/main/OccurrenceEntries.h"
#include "ui/main/SearchText.h"

#include "runtime/dao/Recordset.h"
#include "runtime/dao/StoredRow.h"

#include <optional>

namespace mainwindow {

class OrdinaryOccurrenceReader {
public:
    /// Reads the rows of `rows` (kOccurrenceColumns of TasksLog (`log`) or TasksShow) for a list
    /// under `filter`.
    OrdinaryOccurrenceReader(const dao::Recordset& rows, bool log, const ListFilter& filter);

    /// The entry of the current row, shown where the filter matches its preview; nothing for a
    /// row that is not ordinary.
    std::optional<OccurrenceEntry> read() const;

private:
    /// The row's three times, as dates; false where one is not a date text (or a needed one is
    /// missing).
    bool readTimes(const dao::StoredRow& row, OccurrenceEntry& entry) const;
    /// Whether the filter lets the row be shown: true without a filter, else whether its
    /// preview matches; nothing when a text the preview is made of is not ordinary.
    std::optional<bool> passesFilter(const dao::StoredRow& row, qint16 action) const;
    std::optional<bool> emailPassesFilter(const dao::StoredRow& row) const;
    std::optional<bool> soundPassesFilter(const dao::StoredRow& row) const;
    bool matches(QByteArrayView preview) const { return !filter_.on || search_.matchesUtf8(preview); }

    dao::Recordset rows_;
    const bool log_;
    const ListFilter filter_;
    const SearchText search_;
    /// Whether the default sound's name matches the filter.
    bool defaultSoundMatches_ = true;
    struct Columns {
        int id, type, note, plannedOptions, action, isRun, objectPath, subject, message, soundType, soundPath, eventTime,
            executedTime, plannedTime;
    } columns_;
};

}  // namespace mainwindow
