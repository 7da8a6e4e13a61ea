#include "ui/main/TaskEntries.h"

#include "ui/main/TaskRows.h"

#include "ui/editor/ScheduleSummary.h"

#include "core/mCommonValues.h"
#include "runtime/vb/VbError.h"
#include "texts/InterfaceTexts.h"

#include <algorithm>
#include <limits>

namespace mainwindow {

namespace {

namespace item = taskitem;

/// The caption of the Active cell: the check box says it all.
const QString kActiveCaption = QStringLiteral(" ");

/// The bits of a kept entry.
enum Bit : quint16 {
    kIconBits = 0xF,  // the icon + 1; 0: none
    kActive = 1 << 4,
    kShown = 1 << 5,
    kGone = 1 << 6,
    kHasType = 1 << 7,      // the kind sorts by its number (else by its name)
    kEventAt = 1 << 8,      // the event sorts by its time (else the repeating list's by its text)
    kReminderAt = 1 << 9,   // the reminder sorts by the specified time (else by its text)
    kStartAt = 1 << 10,
    kEndAt = 1 << 11,
    kNextAsDate = 1 << 12,  // the next occurrence shows its date's text, made when drawn
    kNoEnd = 1 << 13,       // without kEndAt: the task has no end (else an end that is no date)
};

/// The style of a next occurrence's date text: weekday, date and time.
constexpr qint16 kNextStyle = -1;

std::optional<qint64> secondsOf(const vb::Variant& value) {
    if (value.type() != vb::Variant::Type::Date) return std::nullopt;
    return value.toDate().serialSeconds();
}

vb::VbDate dateAt(qint64 seconds) { return vb::VbDate::fromSerialSeconds(seconds); }

}  // namespace

TaskEntries::Kept TaskEntries::pack(const ListRow& row, ListDateTexts& dates) {
    const auto cellAt = [&row](int index) { return size_t(index) < row.cells.size() ? row.cells[size_t(index)] : ListCell(); };
    Kept k;
    k.id = row.tag;
    k.preview = row.previewText;
    k.bits = quint16(std::clamp(cellAt(item::kIcon).icon + 1, 0, int(kIconBits)));
    if (row.visible) k.bits |= kShown;
    const ListCell kind = cellAt(item::kKind);
    if (!kind.value.isNull() && !kind.value.isEmpty()) {
        try {
            k.type = kind.value.toInteger();
            k.bits |= kHasType;
        } catch (const vb::VbError&) {
            k.type = -1;  // unreadable: shown and sorted as a missing kind
        }
    }
    const ListCell event = cellAt(item::kEvent);
    k.schedule = event.caption;
    if (const std::optional<qint64> at = secondsOf(event.value)) {
        k.event = *at;
        k.bits |= kEventAt;
    }
    const ListCell reminder = cellAt(item::kReminder);
    k.reminder = reminder.caption;
    if (const std::optional<qint64> at = secondsOf(reminder.value)) {
        k.reminderAt = *at;
        k.bits |= kReminderAt;
    }
    if (cellAt(item::kActive).checked) k.bits |= kActive;
    const ListCell next = cellAt(item::kNextOccurrence);
    const qint64 nextAt = secondsOf(next.value).value_or(0);
    keepNext(k, next.caption, nextAt, DrawnDateText(dates, dateAt(nextAt), kNextStyle));
    if (const std::optional<qint64> at = secondsOf(cellAt(item::kStartDate).value)) {
        k.start = *at;
        k.bits |= kStartAt;
    }
    const ListCell end = cellAt(item::kEndDate);
    if (const std::optional<qint64> at = secondsOf(end.value)) {
        k.end = *at;
        k.bits |= kEndAt;
    } else if (!end.caption.isEmpty()) {
        k.bits |= kNoEnd;
    }
    return k;
}

void TaskEntries::keepNext(Kept& k, const QString& caption, qint64 seconds, const QString& dateText) {
    // Most next occurrences read as their date: those keep no text of their own.
    k.nextAt = seconds;
    const bool asDate = !caption.isEmpty() && dateText == caption;
    k.next = asDate ? QString() : caption;
    k.bits = asDate ? quint16(k.bits | kNextAsDate) : quint16(k.bits & ~kNextAsDate);
}

int TaskEntries::write(const ListRow& row, ListDateTexts& dates) {
    if (const std::optional<int> entry = findTask(row.tag)) {
        kept_[size_t(*entry)] = pack(row, dates);
        return *entry;
    }
    return add(row, dates);
}

int TaskEntries::add(const ListRow& row, ListDateTexts& dates) {
    kept_.push_back(pack(row, dates));
    return count() - 1;
}

const TaskEntries::Kept& TaskEntries::kept(int entry) const {
    if (entry < 0 || entry >= count()) vb::Raise(vb::err::kSubscriptOutOfRange);
    return kept_[size_t(entry)];
}

TaskEntries::Kept& TaskEntries::kept(int entry) {
    if (entry < 0 || entry >= count()) vb::Raise(vb::err::kSubscriptOutOfRange);
    return kept_[size_t(entry)];
}

std::optional<int> TaskEntries::findTask(qint32 taskId) const {
    // A list holds a few thousand tasks at most: a look at each is quicker than keeping an index.
    for (size_t i = 0; i < kept_.size(); ++i)
        if (kept_[i].id == taskId && !(kept_[i].bits & kGone)) return int(i);
    return std::nullopt;
}

qint32 TaskEntries::taskIdAt(int entry) const { return kept(entry).id; }

int TaskEntries::taskCount() const {
    return int(std::count_if(kept_.begin(), kept_.end(), [](const Kept& k) { return !(k.bits & kGone); }));
}

bool TaskEntries::isActive(int entry) const { return kept(entry).bits & kActive; }

void TaskEntries::setActive(int entry, bool active) {
    Kept& k = kept(entry);
    k.bits = active ? quint16(k.bits | kActive) : quint16(k.bits & ~kActive);
}

void TaskEntries::setNextOccurrence(int entry, const QString& caption, vb::VbDate date) {
    // One text is made here, not kept: the scheduler moves every task's next occurrence on.
    QString own;
    try {
        own = mCommon::ReportDateTimeFormat(date, kNextStyle);
    } catch (const vb::VbError&) {
        // a date the locale cannot write keeps its own text
    }
    keepNext(kept(entry), caption, date.serialSeconds(), own);
}

QString TaskEntries::previewOf(int entry) const { return kept(entry).preview; }

std::vector<bool> TaskEntries::matching(const QString& text) const {
    std::vector<bool> matches;
    matches.reserve(kept_.size());
    for (const Kept& k : kept_) matches.push_back(!(k.bits & kGone) && MatchesSearchText(k.preview, text));
    return matches;
}

bool TaskEntries::isShown(int entry) const { return kept(entry).bits & kShown; }

void TaskEntries::setShown(int entry, bool shown) {
    Kept& k = kept(entry);
    k.bits = shown && !(k.bits & kGone) ? quint16(k.bits | kShown) : quint16(k.bits & ~kShown);
}

void TaskEntries::removeAll() {
    kept_.clear();
    kept_.shrink_to_fit();
    // The texts are made anew: the language or the locale may have changed.
    dates_ = ListDateTexts();
}

void TaskEntries::remove(int entry) {
    Kept& k = kept(entry);
    const quint16 gone = quint16((k.bits | kGone) & ~kShown);
    k = Kept();
    k.bits = gone;
}

qint64 TaskEntries::keyOf(int entry) const { return kept(entry).id; }

std::optional<int> TaskEntries::find(qint64 key) const {
    if (key < std::numeric_limits<qint32>::min() || key > std::numeric_limits<qint32>::max()) return std::nullopt;
    return findTask(qint32(key));
}

QString TaskEntries::dateText(qint64 seconds, qint16 style) const {
    return DrawnDateText(dates_, dateAt(seconds), style);
}

ListCell TaskEntries::cell(const Kept& k, int itemIndex) const {
    ListCell cell;
    switch (itemIndex) {
    case item::kIcon:
        cell.icon = (k.bits & kIconBits) - 1;
        cell.value = qint16(cell.icon);
        break;
    case item::kKind:
        cell.caption = editor::KindName(k.type);
        cell.value = (k.bits & kHasType) ? vb::Variant(k.type) : vb::Variant::Null();
        cell.bold = true;
        break;
    case item::kEvent:
        cell.caption = k.schedule;
        cell.bold = true;
        // The one-time list sorts its events by time, the repeating list by the text.
        if (k.bits & kEventAt) cell.value = dateAt(k.event);
        else if (!once_) cell.value = k.schedule;
        break;
    case item::kReminder:
        cell.caption = k.reminder;
        cell.value = (k.bits & kReminderAt) ? vb::Variant(dateAt(k.reminderAt)) : vb::Variant(k.reminder);
        break;
    case item::kActive:
        cell.caption = kActiveCaption;
        cell.value = bool(k.bits & kActive);
        cell.hasCheckbox = true;
        cell.checked = k.bits & kActive;
        break;
    case item::kNextOccurrence:
        cell.caption = (k.bits & kNextAsDate) ? dateText(k.nextAt, kNextStyle) : k.next;
        cell.value = dateAt(k.nextAt);
        break;
    case item::kStartDate:
        if (once_) break;
        if (k.bits & kStartAt) {
            cell.caption = dateText(k.start, k.type);
            cell.value = dateAt(k.start);
        }
        break;
    case item::kEndDate:
        if (once_) break;
        if (k.bits & kEndAt) {
            cell.caption = dateText(k.end, k.type);
            cell.value = dateAt(k.end);
        } else if (k.bits & kNoEnd) {
            cell.caption = lggNoEndDate;
            cell.value = lggNoEndDate;
        }
        break;
    default: break;
    }
    return cell;
}

ListRow TaskEntries::rowAt(int entry) const {
    const Kept& k = kept(entry);
    ListRow row;
    row.tag = k.id;
    row.previewText = k.preview;
    row.visible = k.bits & kShown;
    const int items = once_ ? item::kOnceCount : item::kRegularCount;
    for (int i = 0; i < items; ++i) row.cells.push_back(cell(k, i));
    return row;
}

controls::ReportCell TaskEntries::cellOf(int entry, int itemIndex) const {
    controls::ReportCell shown;
    if (entry < 0 || entry >= count() || (kept_[size_t(entry)].bits & kGone)) return shown;
    const ListCell made = cell(kept_[size_t(entry)], itemIndex);
    shown.caption = made.caption;
    shown.icon = made.icon;
    shown.hasCheckbox = made.hasCheckbox;
    shown.checked = made.checked;
    shown.style.bold = made.bold;
    return shown;
}

controls::ReportSortKey TaskEntries::sortKeyOf(int entry, int itemIndex) const {
    const ListCell made = cell(kept(entry), itemIndex);
    controls::ReportItem sorted(made.value);
    sorted.setCaption(made.caption);
    return controls::sortKeyOf(sorted);
}

bool TaskEntries::toggleCheck(int entry, int itemIndex) {
    if (itemIndex != item::kActive || (kept(entry).bits & kGone)) return false;
    setActive(entry, !isActive(entry));
    return true;
}

}  // namespace mainwindow
