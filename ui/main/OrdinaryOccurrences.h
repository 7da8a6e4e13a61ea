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

/// An ordinary row's entry and its preview, which is valid until the next row is read.
struct OrdinaryOccurrence {
    OccurrenceEntry entry;
    StoredPreview preview;
};

class OrdinaryOccurrenceReader {
public:
    /// Reads the rows of `rows` (kOccurrenceColumns of TasksLog (`log`) or TasksShow) for a list
    /// under `filter`.
    OrdinaryOccurrenceReader(const dao::Recordset& rows, bool log, const ListFilter& filter);

    /// The entry of the current row, shown where the filter matches its preview, and the
    /// preview; nothing for a row that is not ordinary.
    std::optional<OrdinaryOccurrence> read();

private:
    /// The row's three times, as dates; false where one is not a date text (or a needed one is
    /// missing).
    bool readTimes(const dao::StoredRow& row, OccurrenceEntry& entry) const;
    /// The row's preview; nothing when a text it is made of is not ordinary.
    std::optional<StoredPreview> previewOf(const dao::StoredRow& row, qint16 action);
    std::optional<StoredPreview> emailPreviewOf(const dao::StoredRow& row);
    std::optional<StoredPreview> soundPreviewOf(const dao::StoredRow& row) const;
    /// Whether the filter lets a row of this preview be shown.
    bool passesFilter(const StoredPreview& preview) const;

    dao::Recordset rows_;
    const bool log_;
    const ListFilter filter_;
    const SearchText search_;
    /// Whether the default sound's name matches the filter.
    bool defaultSoundMatches_ = true;
    /// An e-mail's preview, made of its subject and message.
    QByteArray emailPreview_;
    struct Columns {
        int id, type, note, plannedOptions, action, isRun, objectPath, subject, message, soundType, soundPath, eventTime,
            executedTime, plannedTime;
    } columns_;
};

}  // namespace mainwindow
