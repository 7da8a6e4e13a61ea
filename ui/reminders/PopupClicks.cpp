// The clicks on a desktop popup's links and buttons (the popup places' ItemClick event). The
// handler keeps nothing of its own: it reads the reminder back from the popup's tag and its
// hidden items.

#include "ui/reminders/mPopup.h"

#include "ui/reminders/Form3.h"
#include "ui/reminders/ReminderHandler.h"

#include "ui/main/Form1.h"
#include "ui/main/MainWindowState.h"
#include "ui/main/ThemeIcons.h"
#include "ui/main/WindowOpeners.h"
#include "ui/main/mMainWindow.h"

#include "core/ErrTrap.h"
#include "core/PreferenceState.h"
#include "runtime/controls/DesktopPopups.h"

namespace mPopup {

namespace {

using controls::DesktopPopup;

const QString kMasked = QStringLiteral("***");

qint32 number(const QString& text) { return text.toInt(); }

bool isOneTime(qint16 mode) { return mode == 5 || mode == 6; }

/// Closes the popup the user clicked unless it closed meanwhile or its place has shown a popup
/// since (the timers keep running while a menu or a question waits, and a refill may show the
/// same reminder there again: the tag cannot tell the two apart).
void closeIfStillShowing(DesktopPopup& popup, int index, quint64 showing) {
    if (popup.state() != controls::PopupState::Closed && gPopupShowings[size_t(index)] == showing) popup.close();
}

void setLock(DesktopPopup& popup, controls::PopupItem& lock, bool masked) {
    lock.setId(masked ? id::kReveal : id::kMask);
    mainwindow::SetImageButton(lock, masked ? QStringLiteral("Lock") : QStringLiteral("Unlock"));
    ShowNote(popup.item(item::kMessage), popup.item(item::kRealMessage).caption(), masked);
}

void openReminderWindow(DesktopPopup& popup) {
    // The first reminder window of a cascade opens centred.
    if (!mMain::isLoad(QStringLiteral("Form3"))) {
        gReminderWindowTop = 0;
        gReminderWindowLeft = 0;
    }
    auto* window = new Form3(gForm1);
    gForm3 = window;
    window->pTitle = popup.item(item::kTitle).caption();
    window->pMessage = popup.item(item::kMessage).caption();
    window->pLockedMessage = popup.item(item::kRealMessage).caption();
    window->pLocked = popup.item(item::kLock).id() == id::kReveal;
    window->pTag = ReminderOfPopupTag(popup.tag()).value_or(scheduler::OccurrenceKey());
    window->pBasedID = number(popup.item(item::kBasedId).caption());
    window->pMode = qint16(number(popup.item(item::kMode).caption()));
    window->pIcon = qint16(number(popup.item(item::kIcon).caption()));
    window->pIsTask = window->pIcon > 1;
    window->pError = number(popup.item(item::kError).caption()) > 0;
    popup.close();
    window->show();
}

/// Search, Edit and Delete: the task the reminder comes from, selected in its list first.
void actOnTask(DesktopPopup& popup, int clickedId) {
    reminders::ReminderHandler* handler = reminders::ReminderHandler::installed();
    if (handler == nullptr) return;
    const qint16 mode = qint16(number(popup.item(item::kMode).caption()));
    if (!handler->TaskShowSearchAndSelect(mode, number(popup.item(item::kBasedId).caption()))) return;
    if (!gMainFormVisible) mMain::MainFormShow();
    if (clickedId == id::kEdit) handler->EditTask(isOneTime(mode));
    if (clickedId == id::kDelete) handler->DeleteTask(isOneTime(mode));
}

}  // namespace

void PopupControl1_ItemClick(int index, int position) {
    ErrTrap::topLevel("Form1.PopupControl1_ItemClick(Index,Item)", ErrTrap::args(index, position), [&] {
        if (gForm1 == nullptr) return;
        DesktopPopup& popup = gForm1->PopupControl1.place(index);
        controls::PopupItem& clicked = popup.item(position);
        const QString tag = popup.tag();
        const quint64 showing = gPopupShowings[size_t(index)];
        const std::optional<scheduler::OccurrenceKey> reminder = ReminderOfPopupTag(tag);
        reminders::ReminderHandler* handler = reminders::ReminderHandler::installed();
        switch (clicked.id()) {
        case id::kSearch:
        case id::kEdit:
        case id::kDelete: actOnTask(popup, clicked.id()); break;
        case id::kReveal: setLock(popup, clicked, false); break;
        case id::kMask: setLock(popup, clicked, true); break;
        case id::kWindow: openReminderWindow(popup); break;
        case id::kRemindLater:
            if (handler != nullptr && reminder)
                handler->PopupMenuLater(*reminder, false, nullptr, [index, showing](reminders::LaterMenuOutcome outcome) {
                    if (outcome == reminders::LaterMenuOutcome::Done && gForm1 != nullptr)
                        closeIfStillShowing(gForm1->PopupControl1.place(index), index, showing);
                });
            break;
        case id::kRun:
            if (handler != nullptr && reminder) handler->RunOnRequest(*reminder);
            closeIfStillShowing(popup, index, showing);
            break;
        case id::kOK:
            if (reminder) mainwindow::reminderHandling().TaskShowOK(*reminder);
            closeIfStillShowing(popup, index, showing);
            break;
        default: break;
        }
    });
}

}  // namespace mPopup
