#pragma once
// The desktop popups of the due reminders: the main window's five popup places, which one is
// free, filling a popup with a reminder's title, text, links and icons and showing it at the
// chosen corner of the screen, and the options window's test popups.
//
// A place is busy from the moment its popup starts to show until it has closed
// (gPopupBusy, written only by PopupControl1_StateChanged). When a popup closes, the popups
// stacked after it in its corner close ranks and the pass over the due reminders runs, so a
// reminder that waited for a free place gets it. The popups give way to the windows the user
// works in (WindowsInUse.h): when one opens, moves or goes, those shown move along their column,
// or stand aside out of sight, still busy, until their column has room for them again.
//
// Items of a reminder's popup, by position (the click handling and the privacy toggle read
// them back): 0 title, 1 message as shown ("***" while masked), 2 the message unmasked (hidden),
// 3 the reminder's Type (hidden), 4 the task it comes from (hidden), 5 the lock button
// (ID 9 masked, 10 shown), 6 the icon code (hidden), 7 "1" after a failed action (hidden),
// 8 "Window" (ID 5), 9 "Remind Later..." (ID 2), 10 OK or Cancel (ID 1), 11 Run/Open/Send
// (ID 7, action reminders only), then the kind icon and, for the repeating kinds, the Search,
// Edit and Delete buttons (IDs 11, 12, 13).

#include "scheduler/TaskLists.h"

#include <QColor>
#include <QString>
#include <array>
#include <optional>

class Form1;

namespace controls {
class PopupItem;
}

namespace mPopup {

/// Busy (-1) or free (0), per place.
extern std::array<qint16, 5> gPopupBusy;
/// How many popups each place has shown: a handler that waited can tell its popup from a later one.
extern std::array<quint64, 5> gPopupShowings;
/// The corner and animation of the test popups (the options window sets them; not saved).
extern qint16 gTestPopupPosition;
extern qint16 gTestPopupAnimation;

/// Item positions and IDs of a reminder's popup.
namespace item {
inline constexpr int kTitle = 0, kMessage = 1, kRealMessage = 2, kMode = 3, kBasedId = 4, kLock = 5, kIcon = 6,
                     kError = 7;
}  // namespace item
namespace id {
inline constexpr int kOK = 1, kRemindLater = 2, kWindow = 5, kRun = 7, kReveal = 9, kMask = 10, kSearch = 11,
                     kEdit = 12, kDelete = 13;
}  // namespace id

/// What a popup shows.
struct PopupRequest {
    QString title;
    QString message;
    /// The reminder it shows (a due row or an owed one); nothing for a test popup.
    std::optional<scheduler::OccurrenceKey> tag;
    QColor titleColor;        ///< invalid: the popup's own text colour
    qint16 mode = 0;          ///< the reminder's Type
    bool isTask = false;      ///< an action reminder: Cancel and Run/Open/Send
    qint32 basedId = 0;       ///< the task the reminder comes from
    qint16 icon = 0;          ///< PopupIcon
    bool error = false;       ///< the reminder's last action failed
};

/// Fills the first free place with the popup and shows it at the next place of its corner's
/// column; false (and nothing touched) when all five places are busy, or that column has no
/// more room within the work area or clear of the windows the user works in.
bool ShowPopup(const PopupRequest& request);
/// Puts a reminder's note in its message item: "***" while `masked`, else the note, in at most
/// four lines; a note cut to fit ends in "…" and shows whole as the item's tooltip.
void ShowNote(controls::PopupItem& message, const QString& note, bool masked);
/// The lowest free place, -1 when all five are busy.
int GetFreePopupNum();
/// The state-change event of a place: frees it when its popup has closed and runs the pass.
void PopupControl1_StateChanged(int index);
/// Connects the events of the main window's popup places (once per main window).
void Attach(Form1& window);

/// The tag a popup carries for the reminder it shows: a due row's ID, "owed " and an owed
/// reminder's ID, "0" for a test popup.
QString PopupTagOf(const std::optional<scheduler::OccurrenceKey>& reminder);
/// The reminder a popup's tag names; nothing for a test popup (or a tag that names none).
std::optional<scheduler::OccurrenceKey> ReminderOfPopupTag(const QString& tag);

/// Closes every popup on the screen that shows the reminder (places 0 to 4 in order).
void ClosePopupsOf(const scheduler::OccurrenceKey& reminder);
/// Closes every popup on the screen, test popups included.
void CloseAllPopups();

/// The options window's popup test: closes the test popups still shown, then shows three at
/// `position` with `animation` (kept in gTestPopupPosition and gTestPopupAnimation).
void ShowTestPopups(qint16 position, qint16 animation);
/// Closes the test popups that are still shown (those tagged "0").
void CloseTestPopups();

}  // namespace mPopup
