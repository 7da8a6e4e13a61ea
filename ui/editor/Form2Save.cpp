// The Save command: the checks, the question about short months, the stored row, the task's
// entry in the main window's lists, and the check over all active tasks. A password to keep in
// the secret store makes the save wait for the store's answer: the editor shows that it saves,
// returns to the event loop, and finishes the save when the answer comes.

#include "ui/editor/Form2.h"

#include "ui/editor/EditorHost.h"
#include "ui/editor/EditorValidation.h"
#include "ui/editor/ScheduleSummary.h"
#include "ui/editor/ScopedFlag.h"
#include "ui/editor/TaskRowMapping.h"
#include "ui/editor/TaskStore.h"

#include "app/DatabaseSession.h"
#include "core/ErrTrap.h"
#include "runtime/controls/CheckBoxArray.h"
#include "runtime/controls/DatePicker.h"
#include "runtime/controls/FieldOnShow.h"
#include "runtime/controls/ScrollingPages.h"
#include "runtime/controls/VbComboBox.h"
#include "runtime/os/MessageBoxes.h"
#include "runtime/os/QuestionTurns.h"
#include "runtime/registry/Registry.h"
#include "runtime/vb/Clock.h"
#include "scheduler/TaskLists.h"
#include "scheduler/mCheckTasksText.h"
#include "storage/DatabaseAvailability.h"
#include "storage/StorageState.h"
#include "texts/InterfaceTexts.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

/// The result of SaveNote.
constexpr int kStored = 0;
constexpr int kVanishedNewTask = 1;
constexpr int kVanishedClose = 2;
constexpr int kNotSaved = 3;
constexpr int kSaving = 4;

}  // namespace

void Form2::bnSave_Click() {
    ErrTrap::topLevel("Form2.bnSave_Click", {}, [&] {
        // One press saves once, also when a second press arrives while a question is open or
        // while the secret store has still to answer.
        if (saving_ || pendingSave_ || answeringSave_) return;
        const editor::ScopedFlag saving(saving_);
        // A file that cannot be written now: the user is told why, and the editor keeps its
        // text for a later try.
        if (storage::availability().state() == storage::Availability::NotWritable) {
            storage::availability().refuseCommand();
            return;
        }
        // The button is disabled while the program is read-only (read-only access, or a file
        // that opens only read-only); the command refuses all the same.
        if (gReadOnly && !gNotConnected) return;
        if (refusedForOtherDatabase()) return;
        const editor::ScheduleSettings schedule = scheduleSettings();
        if (const std::optional<editor::CheckFailure> failure =
                editor::FirstFailure(schedule, actionSettings(), vb::Now())) {
            showRefusal(*failure);
            return;
        }
        const QString days = editor::MonthEndDays(schedule);
        if (!days.isEmpty() &&
            os::MsgBox(editor::MonthEndQuestion(days), os::msgbox::vbOKCancel | os::msgbox::vbExclamation, {},
                       this) != os::msgbox::vbOK)
            return;
        finishSave(SaveNote(cmbType->listIndex()));
    });
}

void Form2::finishSave(int outcome) {
    switch (outcome) {
    case kStored:
        session::databaseSession().checkAfterSave();
        close();
        break;
    case kVanishedNewTask:
        pID = 0;
        rowPassword_.reset();
        cmbType->setListIndex(scheduler::ttOnce);
        break;
    case kNotSaved:
    case kSaving:
        break;
    default:
        close();
        break;
    }
}

void Form2::showRefusal(const editor::CheckFailure& failure) {
    // The field to mend shows, with the focus, before the message: closing the message leaves
    // the user there.
    controls::showAndFocusField(*fieldToMend(failure.field));
    os::MsgBox(failure.message, os::msgbox::vbExclamation, {}, this);
}

QWidget* Form2::fieldToMend(editor::CheckedField field) const {
    using editor::CheckedField;
    switch (field) {
    case CheckedField::End:
        return cmbType->listIndex() == scheduler::ttYearly ? static_cast<QWidget*>(cmbEndMonth) : DTPicker4;
    case CheckedField::ScheduleItems: return firstScheduleBox();
    case CheckedField::Note: return fdNote;
    case CheckedField::ObjectPath: return fdObjectPath;
    case CheckedField::Server: return txtServer;
    case CheckedField::Port: return txtPort;
    case CheckedField::Sender: return txtFrom;
    case CheckedField::Recipient: return txtTo;
    case CheckedField::Subject: return txtSubject;
    case CheckedField::EmailMessage: return txtMessage;
    case CheckedField::Action: return chEnableMessage;
    case CheckedField::Sound: return bnDefaultSound;
    }
    return cmbType;
}

QWidget* Form2::firstScheduleBox() const {
    switch (cmbType->listIndex()) {
    case scheduler::ttHourly: return chMinutes->box(chMinutes->first());
    case scheduler::ttDaily: {
        const controls::CheckBoxArray* hours = is24Hour_ ? chHours : chHours12;
        return hours->box(hours->first());
    }
    case scheduler::ttWeekly: return chWeekdays->box(chWeekdays->first());
    case scheduler::ttMonthly: return chDays->box(chDays->first());
    case scheduler::ttYearly: return chMonths->box(chMonths->first());
    default: return cmbType;
    }
}

