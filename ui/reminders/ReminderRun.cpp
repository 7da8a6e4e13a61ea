// Carrying out a reminder's action, its sound, and removing a reminder that is done.

#include "ui/reminders/ReminderHandler.h"

#include "ui/reminders/ListRows.h"
#include "ui/reminders/PassPlan.h"
#include "texts/InterfaceTexts.h"

#include "ui/editor/ClosingRecordset.h"
#include "ui/main/Form1.h"

#include "app/mCommonFiles.h"
#include "core/ErrTrap.h"
#include "core/PreferenceState.h"
#include "core/mCommonPaths.h"
#include "platform/mSound.h"
#include "runtime/controls/ReportList.h"
#include "runtime/dao/Recordset.h"
#include "runtime/os/MessageBoxes.h"
#include "runtime/vb/Clock.h"
#include "storage/DatabaseAvailability.h"
#include "storage/DatabaseIdentity.h"
#include "storage/DueClaims.h"
#include "storage/OwedFacts.h"
#include "storage/StorageState.h"
#include "storage/TaskPasswords.h"

namespace reminders {

namespace {

const QString kSoundAlias = QStringLiteral("tune");

/// Opens or runs the reminder's object, or shows it in the file manager; the empty text on
/// success, else the failure's text.
QString openObject(const DueReminder& r) {
    if (r.actionIsRun) return mCommon::ExecuteFile(gForm1, r.objectPath);
    if (r.objectIsFile) return mCommon::OpenInExplorerList(gForm1, r.objectPath, true);
    return mCommon::OpenInExplorerList(gForm1, mCommon::SplitingParentFolder(r.objectPath), false);
}

/// The row's EmailPassword: the reference to the task's secret, read by the reminder's ID.
vb::Variant storedPasswordOf(qint32 id) {
    editor::ClosingRecordset rs(gDatabase.OpenRecordset(QStringLiteral("SELECT EmailPassword FROM TasksShow WHERE ID = ?"),
                                                        dao::dbOpenSnapshot, {vb::Variant(id)}));
    return rs.get().Eof() ? vb::Variant::Null() : rs["EmailPassword"];
}

void AddErrorMessage(qint32 id, const QString& errorMessage) {
    ErrTrap::passOn("Form1.AddErrorMessage(pTag,pErrorMessage)", ErrTrap::args(id, errorMessage), [&] {
        gDatabase.Execute(QStringLiteral("UPDATE TasksShow SET ErrorMessage = ? WHERE ID = ?"),
                          {vb::Variant(StoredErrorText(errorMessage)), vb::Variant(id)});
    });
}

}  // namespace

RunOutcome ReminderHandler::TaskRun(qint32 id) {
    return ErrTrap::passOn("Form1.TaskRun(pTag)", ErrTrap::args(id), [&] {
        DueEntry* entry = lookUp(id);
        if (entry == nullptr) return RunOutcome::NotApplicable;
        if (entry->reminder.action == OpenOrRun) {
            const QString error = openObject(entry->reminder);
            return error.isEmpty() ? RunOutcome::Done : storeFailure(id, error);
        }
        if (entry->reminder.action == Email) return runMail(*entry);
        return RunOutcome::NotApplicable;
    });
}

RunOutcome ReminderHandler::runMail(DueEntry& entry) {
    const qint32 id = entry.reminder.id;
    const mail::ReminderKey key = keyOf(id);
    const MailTracker::Result progress = mail_.follow(key);
    if (progress.progress == MailTracker::Progress::Ended)
        return progress.outcome.sent ? RunOutcome::Done : storeFailure(id, progress.outcome.errorMessage);
    if (progress.progress == MailTracker::Progress::Running) {
        entry.state = ReminderState::EmailHandedOver;
        return RunOutcome::Running;
    }
    const mail::MailHandOver* service = mail::handOver();
    if (service == nullptr || service->isBusy()) return RunOutcome::SenderBusy;
    const mail::MailRequest request = MailRequestOf(entry.reminder, storedPasswordOf(id));
    if (mail_.handOver(key, request) != mail::MailHandOver::Acceptance::Accepted) return RunOutcome::SenderBusy;
    if (DueEntry* handed = model_.find(id)) handed->state = ReminderState::EmailHandedOver;
    return RunOutcome::HandedOver;
}

RunOutcome ReminderHandler::storeFailure(qint32 id, const QString& errorText) {
    // The failure shows at once; a database that refuses its text now gets it later.
    if (!storage::availability().attempt([&] { AddErrorMessage(id, errorText); })) failuresOwed_.insert(id, errorText);
    mail_.written(keyOf(id));
    if (DueEntry* entry = model_.find(id)) {
        entry->lastError = errorText;
        entry->state = ReminderState::Pending;  // the next pass shows the failure in a popup
    }
    return RunOutcome::Failed;
}

void ReminderHandler::RunOnRequest(qint32 id) {
    const RunOutcome outcome = TaskRun(id);
    if (outcome == RunOutcome::Done) {
        TaskDeleteRecord(id);
    } else if (outcome == RunOutcome::SenderBusy) {
        if (DueEntry* entry = model_.find(id)) entry->state = ReminderState::Pending;
        os::MsgBox(lggSenderBusy, os::msgbox::vbExclamation);
    }
}

void ReminderHandler::MakeSound(qint32 id, const QString& soundPath, bool canDelete) {
    ErrTrap::passOn("Form1.MakeSound(pTag,pSoundPath,pCanDelete)", ErrTrap::args(id, soundPath, canDelete), [&] {
        if (gEnableSound && !soundPath.isEmpty()) mSound::PlaySoundFile(soundPath, kSoundAlias);
        if (canDelete) removeDone(id);
    });
}

void ReminderHandler::removeDone(qint32 id) {
    forgetWhatIsOwedToAnotherFile();
    // A file that cannot be written is not tried: its removal is owed at once.
    const bool fileWritable = id < 0 || storage::databaseWritableNow();
    if (!fileWritable || !storage::availability().attempt([&] { deleteDueRow(id); })) {
        // Carried out already: only the removal is tried again, never the sound or action.
        removalsOwed_.insert(id);
        if (DueEntry* entry = model_.find(id)) entry->state = ReminderState::Handled;
        return;
    }
    forget(id);
}

void ReminderHandler::forget(qint32 id) {
    removalsOwed_.remove(id);
    if (gForm1 != nullptr) removeRecords(*gForm1->repTasksShow, id);
    model_.remove(id);
}

void ReminderHandler::forgetWhatIsOwedToAnotherFile() {
    // Row IDs name rows of one file: the file the connection has open. Another file renamed
    // over the path comes with a connection of its own, and its rows are none of these.
    const storage::ConnectedDatabase now = storage::connectedDatabase();
    const bool sameFile = now.connection == owedFor_.connection &&
                          (now.identity == owedFor_.identity || now.formerIdentity == owedFor_.identity);
    if (sameFile) {
        owedFor_.identity = now.identity;
        return;
    }
    removalsOwed_.clear();
    failuresOwed_.clear();
    claimedElsewhere_.clear();
    claims_.forgetFile();
    owedFor_ = now;
}

void ReminderHandler::writeWhatIsOwed() {
    forgetWhatIsOwedToAnotherFile();
    if ((removalsOwed_.isEmpty() && failuresOwed_.isEmpty()) || !storage::availability().mayTryAt(vb::Now()) ||
        !storage::databaseWritableNow())
        return;
    for (const qint32 id : QList<qint32>(removalsOwed_.begin(), removalsOwed_.end())) {
        if (!storage::availability().attempt([&] { deleteDueRow(id); })) return;
        forget(id);
    }
    for (const qint32 id : failuresOwed_.keys()) {
        if (!storage::availability().attempt([&] { AddErrorMessage(id, failuresOwed_.value(id)); })) return;
        failuresOwed_.remove(id);
    }
}

bool ReminderHandler::claimedHere(qint32 id) {
    // A claim of another copy is looked at again after a minute, not at every pass.
    constexpr qint64 kLookAgainMs = 60 * 1000;
    const qint64 nowMs = vb::clock().monotonicMs();
    if (const auto seen = claimedElsewhere_.constFind(id);
        seen != claimedElsewhere_.constEnd() && nowMs >= *seen && nowMs - *seen < kLookAgainMs)
        return false;
    storage::Claim claim = storage::Claim::Elsewhere;
    if (!storage::availability().attempt(
            [&] { claim = claims_.claim(gWorkspace, gDatabase, id, vb::clock().utcNow(), nowMs); }))
        return false;  // a later pass claims it
    if (claim == storage::Claim::Elsewhere) {
        claimedElsewhere_.insert(id, nowMs);
        return false;
    }
    if (claim == storage::Claim::Gone) {
        CloseRemindersOf(id);
        forget(id);
        return false;
    }
    claimedElsewhere_.remove(id);
    return true;
}

void ReminderHandler::TaskDeleteRecord(qint32 id) {
    ErrTrap::passOn("Form1.TaskDeleteRecord(pTag)", ErrTrap::args(id), [&] {
        deleteDueRow(id);
        if (gForm1 != nullptr) {
            controls::ReportList& list = *gForm1->repTasksShow;
            if (controls::ReportRecord* record = findRecord(list, id)) {
                list.records().removeAt(list.records().indexOf(*record));
                list.populate();
            }
        }
        model_.remove(id);
    });
}

void ReminderHandler::deleteDueRow(qint32 id) {
    // An owed reminder: what the user did is owed with it.
    if (const storage::OwedFact* owed = id < 0 ? storage::owedFacts().factOfRow(id) : nullptr) {
        storage::owedFacts().setAction(owed->identity, owed->taskId, owed->eventTime, storage::OwedAction::Ok);
        return;
    }
    if (id < 0) return;
    const vb::Variant password = storedPasswordOf(id);
    gDatabase.Execute(QStringLiteral("DELETE FROM TasksShow WHERE ID = ?"), {vb::Variant(id)});
    storage::DueClaimKeeper::CarriedOut(gDatabase, id, vb::clock().utcNow());
    mail_.written(keyOf(id));
    // The last row that named the task's secret is gone: so is the secret.
    storage::forgetUnreferencedPassword(gDatabase, password);
}

}  // namespace reminders
