// Carrying out a reminder's action, its sound, and removing a reminder that is done.

#include "ui/reminders/ReminderHandler.h"

#include "ui/reminders/ListRows.h"
#include "ui/reminders/PassPlan.h"
#include "texts/InterfaceTexts.h"

#include "ui/main/Form1.h"
#include "ui/main/OccurrenceEntries.h"

#include "app/DatabaseSession.h"
#include "app/mCommonFiles.h"
#include "core/ErrTrap.h"
#include "core/PreferenceState.h"
#include "core/mCommonPaths.h"
#include "platform/mSound.h"
#include "runtime/controls/ReportList.h"
#include "runtime/dao/TransactionGuard.h"
#include "runtime/os/MessageBoxes.h"
#include "runtime/vb/Clock.h"
#include "scheduler/DueReminderEnd.h"
#include "scheduler/OwedRecording.h"
#include "storage/DatabaseAvailability.h"
#include "storage/DatabaseIdentity.h"
#include "storage/DueClaims.h"
#include "storage/OwedFacts.h"
#include "storage/StorageState.h"

#include <QScopeGuard>
#include <utility>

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

void AddErrorMessage(qint32 id, const QString& errorMessage) {
    ErrTrap::passOn("Form1.AddErrorMessage(pTag,pErrorMessage)", ErrTrap::args(id, errorMessage), [&] {
        gDatabase.Execute(QStringLiteral("UPDATE TasksShow SET ErrorMessage = ? WHERE ID = ?"),
                          {vb::Variant(StoredErrorText(errorMessage)), vb::Variant(id)});
    });
}

}  // namespace

RunOutcome ReminderHandler::TaskRun(const scheduler::OccurrenceKey& reminder) {
    return ErrTrap::passOn("Form1.TaskRun(pTag)", ErrTrap::args(reminder.id), [&] {
        DueEntry* entry = lookUp(reminder);
        // An owed reminder's action runs once its row is recorded (it needs a claim).
        if (entry == nullptr || !reminder.rowId()) return RunOutcome::NotApplicable;
        if (entry->reminder.action == OpenOrRun) {
            const QString error = openObject(entry->reminder);
            return error.isEmpty() ? RunOutcome::Done : storeFailure(*reminder.rowId(), error);
        }
        if (entry->reminder.action == Email) return runMail(*entry);
        return RunOutcome::NotApplicable;
    });
}

RunOutcome ReminderHandler::runMail(DueEntry& entry) {
    const scheduler::OccurrenceKey reminder = entry.reminder.key;
    const qint32 id = *reminder.rowId();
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
    const mail::MailRequest request = MailRequestOf(entry.reminder, scheduler::DueRowPassword(gDatabase, id));
    if (mail_.handOver(key, request) != mail::MailHandOver::Acceptance::Accepted) return RunOutcome::SenderBusy;
    if (DueEntry* handed = model_.find(reminder)) handed->state = ReminderState::EmailHandedOver;
    return RunOutcome::HandedOver;
}

RunOutcome ReminderHandler::storeFailure(qint32 rowId, const QString& errorText) {
    // The failure shows at once; a database that refuses its text now gets it later.
    if (slice_ != nullptr) {
        slice_->failures.insert(rowId, errorText);
    } else {
        SliceWrites failed;
        failed.failures.insert(rowId, errorText);
        writeDone(std::move(failed));
    }
    mail_.written(keyOf(rowId));
    if (DueEntry* entry = model_.find(scheduler::OccurrenceKey::row(rowId))) {
        entry->lastError = errorText;
        entry->state = ReminderState::Pending;  // the next pass shows the failure in a popup
    }
    return RunOutcome::Failed;
}

void ReminderHandler::RunOnRequest(const scheduler::OccurrenceKey& reminder) {
    // Carried out, acknowledged or postponed by another copy meanwhile: nothing runs.
    if (reminder.rowId() && !ReadDueRow(gDatabase, reminder)) {
        CloseRemindersOf(reminder);
        forget(reminder);
        return;
    }
    const RunOutcome outcome = TaskRun(reminder);
    if (outcome == RunOutcome::Done) {
        // Carried out: its row goes, or its removal is owed; the action never runs again.
        removeDone(reminder);
    } else if (outcome == RunOutcome::SenderBusy) {
        if (DueEntry* entry = model_.find(reminder)) entry->state = ReminderState::Pending;
        os::MsgBox(lggSenderBusy, os::msgbox::vbExclamation);
    }
}

