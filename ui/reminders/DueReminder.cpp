#include "ui/reminders/DueReminder.h"

#include "ui/editor/ClosingRecordset.h"

#include "core/ErrTrap.h"
#include "runtime/dao/Recordset.h"
#include "storage/OwedFacts.h"

namespace reminders {

namespace {

QString text(const vb::Variant& v) { return v.isNull() || v.isEmpty() ? QString() : v.toString(); }
bool flag(const vb::Variant& v) { return !v.isNull() && !v.isEmpty() && v.toBool(); }
qint16 integer(const vb::Variant& v, qint16 otherwise) {
    return v.isNull() || v.isEmpty() ? otherwise : v.toInteger();
}
qint32 longValue(const vb::Variant& v) { return v.isNull() || v.isEmpty() ? 0 : v.toLong(); }

}  // namespace

std::optional<DueReminder> ReadDueReminder(const dao::Database& database, qint32 id) {
    return ErrTrap::passOn("mPopup.ReadDueReminder(pTag)", ErrTrap::args(id),
                           [&]() -> std::optional<DueReminder> { return ReadDueRow(database, id); });
}

std::optional<DueReminder> ReadDueRow(const dao::Database& database, qint32 id) {
    // An owed reminder has no row yet: its task's row holds the same fields.
    const storage::OwedFact* owed = id < 0 ? storage::owedFacts().factOfRow(id) : nullptr;
    if (id < 0 && owed == nullptr) return std::nullopt;
    editor::ClosingRecordset rs(
        owed != nullptr ? database.OpenRecordset(QStringLiteral("SELECT * FROM Tasks WHERE ID = ?"), dao::dbOpenSnapshot,
                                                 {vb::Variant(owed->taskId)})
                        : database.OpenRecordset(QStringLiteral("SELECT * FROM TasksShow WHERE ID = ?"),
                                                 dao::dbOpenSnapshot, {vb::Variant(id)}));
    if (rs.get().Eof()) return std::nullopt;
    DueReminder r;
    r.id = id;
    r.taskId = owed != nullptr ? owed->taskId : longValue(rs["TaskID"]);
    const vb::Variant based = rs["BasedID"];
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
    r.hasPassword = !text(rs["EmailPassword"]).isEmpty();
    r.soundType = integer(rs["SoundType"], 0);
    r.soundPath = text(rs["SoundPath"]);
    return r;
}

DueEntry* DueReminderModel::find(qint32 id) {
    const auto it = entries_.find(id);
    return it == entries_.end() ? nullptr : &it->second;
}

DueEntry& DueReminderModel::add(const DueReminder& reminder) {
    DueEntry& entry = entries_[reminder.id];
    entry = DueEntry{reminder, ReminderState::Pending, {}};
    return entry;
}

}  // namespace reminders
