#pragma once
// The reminder handling of the program (mainwindow::ReminderHandling, installed by the start
// procedure): the pass over the due reminders, carrying out their actions, acknowledging,
// locating and postponing them, the remind-later menu, and the operations on the rows of the
// main window's lists. It works on the main window's lists (gForm1) and the task database.
//
// What it keeps:
// - the due reminders with their states (DueReminderModel): a reminder is pending until the
//   pass handles it, handled while its popup waits for the user or its action runs, and
//   "e-mail handed over" while the mail service sends it; a refill of the lists
//   (CloseAllReminders) makes every reminder pending again;
// - the reminder e-mail that the mail service has (MailTracker), apart from the states, so
//   that a refill or a database switch during a send neither loses the result nor gives it to
//   another reminder.
//
// The pass walks a snapshot of the due list's keys and looks each one up again, in constant time
// (a reminder removed meanwhile is skipped), and never runs inside itself: a pass asked for
// while one runs (a popup closed by it, the mail service's signal) runs once after it. It walks
// in slices bounded by time (core/WorkSlice.h), with a turn of the event loop between two, so
// that thousands of reminders due at once (what a spell of a file that could not be written
// leaves) never hold the window or a request to end. What a slice writes, it writes together at
// its end: the actions it carries out are marked started in one commit before any of them runs
// (storage::DueClaimKeeper::startRuns), and the rows of the reminders done go in one
// transaction. A
// reminder is read from the database when the pass first acts on it; a message waiting for a
// popup's place is read once a place is free, so a pass over many open reminders costs what
// it does now.
//
// A database that is unavailable (storage/DatabaseAvailability.h) never makes an effect run
// twice: a reminder is handled before its sound plays or its action runs, and a removal or a
// failure's text that the database refused is owed and written by a later pass. An action is
// carried out only by the copy of the program that claimed its row (storage/DueClaims.h), and
// waits while the file cannot be written; popups and sounds come all the same.

#include "ui/reminders/DueReminder.h"
#include "ui/reminders/MailTracker.h"

#include "ui/main/WindowOpeners.h"

#include "core/WorkSlice.h"
#include "runtime/controls/CommandBars.h"
#include "storage/DueClaims.h"
#include "storage/DatabaseIdentity.h"
#include "storage/OwedFacts.h"

#include <QObject>
#include <QHash>
#include <QSet>
#include <chrono>
#include <functional>

namespace reminders {

/// What came of the remind-later menu, for the popup or window that opened it.
enum class LaterMenuOutcome {
    Dismissed,  ///< nothing chosen, or "Customize menu items...": the reminder stays as it is
    Done,       ///< a command was carried out on the reminder, or it had gone meanwhile: its
                ///< popups and windows close
};

/// How carrying out a reminder's action went.
enum class RunOutcome {
    Done,           ///< opened, run or shown; or the reminder's e-mail was sent
    Failed,         ///< the failure's text is stored with the reminder, which is pending again
    HandedOver,     ///< the e-mail went to the mail service; the pass collects the result
    Running,        ///< the reminder's e-mail is being sent
    SenderBusy,     ///< the mail service sends another e-mail; nothing changed
    NotApplicable,  ///< no such due reminder, or one without an action
};

class ReminderHandler final : public QObject, public mainwindow::ReminderHandling {
    Q_OBJECT

public:
    ReminderHandler();
    ~ReminderHandler() override;

    /// The handler the program uses, nullptr when another reminder handling is installed.
    static ReminderHandler* installed();

    // mainwindow::ReminderHandling
    void UpdatePopups() override;
    void CloseAllReminders() override;
    void TasksShowOKFromTab() override;
    void TaskShowOK(const scheduler::OccurrenceKey& reminder) override;
    void PopupMenuLater0(bool okIsPresent, const QWidget* opener = nullptr) override;
    void RemindLaterAt(const scheduler::OccurrenceKey& reminder, vb::VbDate newTime, bool eachStartup) override;
    void EditTask(bool isOnce) override;
    void MakeCopy(bool isOnce) override;
    void DeleteTask(bool isOnce) override;
    void TasksLogDelete() override;
    void TasksLogDeleteAll() override;
    void TasksLogReactivate() override;

