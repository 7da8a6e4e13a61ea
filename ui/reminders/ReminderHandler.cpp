// The reminder handling's state and the pass over the due reminders.

#include "ui/reminders/ReminderHandler.h"

#include "ui/reminders/Form3.h"
#include "ui/reminders/ListRows.h"
#include "ui/reminders/PassPlan.h"
#include "ui/reminders/mPopup.h"

#include "ui/main/Form1.h"

#include "core/ErrTrap.h"
#include "runtime/controls/CommandBars.h"
#include "runtime/controls/ReportList.h"
#include "runtime/controls/ReportRecord.h"
#include "runtime/registry/Registry.h"
#include "runtime/vb/VbError.h"
#include "scheduler/TaskIsolation.h"
#include "storage/StorageState.h"
#include "storage/DatabaseAvailability.h"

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

/// A caption of a due-list record, the empty text for an item it lacks.
QString captionOf(const controls::ReportRecord& record, int item) {
    return item < record.itemCount() ? record.item(item).caption() : QString();
}

}  // namespace

ReminderHandler::ReminderHandler() = default;
ReminderHandler::~ReminderHandler() = default;

ReminderHandler* ReminderHandler::installed() {
    return dynamic_cast<ReminderHandler*>(registry::find<mainwindow::ReminderHandling>());
}

void ReminderHandler::UpdatePopups() {
    ErrTrap::passOn("mPopup.UpdatePopups", {}, [&] {
        if (closingAll_) return;
        if (running_) {
            passWanted_ = true;
            return;
        }
        const FlagScope running(running_);
        do {
            passWanted_ = false;
            pass();
        } while (passWanted_);
    });
}

void ReminderHandler::pass() {
    if (gForm1 == nullptr || !gForm1->isLoaded()) return;
    mPopup::Attach(*gForm1);
    connectMailService();
    writeWhatIsOwed();
    keepClaims();
    const controls::ReportList& list = *gForm1->repTasksShow;
    QList<qint32> ids;
    ids.reserve(list.records().count());
    for (const controls::ReportRecord& record : list.records()) ids.append(record.tag());
    for (const qint32 id : ids) handle(id);
    model_.keepOnly([&list](qint32 id) { return findRecord(list, id) != nullptr; });
    mail_.releaseOrphan([this](const mail::ReminderKey& key) { return stillDue(key); },
                        [this](const mail::ReminderKey& key) { return key.database == gDatabasePath && !stillDue(key); });
}

void ReminderHandler::handle(qint32 id) {
    if (removalsOwed_.contains(id)) return;  // carried out: only its row waits to go
    DueEntry* entry = lookUp(id);
    if (entry == nullptr) return;
    // A refill made the reminder pending again while the mail service still has its e-mail, or
    // while its outcome waits to be written (the database refused the write): it is collected.
    if (entry->reminder.action == Email && mail_.holds(keyOf(id))) entry->state = ReminderState::EmailHandedOver;
    const DueReminder reminder = entry->reminder;  // the entry may go with the steps below
    const PassStep step = PlanPassStep(*entry);
    // A database that cannot be written shows its due reminders and plays their sounds (what
    // is carried out is owed to it, storage/OwedFacts.h); an action waits until the file can
    // be written, where its row can be claimed.
    const bool notWritable = id < 0 || !storage::databaseWritableNow();
    if (notWritable && step != PassStep::ShowPopup && step != PassStep::PlaySoundAndRemove) return;
    switch (step) {
    case PassStep::Skip: return;
    case PassStep::PlaySoundAndRemove: {
        entry->state = ReminderState::Handled;  // before the sound: it plays once
        const std::optional<QString> sound = ReminderSound(reminder);
        // Without a sound it is done at once, as if its sound had been played.
        MakeSound(id, sound.value_or(QString()), true);
        return;
    }
    case PassStep::ShowPopup: showPopupFor(id); return;
    case PassStep::RunAction:
    case PassStep::HandOverMail:
    case PassStep::CollectMail: {
        // Another copy of the program on this file carries it out, or claiming must wait.
        if (step != PassStep::CollectMail && !claimedHere(id)) return;
        entry = model_.find(id);
        if (entry == nullptr) return;
        if (entry->state == ReminderState::Pending) entry->state = ReminderState::Handled;
        const RunOutcome outcome = TaskRun(id);
        if (outcome == RunOutcome::Done) {
            removeDone(id);
            playSound(reminder, false);
        } else if (outcome == RunOutcome::SenderBusy) {
            // Another e-mail is being sent: this one goes out on a later pass.
            if (DueEntry* waiting = model_.find(id)) waiting->state = ReminderState::Pending;
        }
        return;
    }
    }
}

void ReminderHandler::showPopupFor(qint32 id) {
    DueEntry* entry = model_.find(id);
    const controls::ReportRecord* record = findRecord(*gForm1->repTasksShow, id);
    if (entry == nullptr || record == nullptr) return;
    const PopupText text = PassPopupText(*entry);
    mPopup::PopupRequest request;
    request.title = captionOf(*record, 1) + QStringLiteral(", ") + captionOf(*record, 2);
    request.message = text.message;
    request.tag = id;
    if (record->itemCount() > 2) request.titleColor = record->item(2).textColor();
    request.mode = entry->reminder.type;
    request.isTask = text.isTask;
    request.basedId = entry->reminder.originTaskId;
    request.icon = text.icon;
    request.error = text.error;
    const DueReminder reminder = entry->reminder;
    if (!mPopup::ShowPopup(request)) return;  // all places taken: a later pass tries again
    if (DueEntry* shown = model_.find(id)) shown->state = ReminderState::Handled;
    playSound(reminder, false);
}

void ReminderHandler::playSound(const DueReminder& reminder, bool canDelete) {
    if (const std::optional<QString> sound = ReminderSound(reminder)) MakeSound(reminder.id, *sound, canDelete);
}

DueEntry* ReminderHandler::lookUp(qint32 id) {
    if (gForm1 == nullptr || findRecord(*gForm1->repTasksShow, id) == nullptr) return nullptr;
    if (DueEntry* entry = model_.find(id)) return entry;
    if (unreadable_.contains(id)) return nullptr;
    std::optional<DueReminder> reminder;
    bool read = false;
    bool reportedByList = false;
    // The list's fill reports a damaged row once; the same damage met here is not reported again.
    if (gForm1->isReportedOddDueRow(id)) {
        try {
            reminder = ReadDueRow(gDatabase, id);
            read = true;
        } catch (const vb::VbError& error) {
            reportedByList = !scheduler::isDatabaseFailure(error);
        }
    }
    // A row that cannot be read is reported once and left alone until the lists are filled
    // again, so one damaged row neither stops the other reminders nor reports every second.
    if (!read && !reportedByList)
        ErrTrap::topLevel("mPopup.UpdatePopups", {}, [&] {
            reminder = ReadDueReminder(gDatabase, id);
            read = true;
        });
    if (!read) unreadable_.insert(id);
    if (!reminder) return nullptr;
    return &model_.add(*reminder);
}

const DueEntry* ReminderHandler::Reminder(qint32 id) { return lookUp(id); }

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
    });
}

void ReminderHandler::CloseRemindersOf(qint32 id) {
    mPopup::ClosePopupsOf(id);
    UnloadReminderWindows(id);
}

mail::ReminderKey ReminderHandler::keyOf(qint32 id) const { return {gDatabasePath, id}; }

bool ReminderHandler::stillDue(const mail::ReminderKey& key) const {
    return key.database == gDatabasePath && gForm1 != nullptr &&
           findRecord(*gForm1->repTasksShow, key.reminderId) != nullptr;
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