void ReminderHandler::MakeSound(const scheduler::OccurrenceKey& reminder, const QString& soundPath, bool canDelete) {
    ErrTrap::passOn("Form1.MakeSound(pTag,pSoundPath,pCanDelete)", ErrTrap::args(reminder.id, soundPath, canDelete), [&] {
        if (gEnableSound && !soundPath.isEmpty()) mSound::PlaySoundFile(soundPath, kSoundAlias);
        if (canDelete) removeDone(reminder);
    });
}

void ReminderHandler::removeDone(const scheduler::OccurrenceKey& key) {
    // Carried out already: only the removal is tried again, never the sound or action.
    if (DueEntry* entry = model_.find(key)) entry->state = ReminderState::Handled;
    if (slice_ != nullptr) {
        slice_->done.append(key);
        return;
    }
    SliceWrites done;
    done.done.append(key);
    writeDone(std::move(done));
}

void ReminderHandler::carryOutRuns(SliceWrites& writes) {
    if (writes.runs.isEmpty()) return;
    const QList<scheduler::OccurrenceKey> runs = std::exchange(writes.runs, {});
    QList<qint32> ids;
    for (const scheduler::OccurrenceKey& key : runs) ids.append(*key.rowId());
    // Marked started and committed before the first of them starts: an end at any moment from
    // here on never runs one of them again.
    const std::optional<QHash<qint32, storage::Claim>> claims = session::databaseSession().startRuns(ids);
    if (!claims) return;  // the file is busy: a later pass runs them
    const qint64 nowMs = vb::clock().monotonicMs();
    // An error that leaves the loop (it is reported above) leaves the rows not reached held
    // again, not marked for a run that never came.
    qsizetype reached = 0;
    const auto heldAgain = qScopeGuard([&] {
        for (qsizetype i = reached; i < runs.size(); ++i)
            if (claims->value(*runs.at(i).rowId()) == storage::Claim::Ours) writes.notRun.append(*runs.at(i).rowId());
    });
    for (const scheduler::OccurrenceKey& key : runs) {
        ++reached;
        const qint32 id = *key.rowId();
        const storage::Claim claim = claims->value(id, storage::Claim::Elsewhere);
        if (claim == storage::Claim::Elsewhere) {
            claimedElsewhere_.insert(id, nowMs);
            continue;
        }
        if (claim == storage::Claim::Gone) {
            CloseRemindersOf(key);
            forget(key);
            continue;
        }
        claimedElsewhere_.remove(id);
        DueEntry* entry = model_.find(key);
        if (entry == nullptr) {
            writes.notRun.append(id);
            continue;
        }
        if (entry->state == ReminderState::Pending) entry->state = ReminderState::Handled;
        const DueReminder reminder = entry->reminder;
        const RunOutcome outcome = TaskRun(key);
        if (outcome == RunOutcome::Done) {
            removeDone(key);
            playSound(reminder, false);
        } else if (outcome != RunOutcome::Failed) {
            writes.notRun.append(id);  // a failure holds its row again with its text
        }
    }
}