    // --- What the popups and the reminder windows use --------------------------------------
    /// Carries out the action of the reminder (open, run or show the object; hand over the
    /// e-mail, or collect its result).
    RunOutcome TaskRun(const scheduler::OccurrenceKey& reminder);
    /// The action the user asked for (a popup's Run/Open/Send, the reminder window's OK): a
    /// reminder whose action succeeded is removed, or its removal is owed while the file cannot
    /// take it (the action never runs twice); one whose row another copy took out meanwhile
    /// runs nothing; while the mail service sends another e-mail the user is told so and the
    /// reminder stays pending.
    void RunOnRequest(const scheduler::OccurrenceKey& reminder);
    /// Plays the reminder's sound (while sounds are on); with `canDelete` the reminder is then
    /// removed from the database and the list.
    void MakeSound(const scheduler::OccurrenceKey& reminder, const QString& soundPath, bool canDelete);
    /// Brings the one-time (Type 5, 6) or the repeating list forward, shows its hidden rows and
    /// selects the task `taskId`; says lggCannotFindRecord and answers false when it is gone.
    bool TaskShowSearchAndSelect(qint16 mode, qint32 taskId);
    /// Shows the remind-later menu for `reminder` and returns at once. Once the menu has closed,
    /// the chosen command is carried out on the reminder while it is still due (the lists filled
    /// anew meanwhile take the menu away), and `then` hears what came of it. `opener`: the
    /// button that opened it, below which it shows when a key pressed the button.
    void PopupMenuLater(const scheduler::OccurrenceKey& reminder, bool okIsPresent, const QWidget* opener,
                        std::function<void(LaterMenuOutcome)> then);
    /// Closes the popups and reminder windows that show the reminder.
    void CloseRemindersOf(const scheduler::OccurrenceKey& reminder);
    /// The due reminder (read from the database when first needed); nullptr when the due list
    /// does not hold it.
    const DueEntry* Reminder(const scheduler::OccurrenceKey& reminder);

    // --- The pass in slices -----------------------------------------------------------------
    /// The pass under way goes on for a slice, and the passes asked for meanwhile after it; the
    /// next turn of the event loop calls it while work is left.
    void goOn();
    /// Whether a pass is under way or asked for (goOn goes on with it).
    bool passUnderWay() const { return walking_ || passWanted_; }
    /// How the pass divides its work: the time a slice takes at most (core::WorkSlice), and how
    /// many actions it carries out at most.
    void setSlices(std::chrono::milliseconds time, qsizetype runs);

private:
    /// What one slice of the pass writes together at its end.
    struct SliceWrites {
        /// Actions to carry out, marked started in one commit before any of them runs.
        QList<scheduler::OccurrenceKey> runs;
        /// Reminders whose sound or action was carried out: their rows go.
        QList<scheduler::OccurrenceKey> done;
        /// The texts of failed actions and mails, by due row.
        QHash<qint32, QString> failures;
        /// Rows marked for a run that did not start: held again.
        QList<qint32> notRun;
    };
    /// How many actions a slice carries out at most: they start one by one after its commit.
    static constexpr qsizetype kRunsPerSlice = 16;
    std::chrono::milliseconds sliceTime_ = core::WorkSlice::kTime;
    qsizetype runsPerSlice_ = kRunsPerSlice;

