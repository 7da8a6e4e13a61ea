/*
 * Reads the reminder behind a key into a DueReminder and keeps reminders with their state in
 * DueReminderModel. ReadDueReminder runs ReadDueRow under an error trap that adds its name and the
 * key's id. ReadDueRow picks the table, TasksShow for a due row or Tasks for an owed reminder
 * without one, and turns null or empty columns into plain defaults.
 */
#include "ui/reminders/DueReminder.h"

#include "ui/editor/ClosingRecordset.h"

#include "core/ErrTrap.h"
#include "runtime/dao/Recordset.h"
#include "scheduler/OwedRecording.h"
#include "storage/OwedFacts.h"

namespace reminders {

namespace {

QString text(const vb::Variant& v) { return v.isNull() || v.isEmpty() ? QString() : v.toString(); }
bool flag(const vb::Variant& v) { return !v.isNull() && !v.isEmpty() && v.toBool(); }
// The caller picks the fallback: type and action use -1, so a missing code is not mistaken for
// code 0.
qint16 integer(const vb::Variant& v, qint16 otherwise) {
    return v.isNull() || v.isEmpty() ? otherwise : v.toInteger();
}
qint32 longValue(const vb::Variant& v) { return v.isNull() || v.isEmpty() ? 0 : v.toLong(); }

}  // namespace

std::optional<DueReminder> ReadDueReminder(const dao::Database& database, const scheduler::OccurrenceKey& key) {
    return ErrTrap::passOn("mPopup.ReadDueReminder(pTag)", ErrTrap::args(key.id),
                           [&]() -> std::optional<DueReminder> { return ReadDueRow(database, key); });
}

std::optional<DueReminder> ReadDueRow(const dao::Database& database, const scheduler::OccurrenceKey& key) {
    // An owed reminder has no row yet: its task's row holds the same fields.
    const storage::OwedFact* owed = key.isOwed() ? scheduler::OwedFactById(storage::owedFacts(), key.id) : nullptr;
    // The key is owed but its fact is gone, so there is nothing to read. Past this line, a null
    // owed means that the key names a due row.
    if (key.isOwed() && owed == nullptr) return std::nullopt;
    // One answered while the file could not be written has its due row still, which outlives a
    // one-time task.
    const qint32 dueRow = owed == nullptr                             ? *key.rowId()
                          : owed->action != storage::OwedAction::None ? scheduler::DueRowOf(database, *owed)
                                                                      : 0;
    // A dueRow of 0 selects the task itself: an unanswered owed reminder of task 12 reads Tasks
    // with ID 12, while a key for row 40 reads TasksShow with ID 40.
    editor::ClosingRecordset rs(
        dueRow == 0 ? database.OpenRecordset(QStringLiteral("SELECT * FROM Tasks WHERE ID = ?"), dao::dbOpenSnapshot,
                                             {vb::Variant(owed->taskId)})
                    : database.OpenRecordset(QStringLiteral("SELECT * FROM TasksShow WHERE ID = ?"), dao::dbOpenSnapshot,
                                             {vb::Variant(dueRow)}));
    if (rs.get().Eof()) return std::nullopt;
    DueReminder r;
    r.key = key;
    // The fact supplies the task's ID for an owed reminder, so TaskID is read just for rows of
    // TasksShow.
    r.taskId = owed != nullptr ? owed->taskId : longValue(rs["TaskID"]);
    const vb::Variant based = rs["BasedID"];
    // Without a BasedID the task is its own origin.
    r.originTaskId = based.isNull() || based.isEmpty() ? r.taskId : based.toLong();
    r.type = integer(rs["Type"], -1);
    r.note = text(rs["Note"]);
    r.action = integer(rs["AcionType"], -1);
    r.objectIsFile = flag(rs["TaskObjectIsFile"]);
    r.actionIsRun = flag(rs["TaskActionIsRun"]);
    r.askBeforeAction = flag(rs["TaskAskBeforeAction"]);
    r.objectPath = text(rs["TaskObjectPath"]);
    r.emailAskBeforeAction = flag(rs["EmailAskBeforeAction"]);
    r.smtpServer = text(rs["EmailSMTPServer"]);
    r.port = longValue(rs["EmailPort"]);
    r.sender = text(rs["EmailSender"]);
    r.recipient = text(rs["EmailRecipient"]);
    r.subject = text(rs["EmailSubject"]);
    r.message = text(rs["EmailMessage"]);
    r.priority = integer(rs["EmailPriority"], 0);
    r.format = integer(rs["EmailFormat"], 0);
    r.authentication = flag(rs["EmailAuthentication"]);
    r.userName = text(rs["EmailUserName"]);
    // Just the presence of a password is noted; its text is not copied into the reminder.
    r.hasPassword = !text(rs["EmailPassword"]).isEmpty();
    r.soundType = integer(rs["SoundType"], 0);
    r.soundPath = text(rs["SoundPath"]);
    return r;
}

// The pointer leads into the model's own entry and must not be used after that entry is removed.
DueEntry* DueReminderModel::find(const scheduler::OccurrenceKey& key) {
    const auto it = entries_.find(key);
    return it == entries_.end() ? nullptr : &it->second;
}

DueEntry& DueReminderModel::add(const DueReminder& reminder) {
    // A key already present is overwritten: its entry goes back to Pending and loses what it had
    // gathered.
    DueEntry& entry = entries_[reminder.key];
    entry = DueEntry{reminder, ReminderState::Pending, {}};
    return entry;
}

}  // namespace reminders