std::optional<QString> Form2::passwordToStore() const {
    // The mail boxes hold the preferences' settings for every new task: only a task that
    // sends e-mail keeps the password, any other keeps none (and lets go of one it had).
    if (!editor::SendsEmail(actionSettings())) return QString();
    // The row keeps what it holds while the box is unchanged: the secret store is not asked
    // to write the same password again (a keyring that refuses once would fail the save), and
    // a secret the load could not read (or has not read yet) stays as it is.
    if (rowPassword_ && txtPassword->text() == *rowPassword_) return std::nullopt;
    if (passwordUnreadable_ && txtPassword->text() == loadedPassword_) return std::nullopt;
    return txtPassword->text();
}

editor::StoreRequest Form2::storeRequest(int mode) const {
    editor::SaveContext context;
    context.mode = mode;
    context.keepPostponementChain = pID != 0 && mode == scheduler::ttPostponed && !pReactivate && !pCopy;
    context.now = vb::Now();
    editor::StoreRequest request;
    request.taskId = pID;
    request.fields = editor::RowFieldsOf(scheduleSettings(), actionSettings(), context);
    request.password = passwordToStore();
    return request;
}

int Form2::SaveNote(int mode) {
    return ErrTrap::passOn("Form2.SaveNote(mode)", ErrTrap::args(mode), [&] {
        const editor::StoreRequest request = storeRequest(mode);
        // The questions above let other events run: the database may have changed meanwhile.
        if (refusedForOtherDatabase()) return kNotSaved;
        if (editor::WritesSecret(request)) {
            startSecretSave(request, mode);
            return kSaving;
        }
        return takeResult(editor::StoreTask(gWorkspace, gDatabase, request), request, mode);
    });
}

void Form2::startSecretSave(const editor::StoreRequest& request, int mode) {
    // The secret store answers later: the editor stays open and shows that it saves; the row
    // is written when the answer comes, if the editor's database is still the one in use.
    pendingSave_ = editor::StoreTaskWithSecret(
        gWorkspace, gDatabase, [database = database_] { return database.holdsDatabaseInUse(); }, request,
        [this, request, mode](const editor::StoreResult& result) { secretSaveAnswered(result, request, mode); });
    showSaving(true);
}

void Form2::secretSaveAnswered(const editor::StoreResult& result, const editor::StoreRequest& request, int mode) {
    pendingSave_.reset();
    if (result.failed) return showSaving(false);  // reported already; the editor keeps its edits
    const auto take = [this, result, request, mode] {
        ErrTrap::topLevel("Form2.bnSave_Click", {}, [&] {
            showSaving(false);
            finishSave(takeResult(result, request, mode));
        });
    };
    if (result.stored) return take();
    // The answer came from the event loop: what the user is to be told or asked waits until no
    // other question or secret request is open.
    answeringSave_ = true;
    os::QuestionTurns::instance().ask(this, [this, take] {
        answeringSave_ = false;
        take();
    });
}

void Form2::abandonSave() {
    pendingSave_.reset();
    showSaving(false);
}

void Form2::showSaving(bool saving) {
    if (saving) saveEnabledBeforeSaving_ = bnSave->isEnabled();
    lblSaving_->setVisible(saving);
    pagesArea_->setEnabled(!saving);
    bnSave->setEnabled(saving ? false : saveEnabledBeforeSaving_);
}

int Form2::takeResult(const editor::StoreResult& result, const editor::StoreRequest& request, int mode) {
    if (result.otherDatabase) {
        os::MsgBox(lggEditorOtherDatabase.arg(database_.path()), os::msgbox::vbExclamation, {}, this);
        return kNotSaved;
    }
    if (result.passwordRefused) {
        os::MsgBox(lggTaskPasswordNotStored, os::msgbox::vbExclamation, {}, this);
        return kNotSaved;
    }
    if (!result.stored) {
        // No statement or transaction is open while the user answers.
        const int answer = os::MsgBox(lggCantSaveReminder,
                                      os::msgbox::vbYesNo | os::msgbox::vbExclamation | os::msgbox::vbDefaultButton2,
                                      {}, this);
        return answer == os::msgbox::vbYes ? kVanishedNewTask : kVanishedClose;
    }
    // From here on the task is stored: a later Save changes this row, whatever happens next.
    const bool wasStored = pID != 0;
    const qint16 previousType = LoadedType;
    pID = result.row.ID;
    LoadedType = static_cast<qint16>(mode);
    passwordUnreadable_ = passwordUnreadable_ && !request.password.has_value();
    if (request.password) rowPassword_ = *request.password;
    updateLists(result.row, previousType, wasStored, actionSettings(), scheduleSettings());
    return kStored;
}

void Form2::updateLists(const scheduler::TaskRecord& stored, int previousType, bool wasStored,
                        const editor::ActionSettings& action, const editor::ScheduleSettings& schedule) {
    editor::EditorHost& host = editor::editorHost();
    const int mode = stored.Type.toInteger();
    const scheduler::TaskList list = editor::ListOfType(mode);
    const scheduler::TaskList previousList = editor::ListOfType(previousType);
    const bool moved = wasStored && list != previousList;
    host.showTaskList(list);
    editor::TaskListEntry entry;
    entry.row = stored;
    entry.taskId = stored.ID;
    entry.icon = editor::ListIcon(stored);
    entry.kindName = editor::KindName(mode);
    entry.scheduleText = mCheckTasks::ScheduledText(stored, false);
    entry.entryText = editor::EntryText(action, stored);
    entry.type = stored.Type.toInteger();
    entry.active = stored.Active.toBool();
    entry.reminderText = editor::ReminderLine(schedule);
    if (wasStored && !moved) host.EditRecord(entry);
    else host.AddRecord(entry);
    if (moved) {
        host.removeTaskRows(previousList, stored.ID);
        host.Populate(previousList);
    }
    host.Populate(list);
    host.selectTask(list, stored.ID);
}