    /// A new pass: what is owed written, the claims looked after, the due list's keys taken.
    bool beginPass();
    /// Looks at the keys of the pass under way that `slice` takes, and writes what they did;
    /// true once the pass has looked at every key.
    bool walk(core::WorkSlice& slice);
    void endPass();
    /// The pass goes on at the next turn of the event loop.
    void continueSoon();
    void handle(const scheduler::OccurrenceKey& key);
    /// The actions of the slice carried out, once their rows are marked.
    void carryOutRuns(SliceWrites& writes);
    /// The rows of the reminders done go, the failures' texts are stored and the rows whose run
    /// did not start are held again, in one transaction; what the file refuses is owed to a
    /// later pass (an owed reminder's answer goes with its fact).
    void writeDone(SliceWrites writes);
    void showPopupFor(const scheduler::OccurrenceKey& key);
    void playSound(const DueReminder& reminder, bool canDelete);
    DueEntry* lookUp(const scheduler::OccurrenceKey& key);
    /// The reminder of the due list's first selected row; nothing without a selection.
    std::optional<scheduler::OccurrenceKey> selectedDueReminder() const;
    /// Whether the due list holds the reminder.
    bool isListed(const scheduler::OccurrenceKey& key) const;
    /// Whether the due list shows the reminder: a message, which waits for a popup's place.
    bool isWaitingMessage(const scheduler::OccurrenceKey& key) const;
    RunOutcome runMail(DueEntry& entry);
    RunOutcome storeFailure(qint32 rowId, const QString& errorText);
    void deleteDueRow(const scheduler::OccurrenceKey& key);
    /// The user's answer to the reminder: `write` writes it. Where the file cannot be written
    /// (known before, or found by the write), the answer to a reminder whose row the database
    /// holds is kept as an owed fact instead (scheduler/OwedAnswer.h) and the user told once;
    /// the reminder leaves the due list all the same. Other errors go on.
    void answer(const scheduler::OccurrenceKey& key, const std::function<void()>& write, storage::OwedAction action,
                vb::VbDate laterTo = {}, bool eachStartup = false);
    /// Takes back the notice that answers are kept once the file can be written and none is
    /// kept any longer for the database in use.
    void takeBackAnswersKept();
    /// The reminder's sound or action was carried out: its row goes, or its removal is owed.
    void removeDone(const scheduler::OccurrenceKey& key);
    /// Takes the row off the due list and forgets the reminder (its row is gone).
    void forget(const scheduler::OccurrenceKey& key);
    /// Writes what earlier passes owe the database (removals, failures' texts) while it takes it.
    void writeWhatIsOwed();
    /// What was owed to a file no longer in use is dropped: its IDs name nothing in this one.
    void forgetWhatIsOwedToAnotherFile();
    /// True when this copy of the program carries out the action of the due row now.
    bool claimedHere(qint32 rowId);
    /// True when another copy claimed the row less than a minute ago: not looked at again yet.
    bool claimedElsewhereLately(qint32 rowId, qint64 nowMs) const;
    /// Every minute (and for rows not looked at yet): renews this copy's claims while another
    /// copy watches them, lists the rows whose holder is gone and lets go of rows that came
    /// back after they were carried out (ClaimUpkeep.cpp).
    void keepClaims();
    mail::ReminderKey keyOf(qint32 rowId) const;
    bool stillDue(const mail::ReminderKey& key) const;
    void connectMailService();

    DueReminderModel model_;
    MailTracker mail_;
    /// Reminders whose row could not be read: reported once, then left alone until a refill.
    QSet<scheduler::OccurrenceKey> unreadable_;
    /// What the database refused and later passes write: removals of reminders whose sound or
    /// action was carried out, and the texts of failures (by due row); for the connection
    /// `owedFor_` (its number and the file's identity).
    QSet<scheduler::OccurrenceKey> removalsOwed_;
    QHash<qint32, QString> failuresOwed_;
    /// Rows marked for an action that did not start, to be held again (their failures' rows are
    /// held again with their texts).
    QSet<qint32> holdsOwed_;
    storage::ConnectedDatabase owedFor_;
    /// Reminders whose action another copy of the program claimed, with the steady time of
    /// the look.
    QHash<qint32, qint64> claimedElsewhere_;
    bool running_ = false;
    bool passWanted_ = false;
    /// The pass under way: the due list's keys it walks, and how far it came.
    QList<scheduler::OccurrenceKey> passKeys_;
    qsizetype passAt_ = 0;
    bool walking_ = false;
    bool continueQueued_ = false;
    /// What the slice under way writes at its end (nullptr outside a slice).
    SliceWrites* slice_ = nullptr;
    /// In the pass running: a popup found no place, so the messages still waiting need not ask.
    bool popupPlacesTaken_ = false;
    bool closingAll_ = false;
    /// The notice that an answer is kept until the file can be written stands (told once while
    /// it does).
    bool answerKeptTold_ = false;
    QObject* mailService_ = nullptr;
    /// The remind-later menu open now, if any (a stale ticket names nothing).
    controls::PopupTicket laterMenu_ = 0;
};

}  // namespace reminders
