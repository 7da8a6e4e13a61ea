#pragma once
// The choices of the remind-later menu: which values of the stored choice list
// (gLaterMenuItems, IDs joined by "|", 0 for a separator line) become menu items, with their
// captions and icons. Sixty-eight values are choices: the 65 delays (10001-10016,
// 10022-10070), 10017 at the next start, 10021 at each start and 10071 "Customize menu
// items..."; every other piece of the list (10018-10020, other numbers, blanks, leading
// zeros, letters, empty pieces) is skipped.

#include <QList>
#include <QString>

namespace reminders {

/// One item of the menu: its command ID and whether a separator line goes above it.
struct LaterMenuItem {
    int id = 0;
    bool beginGroup = false;
    bool operator==(const LaterMenuItem&) const = default;
};

/// The interface text that captions the choice `id`; nullptr for a value that is no choice.
/// The text is read when the menu is built, so the language in force shows.
const QString* LaterCaption(int id);
/// The icon ID of a choice: 10001 for the delays, 10102 for "Customize menu items...", 0 (none)
/// for the two start-up choices.
int LaterIconId(int id);
/// The menu items of a choice list, in its order. A "0" puts a separator line above the next
/// item; several in a row give one line, and one at the end gives none.
QList<LaterMenuItem> ParseLaterMenuItems(const QString& list);

}  // namespace reminders
