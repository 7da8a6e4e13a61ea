// The reminder handling's state and the pass over the due reminders.

#include "ui/reminders/ReminderHandler.h"

#include "ui/reminders/Form3.h"
#include "ui/reminders/PassPlan.h"
#include "ui/reminders/mPopup.h"

#include "ui/main/Form1.h"
#include "ui/main/OccurrenceEntries.h"
#include "ui/main/OccurrenceRows.h"

#include "core/ErrTrap.h"
#include "runtime/controls/CommandBars.h"
#include "runtime/controls/ReportList.h"
#include "runtime/registry/Registry.h"
#include "runtime/vb/Clock.h"
#include "runtime/vb/VbError.h"
#include "scheduler/TaskIsolation.h"
#include "storage/StorageState.h"
#include "storage/DatabaseAvailability.h"

#include <QScopeGuard>
#include <QTimer>
#include <exception>
#include <limits>

namespace reminders {

namespace {

/// Clears a flag when its scope ends, also when an error leaves it.
class FlagScope {
public:
    explicit FlagScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~FlagScope() { flag_ = false; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& flag_;
};

}  // namespace

ReminderHandler::ReminderHandler() = default;
ReminderHandler::~ReminderHandler() = default;

ReminderHandler* ReminderHandler::installed() {
    return dynamic_cast<ReminderHandler*>(registry::find<mainwindow::ReminderHandling>());
}

void ReminderHandler::UpdatePopups() {
    ErrTrap::passOn("mPopup.UpdatePopups", {}, [&] {
        if (closingAll_) return;
        // Asked for while a pass runs, or is under way between two slices: one more follows it.
        passWanted_ = true;
        if (!running_) goOn();
    });
}

void ReminderHandler::goOn() {
    if (running_ || closingAll_) return;
    const FlagScope running(running_);
    core::WorkSlice slice(std::numeric_limits<qsizetype>::max(), sliceTime_);
    while (true) {
        if (!walking_) {
            if (!passWanted_) return;
            if (!slice.takesMore()) break;
            passWanted_ = false;
            if (!beginPass()) return;
        }
        if (!walk(slice)) break;
        endPass();
    }
    continueSoon();
}

void ReminderHandler::setSlices(std::chrono::milliseconds time, qsizetype runs) {
    sliceTime_ = time;
    runsPerSlice_ = std::max<qsizetype>(runs, 1);
}

bool ReminderHandler::beginPass() {
    if (gForm1 == nullptr || !gForm1->isLoaded()) return false;
    mPopup::Attach(*gForm1);
    connectMailService();
    writeWhatIsOwed();
    takeBackAnswersKept();
    keepClaims();
    popupPlacesTaken_ = false;
    passKeys_ = gForm1->dueEntries().keys();
    passAt_ = 0;
    walking_ = true;
    return true;
}

bool ReminderHandler::walk(core::WorkSlice& slice) {
    SliceWrites writes;
    slice_ = &writes;
    const auto over = qScopeGuard([this] { slice_ = nullptr; });
    const auto windowThere = [] { return gForm1 != nullptr && gForm1->isLoaded(); };
    // An error goes on once what the slice carried out before it is written: the rows of the
    // reminders done, the failures, and the actions marked that did not start.
    std::exception_ptr error;
    try {
        while (passAt_ < passKeys_.size() && windowThere() && slice.takesMore() && writes.runs.size() < runsPerSlice_) {
            slice.took();
            // A copy: the keys are taken anew should the lists be filled anew meanwhile.
            const scheduler::OccurrenceKey key = passKeys_.at(passAt_++);
            handle(key);
        }
    } catch (...) {
        error = std::current_exception();
    }
    try {
        carryOutRuns(writes);
    } catch (...) {
        if (!error) error = std::current_exception();
    }
    writeDone(std::move(writes));
    if (error) std::rethrow_exception(error);
    return passAt_ >= passKeys_.size() || !windowThere();
}

void ReminderHandler::endPass() {
    walking_ = false;
    passKeys_.clear();
    model_.keepOnly([this](const scheduler::OccurrenceKey& key) { return isListed(key); });
    mail_.releaseOrphan([this](const mail::ReminderKey& key) { return stillDue(key); },
                        [this](const mail::ReminderKey& key) { return key.database == gDatabasePath && !stillDue(key); });
}

void ReminderHandler::continueSoon() {
    if (continueQueued_) return;
    continueQueued_ = true;
    QTimer::singleShot(0, this, [this] {
        continueQueued_ = false;
        ErrTrap::topLevel("mPopup.UpdatePopups", {}, [&] { goOn(); });
    });
}

bool ReminderHandler::isListed(const scheduler::OccurrenceKey& key) const {
    return gForm1 != nullptr && gForm1->dueEntries().find(key).has_value();
}

void ReminderHandler::handle(const scheduler::OccurrenceKey& key) {
    if (removalsOwed_.contains(key)) return;  // carried out: only its row waits to go
    // A message that has not come yet waits for a place while none is free in this pass: it is
    // read once one is.
    if (popupPlacesTaken_ && model_.find(key) == nullptr && isWaitingMessage(key)) return;
    DueEntry* entry = lookUp(key);
    if (entry == nullptr) return;
    const std::optional<qint32> rowId = key.rowId();
    // A refill made the reminder pending again while the mail service still has its e-mail, or
    // while its outcome waits to be written (the database refused the write): it is collected.
    if (rowId && entry->reminder.action == Email && mail_.holds(keyOf(*rowId))) entry->state = ReminderState::EmailHandedOver;
    const DueReminder reminder = entry->reminder;  // the entry may go with the steps below
    const PassStep step = PlanPassStep(*entry);
    // A database that cannot be written shows its due reminders and plays their sounds (what
    // is carried out is owed to it, storage/OwedFacts.h); an action waits until the file can
    // be written, where its row can be claimed. An owed reminder has no row to claim.
    const bool notWritable = !rowId || !storage::databaseWritableNow();
    if (notWritable && step != PassStep::ShowPopup && step != PassStep::PlaySoundAndRemove) return;
    switch (step) {
    case PassStep::Skip: return;
    case PassStep::PlaySoundAndRemove: {
        entry->state = ReminderState::Handled;  // before the sound: it plays once
        const std::optional<QString> sound = ReminderSound(reminder);
        // Without a sound it is done at once, as if its sound had been played.
        MakeSound(key, sound.value_or(QString()), true);
        return;
    }
    case PassStep::ShowPopup: showPopupFor(key); return;
    case PassStep::RunAction:
        // Carried out at the slice's end, once its row is marked (another copy of the program
        // may hold it).
        if (!claimedElsewhereLately(*rowId, vb::clock().monotonicMs())) slice_->runs.append(key);
        return;
    case PassStep::HandOverMail:
    case PassStep::CollectMail: {
        // Another copy of the program on this file carries it out, or claiming must wait.
        if (step != PassStep::CollectMail && !claimedHere(*rowId)) return;
        entry = model_.find(key);
        if (entry == nullptr) return;
        if (entry->state == ReminderState::Pending) entry->state = ReminderState::Handled;
        const RunOutcome outcome = TaskRun(key);
        if (outcome == RunOutcome::Done) {
            removeDone(key);
            playSound(reminder, false);
        } else if (outcome == RunOutcome::SenderBusy) {
            // Another e-mail is being sent: this one goes out on a later pass.
            if (DueEntry* waiting = model_.find(key)) waiting->state = ReminderState::Pending;
        }
        return;
    }
    }
}

bool ReminderHandler::isWaitingMessage(const scheduler::OccurrenceKey& key) const {
    // A message is a due row the list shows; the others are carried out without the user.
    const mainwindow::OccurrenceEntries& due = gForm1->dueEntries();
    const std::optional<int> entry = due.find(key);
    return entry && !due.isNeverShown(*entry);
}

void ReminderHandler::showPopupFor(const scheduler::OccurrenceKey& key) {
    DueEntry* entry = model_.find(key);
    const mainwindow::OccurrenceEntries& due = gForm1->dueEntries();
    const std::optional<int> listed = due.find(key);
    if (entry == nullptr || !listed) return;
    if (popupPlacesTaken_) return;
    // The popup's title is what the row shows: the kind and the event time, in its colour.
    const controls::ReportCell kind = due.cellOf(*listed, mainwindow::occurrenceitem::kKind);
    const controls::ReportCell event = due.cellOf(*listed, mainwindow::occurrenceitem::kEventTime);
    const PopupText text = PassPopupText(*entry);
    mPopup::PopupRequest request;
    request.title = kind.caption + QStringLiteral(", ") + event.caption;
    request.message = text.message;
    request.tag = key;
    request.titleColor = event.style.textColor;
    request.mode = entry->reminder.type;
    request.isTask = text.isTask;
    request.basedId = entry->reminder.originTaskId;
    request.icon = text.icon;
    request.error = text.error;
    const DueReminder reminder = entry->reminder;
    if (!mPopup::ShowPopup(request)) {
        popupPlacesTaken_ = true;  // all places taken: a later pass tries again
        return;
    }
    if (DueEntry* shown = model_.find(key)) shown->state = ReminderState::Handled;
    playSound(reminder, false);
}

void ReminderHandler::playSound(const DueReminder& reminder, bool canDelete) {
    if (const std::optional<QString> sound = ReminderSound(reminder)) MakeSound(reminder.key, *sound, canDelete);
}

DueEntry* ReminderHandler::lookUp(const scheduler::OccurrenceKey& key) {
    if (!isListed(key)) return nullptr;
    if (DueEntry* entry = model_.find(key)) return entry;
    if (unreadable_.contains(key)) return nullptr;
    std::optional<DueReminder> reminder;
    bool read = false;
    bool reportedByList = false;
    // The list's fill reports a damaged row once; the same damage met here is not reported again.
    if (key.rowId() && gForm1->isReportedOddDueRow(*key.rowId())) {
        try {
            reminder = ReadDueRow(gDatabase, key);
            read = true;
        } catch (const vb::VbError& error) {
            reportedByList = !scheduler::isDatabaseFailure(error);
        }
    }
    // A row that cannot be read is reported once and left alone until the lists are filled
    // again, so one damaged row neither stops the other reminders nor reports every second.
    if (!read && !reportedByList)
        ErrTrap::topLevel("mPopup.UpdatePopups", {}, [&] {
            reminder = ReadDueReminder(gDatabase, key);
            read = true;
        });
    if (!read) unreadable_.insert(key);
    if (!reminder) return nullptr;
    return &model_.add(*reminder);
}

const DueEntry* ReminderHandler::Reminder(const scheduler::OccurrenceKey& reminder) { return lookUp(reminder); }

void ReminderHandler::CloseAllReminders() {
    ErrTrap::passOn("mCommon.CloseAllReminders", {}, [&] {
        {
            // Each closing popup frees its place; no pass runs while they close.
            const FlagScope closing(closingAll_);
            // The remind-later menu of a reminder that goes with them closes too.
            if (gForm1 != nullptr && gForm1->CommandBars1) gForm1->CommandBars1->closePopup(laterMenu_);
            mPopup::CloseAllPopups();
            UnloadReminderWindows();
        }
        model_.clear();
        unreadable_.clear();
        // Every reminder is pending again: the next pass walks the lists as they are then.
        walking_ = false;
        passKeys_.clear();
    });
}

void ReminderHandler::CloseRemindersOf(const scheduler::OccurrenceKey& reminder) {
    mPopup::ClosePopupsOf(reminder);
    UnloadReminderWindows(reminder);
}

mail::ReminderKey ReminderHandler::keyOf(qint32 rowId) const { return {gDatabasePath, rowId}; }

bool ReminderHandler::stillDue(const mail::ReminderKey& key) const {
    return key.database == gDatabasePath && isListed(scheduler::OccurrenceKey::row(key.reminderId));
}

void ReminderHandler::connectMailService() {
    mail::MailHandOver* service = mail::handOver();
    if (service == mailService_) return;
    if (mailService_ != nullptr) disconnect(mailService_, nullptr, this, nullptr);
    mailService_ = service;
    if (service == nullptr) return;
    // The result is collected by the pass that the end of the send starts.
    connect(service, &mail::MailHandOver::reminderSendEnded, this, [this] {
        ErrTrap::topLevel("Form1.MailService_ReminderSendEnded", {}, [&] { UpdatePopups(); });
    });
    connect(service, &QObject::destroyed, this, [this] { mailService_ = nullptr; });
}

}  // namespace reminders
