#pragma once
// The due reminders as the reminder handling knows them: each TasksShow row that the due list
// shows, read once from the database into typed fields, with its handling state and the text
// of its last failed action. The state lives here, never in the list's cells: the list only
// shows the reminders, and a refill of the list neither loses a send nor gives its result to
// another reminder.
//
// What the model never holds: the e-mail password, nor its reference (the mail request reads
// the reference by the reminder's ID when the e-mail is handed over).

#include "runtime/dao/Database.h"
#include "scheduler/TaskLists.h"

#include <QString>
#include <optional>
#include <unordered_map>

namespace reminders {

/// AcionType: what a reminder does besides its sound.
enum ActionKind : qint16 { SoundOnly = 0, Message = 1, OpenOrRun = 2, Email = 3 };

struct DueReminder {
    /// The TasksShow row, or the occurrence owed to the database in its place.
    scheduler::OccurrenceKey key;
    qint32 taskId = 0;       ///< TaskID (0 when empty)
    qint32 originTaskId = 0; ///< BasedID, or TaskID when BasedID is empty: the task to find
    qint16 type = -1;        ///< Type (TaskType); -1 when empty
    QString note;
    qint16 action = -1;      ///< AcionType; -1 when empty (no step handles it)
    bool objectIsFile = false;
    bool actionIsRun = false;
    bool askBeforeAction = false;
    QString objectPath;
    bool emailAskBeforeAction = false;
    QString smtpServer;
    qint32 port = 0;         ///< 0 when empty
    QString sender;
    QString recipient;
    QString subject;
    QString message;
    qint16 priority = 0;
    qint16 format = 0;
    bool authentication = false;
    QString userName;
    /// The row names an e-mail password (the reminder window shows a mask for it).
    bool hasPassword = false;
    qint16 soundType = 0;
    QString soundPath;
};

/// The TasksShow row, or the owed occurrence, that `key` names; nothing when it is gone.
std::optional<DueReminder> ReadDueReminder(const dao::Database& database, const scheduler::OccurrenceKey& key);
/// The same read outside the error framework: a value it cannot read throws the VbError and
/// leaves the report to the caller.
std::optional<DueReminder> ReadDueRow(const dao::Database& database, const scheduler::OccurrenceKey& key);

/// How far the handling of a reminder has come.
enum class ReminderState {
    Pending,          ///< the pass still has to handle it
    Handled,          ///< its popup is shown (it waits for the user), or its action was started
    EmailHandedOver,  ///< the mail service has its e-mail; the pass collects the result
};

struct DueEntry {
    DueReminder reminder;
    ReminderState state = ReminderState::Pending;
    /// The text of the last failed action (whole; the database keeps the first 255
    /// characters). Empty while none failed since the lists were last filled.
    QString lastError;
};

/// The reminders by what they stand for. An entry stays valid until it is removed or the model
/// is cleared; look it up again after anything that may remove it.
class DueReminderModel {
public:
    DueEntry* find(const scheduler::OccurrenceKey& key);
    DueEntry& add(const DueReminder& reminder);
    void remove(const scheduler::OccurrenceKey& key) { entries_.erase(key); }
    void clear() { entries_.clear(); }
    /// Forgets the entries whose key `keep` rejects (reminders no longer due).
    template <class Keep>
    void keepOnly(Keep keep) {
        std::erase_if(entries_, [&keep](const auto& entry) { return !keep(entry.first); });
    }
    int count() const { return static_cast<int>(entries_.size()); }

private:
    struct KeyHash {
        size_t operator()(const scheduler::OccurrenceKey& key) const { return qHash(key); }
    };
    /// Node by node: an entry stays where it is while others are added.
    std::unordered_map<scheduler::OccurrenceKey, DueEntry, KeyHash> entries_;
};

}  // namespace reminders
