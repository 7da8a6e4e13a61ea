/*
 * Reads a stored row of TasksShow or TasksLog straight into a list entry and its UTF-8 preview,
 * without going through Variants. The numbers are read first, then the times, the icon and the
 * preview, which is last matched against the filter. A value that does not have the expected form
 * makes read() return nothing and note nothing; FillOccurrences then reads the same row through
 * OccurrenceReader and AddOccurrence, which note what is odd. Both ways must therefore give the
 * same entry for a row that either can read.
 */
#include "ui/main/OrdinaryOccurrences.h"

#include "ui/main/ListTexts.h"

#include "core/PreferenceState.h"
#include "scheduler/TaskLists.h"

#include <limits>

namespace mainwindow {

namespace {

// The list's icons by action (ListTexts.h).
constexpr qint16 kSoundIcon = 0, kRunIcon = 2, kExplorerIcon = 3, kMailIcon = 4;

/// A whole number of the range of `Number`, as a field of that type reads it.
template <class Number>
std::optional<Number> integerOf(const dao::StoredRow& row, int column) {
    const std::optional<qint64> number = row.integer(column);
    // Checked before the cast, which would wrap: 40000 in a qint16 column gives nothing here
    // instead of -25536.
    if (!number || *number < std::numeric_limits<Number>::min() || *number > std::numeric_limits<Number>::max())
        return std::nullopt;
    return Number(*number);
}

/// A whole number of the Integer range where Null stands for `null`.
std::optional<qint16> smallIntegerOr(const dao::StoredRow& row, int column, qint16 null) {
    // Null and unreadable stay apart: a Null PlannedOptions becomes -1, as in setPlan(), while
    // 70000 gives nothing and sends the row to the full reader.
    return row.isNull(column) ? null : integerOf<qint16>(row, column);
}

/// The icon of the action; nothing where it depends on a value that is not ordinary.
std::optional<qint16> iconOf(const dao::StoredRow& row, qint16 action, int isRunColumn) {
    switch (action) {
    case kMessageAction: return qint16(kNoteIcon);
    case kOpenOrRunAction: {
        // Null is an ordinary value here and counts as not run, so it is tested before the integer
        // is read; only a value of another form gives up the row.
        if (row.isNull(isRunColumn)) return kExplorerIcon;
        const std::optional<qint64> isRun = row.integer(isRunColumn);
        if (!isRun) return std::nullopt;
        return *isRun != 0 ? kRunIcon : kExplorerIcon;
    }
    case kEmailAction: return kMailIcon;
    default: return kSoundIcon;
    }
}

OccurrenceEntry::StartupPlan startupPlanOf(qint16 option) {
    if (option == scheduler::poNextStart) return OccurrenceEntry::StartupPlan::NextStart;
    if (option == scheduler::poEachStart) return OccurrenceEntry::StartupPlan::EachStart;
    return OccurrenceEntry::StartupPlan::None;
}

}  // namespace

OrdinaryOccurrenceReader::OrdinaryOccurrenceReader(const dao::Recordset& rows, bool log, const ListFilter& filter)
    : rows_(rows), log_(log), filter_(filter), search_(filter.text) {
    const auto column = [&rows](const char16_t* name) { return rows.Fields(QStringView(name)).OrdinalPosition(); };
    // The order must follow the fields of Columns, which are filled by position and not by name.
    // Looking the names up here spares doing so for each row.
    columns_ = {column(u"ID"), column(u"Type"), column(u"Note"), column(u"PlannedOptions"), column(u"AcionType"),
                column(u"TaskActionIsRun"), column(u"TaskObjectPath"), column(u"EmailSubject"), column(u"EmailMessage"),
                column(u"SoundType"), column(u"SoundPath"), column(u"EventTime"), column(u"ExecutedTime"),
                column(u"PlannedTime")};
    // A default-sound preview carries a flag and no text, so its match is worked out once, from
    // gDefaultSound as it stands now.
    if (filter_.on) defaultSoundMatches_ = search_.matches(gDefaultSound);
}

std::optional<OrdinaryOccurrence> OrdinaryOccurrenceReader::read() {
    const dao::StoredRow row = dao::StoredRowOf(rows_);
    const Columns& c = columns_;
    const std::optional<qint32> id = integerOf<qint32>(row, c.id);
    const std::optional<qint16> type = integerOf<qint16>(row, c.type);
    const std::optional<qint16> action = integerOf<qint16>(row, c.action);
    const std::optional<qint16> option = smallIntegerOr(row, c.plannedOptions, -1);
    if (!id || !type || !action || !option) return std::nullopt;
    OrdinaryOccurrence read;
    OccurrenceEntry& entry = read.entry;
    if (!readTimes(row, entry)) return std::nullopt;
    const std::optional<qint16> icon = iconOf(row, *action, c.isRun);
    const std::optional<StoredPreview> preview = previewOf(row, *action);
    if (!icon || !preview) return std::nullopt;
    entry.key = scheduler::OccurrenceKey::row(*id);
    entry.type = *type;
    entry.icon = *icon;
    entry.startupPlan = startupPlanOf(*option);
    // Kept apart from shown: with the filter off, a due e-mail has shown true and is still hidden
    // by this flag.
    entry.neverShown = !log_ && *action != kMessageAction;
    entry.shown = passesFilter(*preview);
    read.preview = *preview;
    return read;
}

bool OrdinaryOccurrenceReader::readTimes(const dao::StoredRow& row, OccurrenceEntry& entry) const {
    entry.eventTime = row.date(columns_.eventTime);
    entry.executedTime = row.date(columns_.executedTime);
    // The full reader decides what becomes of such a row: it keeps one with a Null time and notes
    // it, but leaves out one whose time is no date.
    if (!entry.eventTime || !entry.executedTime) return false;
    // A row need not have a planned time.
    if (row.isNull(columns_.plannedTime)) return true;
    entry.plannedTime = row.date(columns_.plannedTime);
    return entry.plannedTime.has_value();
}

std::optional<StoredPreview> OrdinaryOccurrenceReader::previewOf(const dao::StoredRow& row, qint16 action) {
    // A due reminder carried out without the user has the empty preview.
    if (!log_ && action != kMessageAction) return StoredPreview{};
    switch (action) {
    case kMessageAction:
    case kOpenOrRunAction: {
        const std::optional<QByteArrayView> text = row.text(action == kMessageAction ? columns_.note : columns_.objectPath);
        if (!text) return std::nullopt;
        return StoredPreview{*text};
    }
    case kEmailAction: return emailPreviewOf(row);
    default: return soundPreviewOf(row);
    }
}

std::optional<StoredPreview> OrdinaryOccurrenceReader::emailPreviewOf(const dao::StoredRow& row) {
    const std::optional<QByteArrayView> subject = row.text(columns_.subject);
    const std::optional<QByteArrayView> message = row.text(columns_.message);
    // Tells a Null from a value that is there but cannot be had as text. Subject "Hi" with a Null
    // message gives "Hi" and a line break; a Null subject with message "x" gives "x"; two Nulls
    // give up the row.
    const bool storedOtherwise = (!subject && !row.isNull(columns_.subject)) || (!message && !row.isNull(columns_.message));
    // Without a subject the message is the preview: a missing one is noted with the whole row.
    const QByteArrayView subjectText = subject.value_or(QByteArrayView());
    if (storedOtherwise || (subjectText.isEmpty() && !message)) return std::nullopt;
    if (subjectText.isEmpty()) return StoredPreview{*message};
    // Made in the same bytes row after row: their room is taken once.
    emailPreview_.resize(0);
    // The next e-mail row overwrites these bytes, so the caller adds the preview to its entries
    // before it reads on.
    emailPreview_.append(subjectText).append("\r\n").append(message.value_or(QByteArrayView()));
    return StoredPreview{emailPreview_};
}

std::optional<StoredPreview> OrdinaryOccurrenceReader::soundPreviewOf(const dao::StoredRow& row) const {
    const std::optional<qint16> sound = smallIntegerOr(row, columns_.soundType, 0);
    if (!sound) return std::nullopt;
    // The name is not stored, only the flag, so the entry follows whichever sound is the default
    // when it is shown.
    if (*sound == kDefaultSound) return StoredPreview{{}, true};
    if (*sound != kOwnSound) return StoredPreview{};  // the empty preview
    const std::optional<QByteArrayView> path = row.text(columns_.soundPath);
    if (!path) return std::nullopt;
    return StoredPreview{*path};
}

bool OrdinaryOccurrenceReader::passesFilter(const StoredPreview& preview) const {
    if (!filter_.on) return true;
    // The flag is tested first because the bytes of a default-sound preview are empty and would
    // not match a search for the sound's name.
    return preview.defaultSound ? defaultSoundMatches_ : search_.matchesUtf8(preview.utf8);
}

}  // namespace mainwindow
