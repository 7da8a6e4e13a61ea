#pragma once
// The task editor's settings as plain values, read from its controls as they stand (saved or
// not): the schedule page through its 24-hour pickers, and the action page. The summary,
// the validation and the row written on save are computed from these, without widgets.

#include "runtime/vb/VbDate.h"

#include <QString>
#include <array>

namespace editor {

/// A time of day of an hour picker and a minutes picker.
struct ClockTime {
    int hour = 0;
    int minute = 0;
    bool operator==(const ClockTime&) const = default;
};

struct ScheduleSettings {
    /// The list index of the kind list: the task's Type, -1 while nothing is selected.
    int kind = -1;
    std::array<bool, 60> minutes{};   ///< chMinutes 0..59 (hourly)
    std::array<bool, 24> hours{};     ///< chHours 0..23 (daily)
    std::array<bool, 7> weekdays{};   ///< chWeekdays 1..7 at 0..6, counted from firstDayOfWeek
    std::array<bool, 31> days{};      ///< chDays 1..31 at 0..30 (monthly)
    std::array<bool, 12> months{};    ///< chMonths 1..12 at 0..11 (yearly)
    bool onNthWeekday = false;        ///< chTheWeekDay
    int weekdayOccurrence = 0;        ///< cmbMWeekDayNumber: 0 first .. 4 last
    int weekday = 1;                  ///< cmbMWeekDay index + 1, counted from firstDayOfWeek
    /// The every-N lists of the kinds hourly .. yearly.
    std::array<int, 5> intervals{1, 1, 1, 1, 1};
    int dailyMinute = 0;
    ClockTime weeklyTime, monthlyTime, yearlyTime, onceTime;
    int yearlyDay = 1;
    vb::VbDate onceDate;   ///< the calendar's date
    // The event period.
    vb::VbDate startDate;  ///< the start date picker's date (no time of day)
    vb::VbDate endDate;
    int startHour = 0;     ///< the hourly kind's start hour ("HH:00")
    int endHour = 0;       ///< the hourly kind's end hour ("HH:59")
    int startMonth = 1, startYear = 2000, endMonth = 1, endYear = 2000;  ///< yearly kind
    bool hasEnd = false;
    // When to remind.
    int plannedOption = -1;  ///< the chosen option 0..4, -1 none
    int beforeType = -1;     ///< the lead-time unit's list index
    int beforeValue = -1;    ///< the lead-time amount's list index (= the amount)
    vb::VbDate specifiedDate;
    ClockTime specifiedTime;
    bool active = true;
    /// 1 Sunday .. 7 Saturday: the numbering of the weekday boxes and lists.
    int firstDayOfWeek = vb::vbSunday;

    bool operator==(const ScheduleSettings&) const = default;
};

struct ActionSettings {
    bool messageOn = false;  ///< chEnableMessage
    bool taskOn = false;     ///< chEnableTask
    bool emailOn = false;    ///< chEnableEmail
    QString note;
    bool objectIsFile = true;   ///< opFileFolder option 0
    bool actionIsRun = true;    ///< opRunExplorer option 0
    bool askBeforeTask = false;
    QString objectPath;
    bool emailDefaultSettings = true;  ///< opEmail option 0
    bool askBeforeEmail = false;
    QString server, port, from, to, subject, message, userName, password;
    int priority = 0;  ///< cmbPriority index
    int format = 0;    ///< cmbMailFormat index
    bool authentication = false;
    int soundOption = 1;   ///< opSound: 0 none, 1 default, 2 the task's own file
    QString soundPath;     ///< the text of fdDefaultSound

    bool operator==(const ActionSettings&) const = default;
};

/// The task's action code (AcionType): 1 message, 2 open or run, 3 e-mail, 0 sound only.
int ActionType(const ActionSettings& action);
/// True when the task's action is the e-mail: the only action that uses, and so keeps, a
/// password.
bool SendsEmail(const ActionSettings& action);

}  // namespace editor
