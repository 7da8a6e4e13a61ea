/*
 * Maps command IDs to a kind and an argument, and sorts commands by what they touch. Two hashes
 * are built on first use and only read afterwards: laterDelays() from the interface-text table,
 * and table(), which takes its LaterDelay entries from the keys of the first. CommandFor looks an
 * ID up, the predicates classify by kind or by ID, and RemindLaterTime applies the delay that
 * belongs to an ID.
 */
#include "ui/main/CommandTable.h"

#include <QHash>
#include <algorithm>
#include <string_view>

namespace mainwindow {

namespace {

using vb::Interval;

/// The unit of a remind-later text's unit variable (lggLaterMinute, lggLaterHours ...).
Interval unitOf(std::string_view unitName) {
    // A prefix test, so singular and plural share a unit: both lggLaterHour and lggLaterHours
    // match "lggLaterHour". A name shorter than the prefix gives a shorter substr and does not
    // match.
    const auto is = [unitName](std::string_view unit) { return unitName.substr(0, unit.size()) == unit; };
    if (is("lggLaterMinute")) return Interval::Minute;
    if (is("lggLaterHour")) return Interval::Hour;
    if (is("lggLaterDay")) return Interval::Day;
    if (is("lggLaterWeek")) return Interval::Week;
    if (is("lggLaterMonth")) return Interval::Month;
    // Whatever matches no prefix counts as years, so a new unit name needs its own test above.
    return Interval::Year;
}

/// Delays of the remind-later IDs 10001-10016 and 10022-10070: the amounts and units that
/// their captions are composed of, read from the one table of interface texts.
const QHash<int, LaterDelay>& laterDelays() {
    static const QHash<int, LaterDelay> delays = [] {
        QHash<int, LaterDelay> d;
// Each QB_LATER_TEXT entry of the included table becomes one insert. #unit turns the variable's
// name into the string that unitOf reads, so the unit follows from the name and not from the
// variable's text.
#define QB_LATER_TEXT(name, itemId, amount, unit) d.insert(itemId, {unitOf(#unit), amount});
#include "texts/InterfaceTextTable.inc"
        return d;
    }();
    return delays;
}

const QHash<int, Command>& table() {
    static const QHash<int, Command> commands = [] {
        QHash<int, Command> t;
        // insert overwrites: an ID set twice keeps the later entry without any message.
        const auto set = [&t](int id, CommandKind kind, int argument = 0) { t.insert(id, {kind, argument}); };
        set(cmd::kAddNew, CommandKind::AddNew);
        set(cmd::kEdit, CommandKind::EditByTab);
        set(cmd::kDelete, CommandKind::DeleteByTab);
        set(cmd::kOK, CommandKind::OkFromTab);
        set(cmd::kRemindLater, CommandKind::RemindLaterMenu);
        set(cmd::kOptions, CommandKind::Options);
        set(cmd::kHelp, CommandKind::Help);
        set(cmd::kFeedback, CommandKind::Feedback);
        set(cmd::kSearch, CommandKind::Search);
        set(cmd::kLaterOK, CommandKind::LaterOK);
        // Only the kind is stored here; amount and unit are looked up again by ID through
        // RemindLaterDelay.
        for (auto it = laterDelays().begin(); it != laterDelays().end(); ++it) set(it.key(), CommandKind::LaterDelay);
        set(cmd::kLaterNextStart, CommandKind::LaterNextStart);
        set(cmd::kLaterEachStart, CommandKind::LaterEachStart);
        set(cmd::kLaterCustomize, CommandKind::Options, 1);
        set(cmd::kHideRestore, CommandKind::HideRestore);
        set(cmd::kTrayOptions, CommandKind::Options);
        set(cmd::kHelpContents, CommandKind::Help);
        set(cmd::kWeb, CommandKind::Web);
        set(cmd::kSupport, CommandKind::Support);
        set(cmd::kTrayFeedback, CommandKind::Feedback);
        set(cmd::kAbout, CommandKind::About);
        set(cmd::kExit, CommandKind::Exit);
        set(cmd::kAddNewReminder, CommandKind::AddNew);
        set(cmd::kEnableSound, CommandKind::EnableSound);
        set(cmd::kPrivateProtection, CommandKind::PrivateProtection);
        // The two list menus use the same last digits. For once = true the base is 10200, so 10202
        // becomes EditTask with argument 1; for false, 10302 becomes EditTask with argument 0.
        // AddNew carries no argument for the list.
        for (const bool once : {true, false}) {
            const int base = once ? 10200 : 10300;
            set(base + 1, CommandKind::AddNew);
            set(base + 2, CommandKind::EditTask, once);
            set(base + 3, CommandKind::DeleteTask, once);
            set(base + 4, CommandKind::ToggleActive, once);
            set(base + 5, CommandKind::CopyTask, once);
        }
        set(cmd::kLogDelete, CommandKind::LogDelete);
        set(cmd::kLogClear, CommandKind::LogDeleteAll);
        set(cmd::kLogReactivate, CommandKind::LogReactivate);
        // 10404-10409: today, this week, this month, last 24 hours, last 7 days, last 30 days;
        // 10410: all.
        for (int mode = 1; mode <= 6; ++mode) set(cmd::kLogFilterFirst + mode - 1, CommandKind::HistoryFilter, mode);
        set(cmd::kLogFilterLast, CommandKind::HistoryFilter, 0);
        return t;
    }();
    return commands;
}

}  // namespace

// value() gives a default Command, of kind None, for an ID that is not in the table, so callers
// need no test of their own.
Command CommandFor(int id) { return table().value(id); }

bool TakesRowsOutOfTheShownList(CommandKind kind) {
    switch (kind) {
    case CommandKind::DeleteByTab:
    case CommandKind::OkFromTab:
    case CommandKind::RemindLaterMenu:
    case CommandKind::LaterOK:
    case CommandKind::LaterDelay:
    case CommandKind::LaterNextStart:
    case CommandKind::LaterEachStart:
    case CommandKind::DeleteTask:
    case CommandKind::LogDelete: return true;
    default: return false;
    }
}

bool ActsOnTheSelectedRow(CommandKind kind) {
    switch (kind) {
    case CommandKind::EditByTab:
    case CommandKind::DeleteByTab:
    case CommandKind::EditTask:
    case CommandKind::DeleteTask:
    case CommandKind::ToggleActive:
    case CommandKind::CopyTask:
    case CommandKind::LogDelete:
    case CommandKind::LogDeleteAll:
    case CommandKind::LogReactivate: return true;
    // New kinds land here silently, so one that acts on a row has to be added to the list above by
    // hand.
    default: return false;
    }
}

QList<int> CommandIds() {
    // QHash keeps its keys in no fixed order, hence the sort.
    QList<int> ids = table().keys();
    std::sort(ids.begin(), ids.end());
    return ids;
}

// Decides by ID, not by kind: kLaterCustomize has the kind Options, as kOptions does, but is not
// listed and so counts as needing the database.
bool NeedsNoDatabase(int id) {
    switch (id) {
    case cmd::kOptions:
    case cmd::kHelp:
    case cmd::kFeedback:
    case cmd::kHideRestore:
    case cmd::kTrayOptions:
    case cmd::kHelpContents:
    case cmd::kWeb:
    case cmd::kSupport:
    case cmd::kTrayFeedback:
    case cmd::kAbout:
    case cmd::kExit:
    case cmd::kEnableSound:
    case cmd::kPrivateProtection:
        return true;
    default:
        return false;
    }
}

std::optional<LaterDelay> RemindLaterDelay(int id) {
    const auto it = laterDelays().constFind(id);
    if (it == laterDelays().constEnd()) return std::nullopt;
    return *it;
}

vb::VbDate RemindLaterTime(int id, vb::VbDate now) {
    const std::optional<LaterDelay> delay = RemindLaterDelay(id);
    // An ID without a delay gives the time back unchanged; a caller that must tell the cases apart
    // asks RemindLaterDelay.
    if (!delay) return now;
    // With a delay of one month, 31 January becomes the last day of February.
    return vb::DateAdd(delay->unit, delay->amount, now);
}

}  // namespace mainwindow
