#pragma once
// Texts that several lists build alike from a task's copied fields: the kind's name, the
// action's icon, the entry text (the preview that the search bar matches and the popups show)
// and the reminder-time text of the task lists.

#include "ui/main/ListDateTexts.h"

#include "scheduler/TaskRecord.h"

#include <QString>

namespace mainwindow {

/// The icon numbers of the lists: 0 Sound, 1 Note, 2 Run, 3 Explorer, 4 Mail.
inline constexpr int kNoteIcon = 1;
/// TaskActionType 1: a reminder message; 2 a file or program opened or run; 3 an e-mail.
inline constexpr qint16 kMessageAction = 1, kOpenOrRunAction = 2, kEmailAction = 3;
/// SoundType 1: the default sound; 2: a sound file of the task's own.
inline constexpr qint16 kDefaultSound = 1, kOwnSound = 2;

/// The entry text by the action: the message; the object's path; the e-mail's subject, CR LF
/// and message (the message alone without a subject); for a sound-only task the default sound
/// (SoundType 1) or its own sound file (2), else the empty text. A Null where the text is
/// taken from gives the empty text and names the field in `nullField`.
QString EntryTextOf(const scheduler::TaskRecord& task, const char** nullField);
/// Whether EntryTextOf gives the task the default sound's name: a sound-only task (its action
/// Null or none of the three above) on the default sound. The name is the one set when the text
/// is made: a text kept for later is told by this, not by the name.
bool EntryTextIsTheDefaultSound(const scheduler::TaskRecord& task);
/// EntryTextOf's rule as an SQL expression over a row's columns, the default sound bound to ?1:
/// a list's texts are matched as the database reads them. It gives the text of every row whose
/// AcionType and SoundType are Null or whole numbers of their range (as the program stores
/// them), and Null for any other row, whose text EntryTextOf makes from the values read.
QString EntryTextSql();
/// The same expression of whether AcionType is a reminder message (IsMessageAction), Null for
/// a row whose AcionType is neither Null nor a whole number of its range.
QString IsMessageActionSql();

/// The kind's name by Type ("Hourly" .. "Postponed"); empty for a Null or another value.
QString KindNameOf(const vb::Variant& type);

/// When a task reminds, by PlannedOptions: "At exact event time", "15 minutes before the
/// event", the specified time, or the start-up texts; empty for another option. A Null lead
/// counts as 0; a Null specified time raises error 94.
QString ReminderTextOf(const scheduler::TaskRecord& task, ListDateTexts& dates);

/// Whether the action is a reminder message (AcionType 1).
bool IsMessageAction(const vb::Variant& actionType);

}  // namespace mainwindow
