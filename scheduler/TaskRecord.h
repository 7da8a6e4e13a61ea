#pragma once
// One row of Tasks as the scheduler reads it: every column as a Variant, exactly as stored,
// so the schedule code applies the language's Null and conversion rules where it uses a value.
// Both the due checks and the next-occurrence and catch-up searches work on this record.

#include "runtime/vb/Variant.h"

namespace scheduler {

/// `Type`: the schedule kinds.
enum TaskType : qint16 {
    ttHourly = 0, ttDaily = 1, ttWeekly = 2, ttMonthly = 3, ttYearly = 4, ttOnce = 5, ttPostponed = 6
};
/// Whether a `Type` value names one of the repeating kinds (hourly to yearly).
inline bool IsRepeatingType(qint16 type) { return type >= ttHourly && type <= ttYearly; }
/// Whether a `Type` value names one of the one-time kinds (once, postponed).
inline bool IsOneTimeType(qint16 type) { return type == ttOnce || type == ttPostponed; }

/// `PlannedOptions`: when a task reminds.
enum PlannedOption : qint16 {
    poAtEvent = 0, poBefore = 1, poAtSpecifiedTime = 2, poNextStart = 3, poEachStart = 4
};
/// `BeforeType`: the unit of the lead time `BeforeValue`.
enum BeforeUnit : qint16 { buMinutes = 0, buHours = 1, buDays = 2, buWeeks = 3, buMonths = 4 };

/// `AcionType`: what a reminder does besides its sound.
enum ActionType : qint16 { atSoundOnly = 0, atMessage = 1, atOpenOrRun = 2, atEmail = 3 };

struct TaskRecord {
    qint32 ID = 0;
    vb::Variant BasedID, PreviousID, Type, Line, Minutes, Time, Day, Note, Done, Active, Created;
    // The common tail of the three task tables, in table order.
    vb::Variant BeforeType, BeforeValue, SpecifiedTime, PlannedOptions, AcionType,
        TaskObjectIsFile, TaskActionIsRun, TaskAskBeforeAction, TaskObjectPath,
        EmailAskBeforeAction, EmailDefaultSettings, EmailSMTPServer, EmailPort, EmailSender,
        EmailRecipient, EmailSubject, EmailMessage, EmailPriority, EmailFormat,
        EmailAuthentication, EmailUserName, EmailPassword, SoundType, SoundPath, ErrorMessage,
        LastTime, Interval, StartTime, EndTime;
};

/// Whether the task's reminder carries out its action without asking the user (a program run or
/// a file opened, an e-mail sent): the copy of the program that claimed its due row does it once
/// that row can be written (storage/DueClaims.h), never while the file cannot be written.
inline bool ActsWithoutAsking(const TaskRecord& task) {
    const auto is = [](const vb::Variant& value) { return !value.isNull() && !value.isEmpty() && value.toBool(); };
    if (task.AcionType.isNull() || task.AcionType.isEmpty()) return false;
    switch (task.AcionType.toInteger()) {
    case atOpenOrRun: return !is(task.TaskAskBeforeAction);
    case atEmail: return !is(task.EmailAskBeforeAction);
    default: return false;
    }
}

}  // namespace scheduler