void ReminderHandler::writeDone(SliceWrites writes) {
    forgetWhatIsOwedToAnotherFile();
    // An owed reminder writes nothing into the file: what the user did goes with its fact, the
    // facts of a slice in one write of their store.
    QList<scheduler::OccurrenceKey> rows;
    {
        const storage::OwedFacts::WritesTogether oneWrite(&storage::owedFacts());
        for (const scheduler::OccurrenceKey& key : writes.done) {
            if (!key.isOwed()) {
                rows.append(key);
                continue;
            }
            deleteDueRow(key);
            forget(key);
        }
    }
    if (rows.isEmpty() && writes.failures.isEmpty() && writes.notRun.isEmpty()) return;
    // What the file refuses is owed to a later pass, and so is all of it when an error goes on.
    const auto owe = [&] {
        for (const scheduler::OccurrenceKey& key : rows) removalsOwed_.insert(key);
        failuresOwed_.insert(writes.failures);
        for (const qint32 id : writes.notRun) holdsOwed_.insert(id);
    };
    auto owedOnError = qScopeGuard(owe);
    // A file that cannot be written is not tried.
    const bool written = storage::databaseWritableNow() && storage::availability().attempt([&] {
        dao::TransactionGuard transaction(gWorkspace);
        scheduler::Acknowledgements acknowledged(gDatabase);
        for (const scheduler::OccurrenceKey& key : rows) acknowledged.add(*key.rowId());
        for (auto failure = writes.failures.cbegin(); failure != writes.failures.cend(); ++failure) {
            AddErrorMessage(failure.key(), failure.value());
            session::databaseSession().runFailed(failure.key());
        }
        for (const qint32 id : writes.notRun) session::databaseSession().runFailed(id);
        transaction.commit();
        acknowledged.forgetPasswords();
    });
    if (!written) return;
    owedOnError.dismiss();
    for (const scheduler::OccurrenceKey& key : rows) {
        mail_.written(keyOf(*key.rowId()));
        forget(key);
    }
}

void ReminderHandler::forget(const scheduler::OccurrenceKey& key) {
    removalsOwed_.remove(key);
    if (gForm1 != nullptr) removeEntries(*gForm1->repTasksShow, mainwindow::OccurrenceEntries::listKey(key));
    model_.remove(key);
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
    holdsOwed_.clear();
    claimedElsewhere_.clear();
    session::databaseSession().forgetClaims();
    owedFor_ = now;
}

void ReminderHandler::writeWhatIsOwed() {
    forgetWhatIsOwedToAnotherFile();
    if ((removalsOwed_.isEmpty() && failuresOwed_.isEmpty() && holdsOwed_.isEmpty()) ||
        !storage::availability().mayTryAt(vb::Now()) || !storage::databaseWritableNow())
        return;
    // All in one transaction, however many a busy spell left: what the file refuses (or an
    // error leaves) is owed again.
    SliceWrites owed;
    owed.done = QList<scheduler::OccurrenceKey>(removalsOwed_.begin(), removalsOwed_.end());
    owed.failures = std::exchange(failuresOwed_, {});
    owed.notRun = QList<qint32>(holdsOwed_.begin(), holdsOwed_.end());
    removalsOwed_.clear();
    holdsOwed_.clear();
    writeDone(std::move(owed));
}

bool ReminderHandler::claimedElsewhereLately(qint32 id, qint64 nowMs) const {
    // A claim of another copy is looked at again after a minute, not at every pass.
    constexpr qint64 kLookAgainMs = 60 * 1000;
    const auto seen = claimedElsewhere_.constFind(id);
    return seen != claimedElsewhere_.constEnd() && nowMs >= *seen && nowMs - *seen < kLookAgainMs;
}

bool ReminderHandler::claimedHere(qint32 id) {
    const scheduler::OccurrenceKey key = scheduler::OccurrenceKey::row(id);
    const qint64 nowMs = vb::clock().monotonicMs();
    if (claimedElsewhereLately(id, nowMs)) return false;
    const std::optional<storage::Claim> claim = session::databaseSession().claim(id);
    if (!claim) return false;  // a later pass claims it
    if (claim == storage::Claim::Elsewhere) {
        claimedElsewhere_.insert(id, nowMs);
        return false;
    }
    if (claim == storage::Claim::Gone) {
        CloseRemindersOf(key);
        forget(key);
        return false;
    }
    claimedElsewhere_.remove(id);
    return true;
}

void ReminderHandler::deleteDueRow(const scheduler::OccurrenceKey& key) {
    // An owed reminder: what the user did is owed with it.
    if (key.isOwed()) {
        if (const storage::OwedFact* owed = scheduler::OwedFactById(storage::owedFacts(), key.id))
            storage::owedFacts().setAction(owed->identity, owed->taskId, owed->eventTime, storage::OwedAction::Ok);
        return;
    }
    const qint32 id = *key.rowId();
    scheduler::AcknowledgeDueRow(gDatabase, id);
    mail_.written(keyOf(id));
}

}  // namespace reminders
