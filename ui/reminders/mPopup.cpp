/*
 * Shows reminders and test notices as desktop popups and keeps them arranged on the screen.
 * ShowPopup takes a free number, pushes it on the stack, lets layOut find its position, then fills
 * in the items and shows it. When a popup closes, PopupControl1_StateChanged frees the number,
 * closes the gap and calls UpdatePopups. gPopupBusy tells which numbers are taken, the stack holds
 * the corners and order of the popups, and the tag ties a popup to its reminder. Attach has to
 * connect the window's signals first, which ShowPopup sees to.
 */
#include "ui/reminders/mPopup.h"

#include "ui/reminders/PopupGeometry.h"
#include "ui/reminders/PopupStack.h"
#include "ui/reminders/PrivateText.h"
#include "ui/reminders/WindowsInUse.h"

#include "ui/main/Form1.h"
#include "ui/main/NoticeWindow.h"
#include "ui/main/ThemeIcons.h"
#include "ui/main/WindowOpeners.h"

#include "core/ErrTrap.h"
#include "core/PreferenceState.h"
#include "runtime/controls/DesktopPopups.h"
#include "texts/InterfaceTexts.h"

#include <QPointer>
#include <algorithm>
#include <limits>

namespace mPopup {

// One entry for each popup number: 0 is free, kBusy is taken. ShowPopup does not write it; the
// state change of the popup does.
std::array<qint16, 5> gPopupBusy{};
// Counts the showings of each number, raised just before show(), so that a later popup can be told
// from an earlier one that used the same number.
std::array<quint64, 5> gPopupShowings{};
qint16 gTestPopupPosition = reminders::LowerRight;
qint16 gTestPopupAnimation = 0;

void PopupControl1_ItemClick(int index, int position);  // PopupClicks.cpp

namespace {

using controls::DesktopPopup;
using controls::PopupItem;
using controls::edgesRect;

constexpr qint16 kBusy = -1;
constexpr int kTestPopups = 3;
constexpr int kMessageHeight = 52;
constexpr int kAnimationMilliseconds = 256;
const QString kMasked = QStringLiteral("***");

QPointer<Form1> attachedWindow;
reminders::PopupStack stack;

/// Moves the popups stacked to their places in their corners' columns, and gives those places:
/// within the work area and, but for the test popups (what the user asked to see from the
/// options window, over it), clear of the windows the user works in (the editor, the options
/// window, a question), whose buttons they would hide. So the popups close ranks when one goes
/// and give way to a window the user opens or moves. One that has no place now stands aside,
/// out of sight, and comes back when it has one.
QList<reminders::PopupStack::Entry> layOut(controls::DesktopPopups& places) {
    const reminders::PopupScreen screen = reminders::CurrentPopupScreen();
    const QRegion inUse = reminders::FramesOf(reminders::WindowsInUse(attachedWindow));
    const QList<reminders::PopupStack::Entry> placed = stack.entries([&](const reminders::PopupStack::Entry& e, int place) {
        return reminders::PopupPlaceFree(screen, e.corner, place, e.givesWay ? inUse : QRegion());
    });
    for (const reminders::PopupStack::Entry& e : placed) {
        DesktopPopup& popup = places.place(e.popup);
        if (e.place == reminders::PopupStack::kNoPlace) {
            popup.setAside(true);
            continue;
        }
        // Moved before it is brought back, so that it does not reappear at its old position first.
        popup.moveTo(reminders::PopupAnchor(screen, e.corner, e.place));
        popup.setAside(false);
    }
    return placed;
}

// Codes other than 1 to 3, 0 among them, mean no animation.
controls::PopupAnimation animationOf(qint16 code) {
    switch (code) {
    case 1: return controls::PopupAnimation::Fade;
    case 2: return controls::PopupAnimation::Slide;
    case 3: return controls::PopupAnimation::Unfold;
    default: return controls::PopupAnimation::None;
    }
}

// An item with an empty rectangle takes no room; it only carries its caption as a value stored
// with the popup.
PopupItem& hidden(DesktopPopup& popup, const QString& caption) { return popup.addItem(0, 0, 0, 0, caption); }

/// A link in the row of links (top 105, 13 high) from `left` to `right`.
PopupItem& link(DesktopPopup& popup, int left, int right, const QString& caption, int id, Qt::Alignment alignment) {
    PopupItem& item = popup.addItem(left, 105, right, 118, caption);
    item.setId(id);
    item.setHyperlink(true);
    item.setAlignment(alignment);
    return item;
}

PopupItem& button(DesktopPopup& popup, int left, int top, int right, int bottom, int id, const QString& icon) {
    PopupItem& item = popup.addItem(left, top, right, bottom, QString());
    item.setId(id);
    item.setButton(true);
    mainwindow::SetImageButton(item, icon);
    return item;
}

/// The kind icon's image, in its failure form after a failed action.
QString iconKeyOf(qint16 icon, bool error) {
    static const char* const keys[] = {"KEY", "Note", "Run", "Explorer", "Mail"};
    if (icon < 0 || icon > 4) return {};
    const QString key = QString::fromLatin1(keys[icon]);
    // Only icons 2 to 4 have a failure form: with an error, 3 gives "Explorer_error", while 1
    // stays "Note". Codes outside 0 to 4 have already returned an empty key.
    return error && icon >= 2 ? key + QStringLiteral("_error") : key;
}

/// The left edge of the OK link: the same right edge for the usual lengths of its caption.
int okLinkLeft() {
    // The length is counted in characters. Up to the right edge at 365, a caption of two gets a
    // width of 25, one of six gets 40, and any other length gets 70.
    if (lggOK.size() == 2) return 340;
    if (lggOK.size() == 6) return 325;
    return 295;
}

QString actionCaption(qint16 icon) {
    if (icon == 2) return lggRun;
    if (icon == 3) return lggOpen;
    if (icon == 4) return lggSend;
    return {};
}

void addTestItems(DesktopPopup& popup) {
    popup.addItem(40, 20, 360, 33, QStringLiteral("TEST")).setBold(true);
    link(popup, 340, 365, lggOK, id::kOK, Qt::AlignRight).setBold(true);
}

// The click handler is given a position, so the order of the items matters: one inserted in the
// middle shifts those after it. Counted from 0, the hidden message is at 2 and the "more" link at
// 8 in both layouts, but the kind icon is at 12 for a task and at 11 otherwise, because a task has
// one link more.
void addReminderItems(DesktopPopup& popup, const PopupRequest& r) {
    PopupItem& title = popup.addItem(40, 20, 360, 33, r.title);
    title.setBold(true);
    if (r.titleColor.isValid()) title.setTextColor(r.titleColor);
    ShowNote(popup.addItem(40, 43, 360, 43 + kMessageHeight, QString()), r.message, gEnablePrivateProtection);
    // The full text is stored beside the visible note, which may hold only the mask, so the popup
    // still has it when the note is to be revealed.
    hidden(popup, r.message);
    hidden(popup, QString::number(r.mode));
    hidden(popup, QString::number(r.basedId));
    // The button follows the note's starting state: a masked note gets the lock and the reveal id,
    // a readable one the open lock and the mask id.
    button(popup, 348, 20, 361, 36, gEnablePrivateProtection ? id::kReveal : id::kMask,
           gEnablePrivateProtection ? QStringLiteral("Lock") : QStringLiteral("Unlock"));
    hidden(popup, QString::number(r.icon));
    hidden(popup, r.error ? QStringLiteral("1") : QStringLiteral("0"));
    link(popup, 40, 105, lggMore, id::kWindow, Qt::AlignLeft);
    if (r.isTask) {
        link(popup, 120, 240, lggRemindLater, id::kRemindLater, Qt::AlignHCenter);
        // A task's closing link reads "Cancel" but has the same id as the OK link below, so the id
        // does not tell them apart; the task's own action is the bold kRun link.
        link(popup, 300, 365, lggCancel, id::kOK, Qt::AlignRight);
        link(popup, 240, 310, actionCaption(r.icon), id::kRun, Qt::AlignHCenter).setBold(true);
    } else {
        link(popup, 170, 310, lggRemindLater, id::kRemindLater, Qt::AlignRight);
        link(popup, okLinkLeft(), 365, lggOK, id::kOK, Qt::AlignRight).setBold(true);
    }
    popup.addItem(12, 20, 28, 36, QString()).setIconKey(iconKeyOf(r.icon, r.error));
    if (r.mode < 5) {
        button(popup, 12, 54, 28, 70, id::kSearch, QStringLiteral("Search"));
        button(popup, 12, 77, 28, 93, id::kEdit, QStringLiteral("Edit"));
        button(popup, 12, 100, 28, 116, id::kDelete, QStringLiteral("Delete2"));
    }
}

}  // namespace

void ShowNote(PopupItem& message, const QString& note, bool masked) {
    message.setWordWrap(true);
    message.setCaption(masked ? kMasked : note);
    // The item is as tall as its text, up to four lines.
    message.setRect(edgesRect(40, 43, 360, 43 + kMessageHeight));
    // Measured after the full rectangle is set, because wrapped text needs the item's width. A
    // text 26 high then ends at 69; one 80 high is cut to 52, ends at 95 and gets the whole note
    // as its tooltip.
    const int height = message.calcHeight();
    const bool cut = height > kMessageHeight;
    message.setRect(edgesRect(40, 43, 360, 43 + std::min(height, kMessageHeight)));
    // The height is that of the caption shown, so a masked note, three asterisks, does not count
    // as cut and its text stays out of the tooltip.
    message.setToolTip(cut ? note : QString());
}

void Attach(Form1& window) {
    // A second pass for the same window would connect the signals twice and add another watch.
    if (attachedWindow == &window) return;
    attachedWindow = &window;
    controls::DesktopPopups& places = window.PopupControl1;
    stack.clear();
    // Popups already open on the window are taken over: marked busy and stacked at the corner set
    // in the preferences now.
    for (int i = 0; i < places.count() && i < int(gPopupBusy.size()); ++i) {
        const bool closed = places.place(i).state() == controls::PopupState::Closed;
        gPopupBusy[size_t(i)] = closed ? 0 : kBusy;
        if (!closed) stack.push(i, gPopupPosition);
    }
    QObject::connect(&places, &controls::DesktopPopups::stateChanged, &places,
                     [](int index) { PopupControl1_StateChanged(index); });
    QObject::connect(&places, &controls::DesktopPopups::itemClick, &places,
                     [](int index, int position) { PopupControl1_ItemClick(index, position); });
    // As a child of the popup control, the watch is deleted with it, so its callback does not
    // outlive the popups it lays out.
    new reminders::WindowsInUseWatch(
        window, [popups = &places] { ErrTrap::topLevel("mPopup.GiveWay", {}, [popups] { layOut(*popups); }); }, &places);
}

int GetFreePopupNum() {
    return ErrTrap::passOn("mPopup.GetFreePopupNum", {}, [] {
        // The lowest free number wins; -1 means that all are taken, which ShowPopup turns into
        // false.
        for (int i = 0; i < int(gPopupBusy.size()); ++i)
            if (gPopupBusy[size_t(i)] == 0) return i;
        return -1;
    });
}

// Gives false, with no new popup on the screen, when there is no main window, no free number or no
// free place in the corner's column. A request without a tag is a test popup and takes its corner
// and animation from the test settings.
bool ShowPopup(const PopupRequest& r) {
    return ErrTrap::passOn("mPopup.ShowPopup(pTitle,pMessage,pTag,pForeColor,pMode,pIsTask,pBasedID,pIcon,pError)",
                           ErrTrap::args(reminders::privateText(r.title), reminders::privateText(r.message),
                                         PopupTagOf(r.tag),
                                         r.titleColor.isValid() ? int(r.titleColor.rgb() & 0xFFFFFF) : 0, r.mode,
                                         r.isTask, r.basedId, r.icon, r.error),
                           [&] {
        if (gForm1 == nullptr) return false;
        Attach(*gForm1);
        const int index = GetFreePopupNum();
        if (index < 0) return false;
        const bool test = !r.tag;
        const qint16 corner = test ? gTestPopupPosition : gPopupPosition;
        const qint16 animation = test ? gTestPopupAnimation : gPopupAnimation;
        // Where the column of its corner has no free place, the popup waits as it does when
        // every popup is shown, and those shown before it keep their turn.
        stack.push(index, corner, !test);
        // The entry just pushed is read back as the last one of the layout. Without a place it is
        // taken out again, so a popup that was not shown holds no turn in the column.
        if (layOut(gForm1->PopupControl1).constLast().place == reminders::PopupStack::kNoPlace) {
            stack.remove(index);
            return false;
        }
        DesktopPopup& popup = gForm1->PopupControl1.place(index);
        popup.setAnimation(animationOf(animation));
        popup.setAnimationDuration(kAnimationMilliseconds);
        popup.setTag(PopupTagOf(r.tag));
        popup.setCloseText(lggClose);
        // Numbers are reused, so the items of the previous popup have to go before new ones are
        // added.
        popup.removeAllItems();
        if (test) addTestItems(popup);
        else addReminderItems(popup, r);
        popup.setPopupSize(QSize(reminders::kPopupWidth, reminders::kPopupHeight));
        ++gPopupShowings[size_t(index)];
        popup.show();
        // Popups stand above every window: a notice they would cover steps aside.
        mainwindow::NoticeWindow::keepClear();
        return true;
    });
}

void PopupControl1_StateChanged(int index) {
    ErrTrap::topLevel("Form1.PopupControl1_StateChanged(Index)", ErrTrap::args(index), [&] {
        if (gForm1 == nullptr || index < 0 || index >= int(gPopupBusy.size())) return;
        if (gForm1->PopupControl1.place(index).state() == controls::PopupState::Closed) {
            gPopupBusy[size_t(index)] = 0;
            // The number is marked free and the column closed up before UpdatePopups is called, so
            // a popup shown from there can use the room.
            if (stack.remove(index)) layOut(gForm1->PopupControl1);
            mainwindow::reminderHandling().UpdatePopups();
        } else {
            gPopupBusy[size_t(index)] = kBusy;
        }
    });
}

namespace {

// No reminder can have this tag, since ReminderOfPopupTag accepts only numbers above 0.
const QString kTestTag = QStringLiteral("0");
const QString kOwedTag = QStringLiteral("owed ");

void closePopupsTagged(const QString& text) {
    if (gForm1 == nullptr) return;
    for (int i = 0; i < gForm1->PopupControl1.count(); ++i) {
        DesktopPopup& popup = gForm1->PopupControl1.place(i);
        if (popup.state() != controls::PopupState::Closed && popup.tag() == text) popup.close();
    }
}

}  // namespace

// Builds the text by which a popup is found again: row 17 gives "17", owed occurrence 17 gives
// "owed 17". The prefix keeps the two apart when their numbers are equal.
QString PopupTagOf(const std::optional<scheduler::OccurrenceKey>& reminder) {
    if (!reminder) return kTestTag;
    return (reminder->isOwed() ? kOwedTag : QString()) + QString::number(reminder->id);
}

// Reverses PopupTagOf: "owed 17" loses its prefix and the rest is read as 17. The test tag, an
// empty tag and text that is not a number give nothing.
std::optional<scheduler::OccurrenceKey> ReminderOfPopupTag(const QString& tag) {
    const bool owed = tag.startsWith(kOwedTag);
    bool number = false;
    const qint64 id = QStringView(tag).mid(owed ? kOwedTag.size() : 0).toLongLong(&number);
    if (!number || id <= 0) return std::nullopt;
    if (owed) return scheduler::OccurrenceKey::owed(id);
    // Row IDs have 32 bits, so a larger number is refused here rather than cut by the cast below;
    // owed IDs keep their 64 bits.
    if (id > std::numeric_limits<qint32>::max()) return std::nullopt;
    return scheduler::OccurrenceKey::row(qint32(id));
}

void ClosePopupsOf(const scheduler::OccurrenceKey& reminder) { closePopupsTagged(PopupTagOf(reminder)); }

void CloseAllPopups() {
    if (gForm1 == nullptr) return;
    for (int i = 0; i < gForm1->PopupControl1.count(); ++i) gForm1->PopupControl1.place(i).close();
}

void CloseTestPopups() { closePopupsTagged(kTestTag); }

// The settings go into the globals because ShowPopup reads them from there for a request without a
// tag, such as the default one used here. Results are ignored, so fewer than three popups appear
// when numbers or places run out.
void ShowTestPopups(qint16 position, qint16 animation) {
    ErrTrap::passOn("mPopup.ShowTestPopups(position,animation)", ErrTrap::args(position, animation), [&] {
        CloseTestPopups();
        gTestPopupPosition = position;
        gTestPopupAnimation = animation;
        for (int i = 0; i < kTestPopups; ++i) ShowPopup(PopupRequest{});
    });
}

}  // namespace mPopup
