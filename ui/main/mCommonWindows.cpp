/*
 * Keeps the program's windows in step with the database: which commands and buttons are enabled,
 * what the lists hold, and what closes before the connection does. The state is read from globals
 * such as gNotConnected, gReadOnly and gForm1, and the rules for single windows go by object name.
 * The connection and restriction functions pass errors on through ErrTrap, while the two font
 * functions swallow theirs.
 */
#include "ui/main/mCommonWindows.h"

#include "ui/main/CommandTable.h"
#include "ui/main/Form1.h"
#include "ui/main/WindowOpeners.h"
#include "ui/main/mMainWindow.h"

#include "core/ErrTrap.h"
#include "mail/MailHandOver.h"
#include "runtime/controls/ReportList.h"
#include "storage/StorageState.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QWidget>

namespace mCommon {

namespace {

/// The buttons each window disables while the program is read-only.
struct ReadOnlyButtons {
    const char* window;
    std::initializer_list<const char*> buttons;
};
// Both names are matched as text at run time and a miss is skipped silently, so renaming a window
// or button means changing its entry here.
const ReadOnlyButtons kReadOnlyButtons[] = {
    {"Form2", {"bnSave"}},
    {"Form25", {"bnOK"}},
    {"Form3", {"bnOK", "bnRemindLater"}},
    {"Form4", {"bnClearDatabase"}},
};

/// The task editor's calendar and date pickers keep the fonts they were made with.
bool keepsOwnFont(const QString& window, const QString& control) {
    if (window != QLatin1String("Form2")) return false;
    return control == QLatin1String("MonthView1") || control == QLatin1String("DTPicker2") ||
           control == QLatin1String("DTPicker3") || control == QLatin1String("DTPicker4");
}

}  // namespace

void NotConnected(bool mode) {
    ErrTrap::passOn("mCommon.NotConnected(mode)", ErrTrap::args(mode), [&] {
        // Set before the test for a main window, so the flag holds even when there are no commands
        // to switch yet.
        gNotConnected = mode;
        if (gForm1 == nullptr || !gForm1->CommandBars1) return;
        // This takes no account of gReadOnly, so after NotConnected(false) RORestrictions() has to
        // run for the read-only limits to hold.
        for (const int id : gForm1->CommandBars1->actionIds())
            if (!mainwindow::NeedsNoDatabase(id)) gForm1->CommandBars1->setEnabled(id, !mode);
    });
}

void RORestrictions(QWidget* frm) {
    ErrTrap::passOn("mCommon.RORestrictions(frm)", ErrTrap::args(frm), [&] {
        // While not connected, the loop below would switch commands on again that
        // NotConnected(true) had switched off.
        if (gNotConnected || frm == nullptr) return;
        const QString name = frm->objectName();
        if (auto* main = qobject_cast<Form1*>(frm); main != nullptr && name == QLatin1String("Form1")) {
            // The loop relies on the command IDs being consecutive; an ID added between these two
            // would follow gReadOnly as well.
            for (int id = mainwindow::cmd::kAddNew; id <= mainwindow::cmd::kRemindLater; ++id)
                main->CommandBars1->setEnabled(id, !gReadOnly);
        }
        // The commands above go both ways, but the buttons below are only ever disabled: a window
        // restricted once is not released here when gReadOnly clears.
        if (!gReadOnly) return;
        for (const ReadOnlyButtons& entry : kReadOnlyButtons) {
            if (name != QLatin1String(entry.window)) continue;
            for (const char* button : entry.buttons)
                if (auto* control = frm->findChild<QWidget*>(QString::fromLatin1(button))) control->setEnabled(false);
        }
    });
}

void Disconnect(bool quietly) {
    ErrTrap::passOn("mCommon.Disconnect(quietly)", ErrTrap::args(quietly), [&] {
        // The editors first: one may ask about unsaved edits while its lists still show.
        if (quietly) mainwindow::taskEditorWindows().closeUnchangedEditors();
        else mainwindow::taskEditorWindows().closeEditorsForDatabaseChange();
        if (gForm1 != nullptr) {
            // Removing records does not yet change what a list shows; the populate() calls that
            // follow do, once all four are empty.
            for (controls::ReportList* l : {gForm1->repTasksShow, gForm1->repTasksOnce, gForm1->repTasksRegular,
                                            gForm1->repTasksLog})
                l->removeAll();
            for (controls::ReportList* l : {gForm1->repTasksShow, gForm1->repTasksOnce, gForm1->repTasksRegular,
                                            gForm1->repTasksLog})
                l->populate();
        }
        mainwindow::reminderHandling().CloseAllReminders();
        // Collected first and held by QPointer, because closing one window may delete it or
        // another in the list; a deleted one reads as null and is skipped.
        QList<QPointer<QWidget>> reminderWindows;
        for (QWidget* window : mMain::loadedWindows())
            if (window->objectName() == QLatin1String("Form3")) reminderWindows.append(window);
        for (const QPointer<QWidget>& window : reminderWindows)
            if (window) window->close();
        // A send of the database that goes away is never collected into another one.
        if (mail::MailHandOver* mail = mail::handOver(); mail != nullptr && !gDatabasePath.isEmpty())
            mail->discardReminders(gDatabasePath);
        // Last, since an editor that asks about unsaved edits may still need the connection.
        storage::closeConnection();
    });
}

void SetFormFont(QWidget* frm) {
    try {
        if (frm == nullptr || gForm1 == nullptr || gForm1->lblFontContainer == nullptr) return;
        const QString window = frm->objectName();
        // A font set on the window passes down to its child controls, so the pickers' fonts are
        // noted before the change and put back after it.
        QList<QPair<QWidget*, QFont>> kept;
        for (QWidget* control : frm->findChildren<QWidget*>())
            if (keepsOwnFont(window, control->objectName())) kept.append({control, control->font()});
        frm->setFont(gForm1->lblFontContainer->font());
        for (const auto& [control, font] : kept) control->setFont(font);
    } catch (...) {
        // The font is a matter of looks: a failure leaves the window as it was.
    }
}

void SetControlsFont(QWidget* frm) {
    try {
        if (frm == nullptr) return;
        // Set on each control at any depth, so one that was given a font of its own takes the
        // window's too; the pickers are not spared here.
        for (QWidget* control : frm->findChildren<QWidget*>()) control->setFont(frm->font());
    } catch (...) {
    }
}

QWidget* ChooserOwner(QWidget* fallback) {
    // Null when no window of this program is active, for instance while the user works in another
    // one; the fallback then becomes the owner.
    QWidget* active = QApplication::activeWindow();
    return active != nullptr ? active : fallback;
}

}  // namespace mCommon
