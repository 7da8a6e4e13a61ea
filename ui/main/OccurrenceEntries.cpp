/*
 * Packs each reminder row into a small fixed record and makes the cells, sort keys, list keys and
 * tooltips out of it whenever they are asked for. Rows enter through add(), which has pack() fold
 * the optional values into flag bits; an owed occurrence also puts its fact ID and preview into
 * two side vectors, and its record holds the index into them. Two caches depend on the records,
 * the key index and the matches of the last search, so whatever adds, removes or reorders entries
 * has to update or drop both. Sorting by executed time renumbers the entries and so belongs before
 * anyone keeps a number.
 */
#include "ui/main/OccurrenceEntries.h"

#include "ui/main/ListRow.h"
#include "ui/main/ListTexts.h"
#include "ui/main/OccurrenceRows.h"
#include "ui/main/SearchText.h"

#include "core/PreferenceState.h"
#include "runtime/os/LargePages.h"

#include "runtime/vb/VbError.h"
#include "texts/InterfaceTexts.h"

#include <algorithm>
#include <array>
#include <tuple>

namespace mainwindow {

namespace {

namespace item = occurrenceitem;

const QColor kLateColor = QColor::fromRgb(255, 0, 0);
const QColor kAheadColor = QColor::fromRgb(0, 128, 0);
const QColor kOffPlanColor = QColor::fromRgb(128, 128, 128);

/// The bits of a kept entry.
enum Bit : quint16 {
    // Serves both as the mask for reading the icon and as the upper limit pack() clamps to, so an
    // odd icon number cannot spill into the plan bits.
    kIconBits = 0x7,  // the icon, 0..4
    kPlanShift = 3,   // two bits: the startup plan
    kPlanBits = 0x3 << kPlanShift,
    kOwed = 1 << 5,
    kHasType = 1 << 6,
    kHasEvent = 1 << 7,
    kHasExecuted = 1 << 8,
    kHasPlanned = 1 << 9,
    kNeverShown = 1 << 10,
    kShown = 1 << 11,
    kGone = 1 << 12,
};

// Relies on the numbers of StartupPlan fitting in two bits: EachStart is 2, kept as 2 << 3 = 16
// and read back as 16 >> 3 = 2.
OccurrenceEntry::StartupPlan planOf(quint16 bits) {
    return OccurrenceEntry::StartupPlan((bits & kPlanBits) >> kPlanShift);
}

QString startupPlanText(OccurrenceEntry::StartupPlan plan) {
    return plan == OccurrenceEntry::StartupPlan::NextStart ? lggAtNextStartup : lggAtEachStartup;
}

/// Serial seconds of a date split in the low 32 bits and the 8 above, and joined again.
void split(qint64 seconds, qint8& high, quint32& low) {
    // The high part keeps the sign: -1 splits into high -1 and low 4294967295, and joined() gives
    // -4294967296 + 4294967295 = -1 again. It has 8 bits, so values outside the signed 40-bit
    // range would not survive.
    high = qint8(seconds >> 32);
    low = quint32(seconds);
}
// Multiplies instead of shifting because the high part may be negative.
qint64 joined(qint8 high, quint32 low) { return qint64(high) * (qint64(1) << 32) + qint64(low); }

/// Whether the texts held lately match the search text, by their numbers: the rows of a task
/// mostly share theirs, and a long text is matched once.
class RecentMatches {
public:
    // Keeps only a reference, so the search text has to outlive this object.
    explicit RecentMatches(const SearchText& search) : search_(search) {}
    bool matches(PreviewTexts::Ref ref, const PreviewTexts& texts) {
        // The low ten bits of the number choose the slot, so texts 5 and 1029 share slot 5 and the
        // later one pushes the earlier out. That costs only another match, never a wrong answer,
        // since the slot's number is compared first.
        Slot& slot = slots_[ref & (kSlots - 1)];
        if (slot.ref != ref) slot = {ref, search_.matchesUtf8(texts.textOf(ref))};
        return slot.matches;
    }

private:
    // Has to be a power of two, as the slot is found by masking with kSlots - 1.
    static constexpr size_t kSlots = 1024;
    struct Slot {
        PreviewTexts::Ref ref = PreviewTexts::kEmpty;  // never looked for here
        bool matches = false;
    };
    const SearchText& search_;
    std::array<Slot, kSlots> slots_{};
};

/// A value as the list orders it: its rank (ReportSortKey::Rank) and, within the rank, a number.
struct OrderKey {
    qint64 value = 0;
    int entry = 0;
    quint8 rank = 0;
};

}  // namespace

OccurrenceEntries::OccurrenceEntries(std::unique_ptr<OccurrencePreviews> previews, qsizetype textBound)
    : previews_(std::move(previews)), texts_(textBound) {}

// The source of the previews is kept, so the object can be filled again. The owed vectors go
// together with the records, whose indexes point into them.
void OccurrenceEntries::removeAll() {
    packed_.clear();
    packed_.shrink_to_fit();
    owedFacts_.clear();
    owedPreviews_.clear();
    texts_.clear();
    byKey_.clear();
    indexed_ = false;
    matched_.reset();
    // The texts are made anew: the language or the locale may have changed.
    dates_ = ListDateTexts();
}

void OccurrenceEntries::reserve(int count) { packed_.reserve(size_t(std::max(0, count))); }

// For a row, `id` is its row ID; for an owed occurrence it is the index into the owed vectors. An
// absent value leaves its field 0 and its bit unset, so the bit has to be asked before the field
// is trusted: 0 alone may be a real value.
OccurrenceEntries::Packed OccurrenceEntries::pack(const OccurrenceEntry& entry, qint32 id, PreviewTexts::Ref text) {
    static_assert(sizeof(Packed) == 32, "a million rows' entries take 32 MB");
    Packed p;
    p.id = id;
    p.text = text;
    // Icon 4 with EachStart gives 4 | 16 = 20; an icon of 9 is kept as 7 and one of -1 as 0.
    p.bits = quint16(std::clamp<int>(entry.icon, 0, kIconBits)) | quint16(quint16(entry.startupPlan) << kPlanShift);
    if (entry.key.isOwed()) p.bits |= kOwed;
    if (entry.type) {
        p.type = *entry.type;
        p.bits |= kHasType;
    }
    if (entry.eventTime) {
        split(entry.eventTime->serialSeconds(), p.eventHigh, p.eventLow);
        p.bits |= kHasEvent;
    }
    if (entry.executedTime) {
        p.executed = entry.executedTime->serialSeconds();
        p.bits |= kHasExecuted;
    }
    if (entry.plannedTime) {
        split(entry.plannedTime->serialSeconds(), p.plannedHigh, p.plannedLow);
        p.bits |= kHasPlanned;
    }
    if (entry.neverShown) p.bits |= kNeverShown;
    // Never shown wins over shown, the same rule setShown() keeps later.
    if (entry.shown && !entry.neverShown) p.bits |= kShown;
    return p;
}

int OccurrenceEntries::add(const OccurrenceEntry& entry, const QString& preview) {
    if (entry.key.isOwed()) {
        // The index is taken before the vectors grow, and both grow before the record is added:
        // with the key index in use, adding the record calls keyAt(), which reads owedFacts_ at
        // this index.
        const auto index = qint32(owedFacts_.size());
        owedFacts_.push_back(entry.key.id);
        owedPreviews_.push_back(preview);
        return add(pack(entry, index, PreviewTexts::kEmpty));
    }
    // StoredPreview only views these bytes, so they need a variable that lives through the call.
    const QByteArray utf8 = preview.toUtf8();
    return add(entry, StoredPreview{utf8});
}

// For database rows only: the number packed here is the row ID, where an owed record needs its
// index into the owed vectors.
int OccurrenceEntries::add(const OccurrenceEntry& entry, const StoredPreview& preview) {
    const PreviewTexts::Ref text = preview.defaultSound ? PreviewTexts::kDefaultSound : texts_.add(preview.utf8);
    return add(pack(entry, entry.key.rowId().value_or(0), text));
}

int OccurrenceEntries::add(const Packed& packed) {
    // A long list writes its entries at once, as fresh pages: the room left is asked for in
    // large pages once the entries fill a large page. Not before: the room kept for a few rows
    // of scattered IDs would take a large page for them.
    constexpr size_t kEntriesOfALargePage = os::kLargePageBytes / sizeof(Packed);
    // Tested for equality, so the advice is given once as the list grows past this size, and only
    // for the room still unused.
    if (packed_.size() == kEntriesOfALargePage)
        os::AdviseLargePages(packed_.data() + packed_.size(), (packed_.capacity() - packed_.size()) * sizeof(Packed));
    packed_.push_back(packed);
    // The kept matches have one element per entry and would be too short for the new one.
    matched_.reset();
    const int number = count() - 1;
    // Without an index nothing is done here, as indexAll() will take this entry in with the rest.
    if (indexed_) byKey_.insert(keyAt(number), number);
    return number;
}

void OccurrenceEntries::sortByExecutedTime() {
    // Rows without a time first, as the index orders them; owed occurrences have no row ID and
    // come after the rows of their time.
    const auto order = [](const Packed& p) {
        // False sorts before true, so the order is: no time, then by time, then rows before owed
        // ones, then by ID. At time 100, rows 7 and 9 come before the owed entry of index 0. Owed
        // entries of one time follow the order they were added in.
        return std::tuple(bool(p.bits & kHasExecuted), p.executed, bool(p.bits & kOwed), p.id);
    };
    const auto before = [&order](const Packed& a, const Packed& b) { return order(a) < order(b); };
    // Entries that arrive in order cost one pass and no sort. The owed vectors need no reordering,
    // since each record carries its index along.
    if (!std::is_sorted(packed_.begin(), packed_.end(), before)) std::sort(packed_.begin(), packed_.end(), before);
    // Both caches go by entry number, and the numbers have just changed.
    byKey_.clear();
    indexed_ = false;
    matched_.reset();
}

// The bounds check for the whole class: a bad number raises the Visual Basic subscript error
// instead of reading outside the vector.
const OccurrenceEntries::Packed& OccurrenceEntries::packed(int entry) const {
    if (entry < 0 || entry >= count()) vb::Raise(vb::err::kSubscriptOutOfRange);
    return packed_[size_t(entry)];
}

// Works for an entry marked gone as well, because neither its record nor its owed fact is erased.
scheduler::OccurrenceKey OccurrenceEntries::keyAt(int entry) const {
    const Packed& p = packed(entry);
    if (p.bits & kOwed) return scheduler::OccurrenceKey::owed(owedFacts_[size_t(p.id)]);
    return scheduler::OccurrenceKey::row(p.id);
}

bool OccurrenceEntries::isGone(int entry) const { return packed(entry).bits & kGone; }

bool OccurrenceEntries::isNeverShown(int entry) const { return packed(entry).bits & kNeverShown; }

// Built on the first find and then kept up by add() and remove(), so filling a long list pays
// nothing for it. Gone entries are left out; of two entries with the same key, the later is the
// one found.
void OccurrenceEntries::indexAll() const {
    if (indexed_) return;
    byKey_.clear();
    byKey_.reserve(count());
    for (int entry = 0; entry < count(); ++entry)
        if (!(packed_[size_t(entry)].bits & kGone)) byKey_.insert(keyAt(entry), entry);
    indexed_ = true;
}

std::optional<int> OccurrenceEntries::find(const scheduler::OccurrenceKey& key) const {
    indexAll();
    const auto found = byKey_.constFind(key);
    if (found == byKey_.constEnd()) return std::nullopt;
    return *found;
}

void OccurrenceEntries::remove(int entry) {
    // Called for its bounds check alone; the next line needs the record writable.
    packed(entry);
    Packed& p = packed_[size_t(entry)];
    if (p.bits & kGone) return;
    if (indexed_) byKey_.remove(keyAt(entry));
    p.bits = quint16((p.bits | kGone) & ~kShown);
    // The numbers hold, so the kept matches are corrected in place rather than searched again.
    if (matched_) matched_->entries[size_t(entry)] = false;
}

QList<scheduler::OccurrenceKey> OccurrenceEntries::keys() const {
    QList<scheduler::OccurrenceKey> held;
    held.reserve(count());
    for (int entry = 0; entry < count(); ++entry)
        if (!isGone(entry)) held.append(keyAt(entry));
    return held;
}

QList<qint32> OccurrenceEntries::rowIds() const {
    QList<qint32> ids;
    ids.reserve(count());
    for (const Packed& p : packed_)
        if (!(p.bits & (kGone | kOwed))) ids.append(p.id);
    return ids;
}

// Showing an entry that is gone or never shown clears its bit rather than being refused with an
// error.
void OccurrenceEntries::setShown(int entry, bool shown) {
    packed(entry);
    Packed& p = packed_[size_t(entry)];
    if (shown && !(p.bits & (kNeverShown | kGone))) p.bits |= kShown;
    else p.bits &= quint16(~kShown);
}

// An empty string means the preview is known to be empty; nothing means the caller has to read it
// from the database. Owed entries are answered before the texts are asked whether they were given
// up, as theirs are kept apart.
std::optional<QString> OccurrenceEntries::heldPreviewOf(const Packed& p) const {
    if (p.bits & kNeverShown) return QString();
    if (p.bits & kOwed) return owedPreviews_[size_t(p.id)];
    // Once given up, no text is held.
    if (texts_.givenUp()) return std::nullopt;
    switch (p.text) {
    case PreviewTexts::kEmpty: return QString();
    // Looked up at each call, so the name follows the interface language.
    case PreviewTexts::kDefaultSound: return gDefaultSound;
    default: return QString::fromUtf8(texts_.textOf(p.text));
    }
}

QString OccurrenceEntries::previewOf(int entry) const {
    const Packed& p = packed(entry);
    if (std::optional<QString> held = heldPreviewOf(p)) return *std::move(held);
    return previews_ ? previews_->previewOf(p.id) : QString();
}

// The reference stays good only until the entries change or another text is matched, as either
// replaces the kept result.
const std::vector<bool>& OccurrenceEntries::matching(const QString& text) const {
    if (matched_ && matched_->text == text) return matched_->entries;
    std::vector<bool> matches(size_t(count()), false);
    const SearchText search(text);
    // Texts given up are matched as the database reads them, all in one go.
    const std::vector<qint32> rows =
        texts_.givenUp() && previews_ ? previews_->rowsMatching(text) : std::vector<qint32>();
    const bool defaultSoundMatches = search.matches(gDefaultSound);
    RecentMatches recent(search);
    const auto matchesAt = [&](int entry) {
        const Packed& p = packed_[size_t(entry)];
        // These match nothing, whatever the search text is.
        if (p.bits & (kGone | kNeverShown)) return false;
        if (p.bits & kOwed) return search.matches(owedPreviews_[size_t(p.id)]);
        // Needs the IDs ascending, as rowsMatching() promises. Without a source of previews the
        // list of IDs is empty and no row matches.
        if (texts_.givenUp()) return std::binary_search(rows.begin(), rows.end(), p.id);
        switch (p.text) {
        case PreviewTexts::kEmpty: return false;
        case PreviewTexts::kDefaultSound: return defaultSoundMatches;
        default: return recent.matches(p.text, texts_);
        }
    };
    for (int entry = 0; entry < count(); ++entry) matches[size_t(entry)] = matchesAt(entry);
    matched_ = Matches{text, std::move(matches)};
    return matched_->entries;
}

bool OccurrenceEntries::isShown(int entry) const { return packed(entry).bits & kShown; }

// Doubling leaves the lowest bit free to tell the two kinds apart: row 21 becomes 42 and owed fact
// 21 becomes 43, so equal numbers never collide. find(qint64) undoes it: 43 is odd, and 43 / 2 =
// 21.
qint64 OccurrenceEntries::listKey(const scheduler::OccurrenceKey& key) { return key.id * 2 + (key.isOwed() ? 1 : 0); }

qint64 OccurrenceEntries::keyOf(int entry) const { return listKey(keyAt(entry)); }

std::optional<int> OccurrenceEntries::find(qint64 key) const {
    return find(key % 2 != 0 ? scheduler::OccurrenceKey::owed(key / 2) : scheduler::OccurrenceKey::row(qint32(key / 2)));
}

QString OccurrenceEntries::dateText(qint64 seconds) const {
    return DrawnDateText(dates_, vb::VbDate::fromSerialSeconds(seconds));
}

// An entry number out of range gives an empty cell here, where sortKeyOf() raises an error.
controls::ReportCell OccurrenceEntries::cellOf(int entry, int itemIndex) const {
    controls::ReportCell cell;
    if (entry < 0 || entry >= count()) return cell;
    const Packed& p = packed_[size_t(entry)];
    const bool event = p.bits & kHasEvent, executed = p.bits & kHasExecuted, planned = p.bits & kHasPlanned;
    const qint64 eventSeconds = joined(p.eventHigh, p.eventLow), plannedSeconds = joined(p.plannedHigh, p.plannedLow);
    // Both times have to be there: a reminder without a plan, or not yet carried out, is never off
    // plan.
    const bool offPlan = planned && executed && plannedSeconds != p.executed;
    switch (itemIndex) {
    case item::kIcon: cell.icon = p.bits & kIconBits; break;
    case item::kKind:
        cell.style.bold = true;
        if (p.bits & kHasType) cell.caption = KindNameOf(vb::Variant(p.type));
        break;
    case item::kEventTime:
        cell.style.bold = true;
        if (event) cell.caption = dateText(eventSeconds);
        // An event at 100 carried out at 160 is drawn in the late colour, one carried out at 40 in
        // the ahead colour; equal times keep the list's own colour.
        if (event && executed && eventSeconds != p.executed)
            cell.style.textColor = eventSeconds < p.executed ? kLateColor : kAheadColor;
        break;
    case item::kExecutedTime:
        if (executed) cell.caption = dateText(p.executed);
        break;
    case item::kPlannedTime:
        // The start-up text goes before a planned time. The strike-out below looks at the times
        // alone, so it falls on this text too when the entry has both.
        if (planOf(p.bits) != OccurrenceEntry::StartupPlan::None) cell.caption = startupPlanText(planOf(p.bits));
        else if (planned) cell.caption = dateText(plannedSeconds);
        // A reminder that came at another time than planned: its plan is struck through.
        if (offPlan) {
            cell.style.textColor = kOffPlanColor;
            cell.style.strikeOut = true;
        }
        break;
    default: break;
    }
    return cell;
}

// A missing value gives the default key rather than a zero, so it is not taken for a real number
// or date. Seconds of 40 bits fit a double exactly.
controls::ReportSortKey OccurrenceEntries::sortKeyOf(int entry, int itemIndex) const {
    using Key = controls::ReportSortKey;
    const Packed& p = packed(entry);
    const auto date = [](bool has, qint64 seconds) { return has ? Key{Key::Date, double(seconds), {}} : Key{}; };
    switch (itemIndex) {
    case item::kIcon: return {Key::Number, double(p.bits & kIconBits), {}};
    case item::kKind: return (p.bits & kHasType) ? Key{Key::Number, double(p.type), {}} : Key{};
    case item::kEventTime: return date(p.bits & kHasEvent, joined(p.eventHigh, p.eventLow));
    case item::kExecutedTime: return date(p.bits & kHasExecuted, p.executed);
    case item::kPlannedTime:
        if (planOf(p.bits) != OccurrenceEntry::StartupPlan::None) return {Key::Text, 0, startupPlanText(planOf(p.bits))};
        return date(p.bits & kHasPlanned, joined(p.plannedHigh, p.plannedLow));
    default: return {};
    }
}

// Has to give the same order as comparing the keys of sortKeyOf(), so a new kind of value there
// needs its number here too.
void OccurrenceEntries::sortByItem(std::vector<int>& entries, int itemIndex, bool ascending) const {
    // Every value here is a number, a date or one of the two start-up texts: each key is made
    // once as a rank and a number, the texts by their order among themselves.
    const int textOrder = controls::compareSortKeys({controls::ReportSortKey::Text, 0, lggAtNextStartup},
                                                    {controls::ReportSortKey::Text, 0, lggAtEachStartup});
    std::vector<OrderKey> keyed;
    keyed.reserve(entries.size());
    for (const int entry : entries) {
        const controls::ReportSortKey key = sortKeyOf(entry, itemIndex);
        OrderKey order{qint64(key.number), entry, quint8(key.rank)};
        if (key.rank == controls::ReportSortKey::Text) {
            const bool next = key.text == lggAtNextStartup;
            // The text that sorts first gets 0 and the other 1. If lggAtNextStartup comes second,
            // textOrder is above 0, so it gets 1 and lggAtEachStartup 0; if the two compare equal,
            // both get 0.
            order.value = textOrder == 0 ? 0 : ((textOrder < 0) == next ? 0 : 1);
        }
        keyed.push_back(order);
    }
    // Descending swaps the comparison instead of reversing the result, so with the stable sort
    // equal entries keep their earlier order in both directions.
    const auto before = [ascending](const OrderKey& a, const OrderKey& b) {
        if (a.rank != b.rank) return ascending ? a.rank < b.rank : a.rank > b.rank;
        return ascending ? a.value < b.value : a.value > b.value;
    };
    if (std::is_sorted(keyed.begin(), keyed.end(), before)) return;
    std::stable_sort(keyed.begin(), keyed.end(), before);
    for (size_t i = 0; i < keyed.size(); ++i) entries[i] = keyed[i].entry;
}

// Asks the source for its tooltip text, which may be left empty to save time, where previewOf()
// asks for the full preview.
QString OccurrenceEntries::toolTipOf(int entry) const {
    if (entry < 0 || entry >= count()) return {};
    try {
        const Packed& p = packed_[size_t(entry)];
        if (std::optional<QString> held = heldPreviewOf(p)) return *std::move(held);
        return previews_ ? previews_->toolTipOf(p.id) : QString();
    } catch (const vb::VbError&) {
        return {};  // a row that cannot be read now shows no tooltip
    }
}

}  // namespace mainwindow
