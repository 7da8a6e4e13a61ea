#pragma once
// What is read back from a keeper of owed facts (the state folder's store, the file of an
// earlier version) before anything is carried out or recorded from it. Another program, a
// damaged disk or a hand edit may have put anything there: a time no date can hold, a task
// that is no positive number, an action this program does not know. Such a fact is never
// shown, carried out or recorded; its keeper sets it aside and the user is told.

#include "storage/OwedFacts.h"

#include "runtime/vb/Variant.h"

#include <optional>

namespace storage {

/// The fields of a fact as a keeper holds them, before they are checked.
struct StoredFact {
    vb::Variant database;
    vb::Variant task;
    vb::Variant event;
    vb::Variant executed;
    vb::Variant planned;
    vb::Variant missed;
    vb::Variant action;
    vb::Variant laterTo;
    vb::Variant laterEachStartup;
    vb::Variant path;
    vb::Variant file;
    /// Empty where the keeper holds none (a file of an earlier version).
    vb::Variant comingBacks;
};

/// The longest text a fact holds (in characters): a database's key or path is at most a path
/// of the system (4,096 bytes) and a word; anything longer is no fact, and is never kept.
inline constexpr qsizetype kLongestText = 8192;

/// The fact `stored` holds, or nothing when any of its fields is not what a fact holds: the
/// database's key a text; the task a number from 1 on; the event and execution times dates in
/// the program's range (years 100 to 9999, never the zero date) in the stored form
/// "YYYY-MM-DD HH:MM:SS"; the planned time such a date or none; missed and "each start" 0 or 1;
/// the action "none", "ok" or "later", a Later one with its time such a date or none (at the
/// next start); the path and the file texts or none; the coming-backs of an answered one such
/// dates (comingBacksOf) or none; no text longer than kLongestText.
std::optional<OwedFact> checkedFact(const StoredFact& stored);

/// The stored text of an action.
QString actionText(OwedAction action);

/// The stored text of a fact's coming-backs: their dates in the stored form, oldest first, each
/// after a comma but the first; empty for none.
QString comingBacksText(const OwedComingBacks& comingBacks);

/// The coming-backs `text` holds: one date or more as comingBacksText writes them, each in the
/// program's range and not the zero date; nothing for any other text.
std::optional<OwedComingBacks> comingBacksOf(QStringView text);

/// The name a keeper that cannot be read is set aside under, beside it: its path, ".damaged-"
/// and the time (UTC), so that a later one never takes the place of an earlier.
QString setAsideName(const QString& path);

}  // namespace storage
