/*
 * Checks the editor's settings before a save and words the question about days that short months
 * lack. FirstFailure runs the checks in a fixed order and stops at the first that fails, returning
 * its message together with the field to show. The current time is passed in, so one call judges
 * everything against the same moment. The e-mail check stands apart because it also serves callers
 * outside the save.
 */
#include "ui/editor/EditorValidation.h"

#include "ui/editor/PortText.h"

#include "mail/MailAddress.h"
#include "mail/MailErrorTexts.h"
#include "runtime/vb/Strings.h"
#include "scheduler/TaskRecord.h"
#include "ui/editor/ScheduleSummary.h"
#include "texts/InterfaceTexts.h"

#include <QStringList>

namespace editor {

namespace {

using vb::VbDate;

bool blank(const QString& text) { return vb::Trim(text).isEmpty(); }

// Drops any time of day the date carries before setting the new one, so only the given hour and
// minute count.
VbDate atHour(VbDate date, int hour, int minute) {
    return date.datePart().withTimeOf(vb::TimeSerial(hour, minute, 0));
}

CheckFailure wrongEnd(const QString& text) {
    return {text + QLatin1Char(' ') + lggPleaseCheckReminderSettings + QLatin1Char('.'), CheckedField::End};
}

/// The end of a repeating schedule: not already past, not before its start.
std::optional<CheckFailure> endFailure(const ScheduleSettings& s, VbDate now) {
    // One-time kinds and open-ended schedules have no end to check.
    if (!s.hasEnd || !scheduler::IsRepeatingType(static_cast<qint16>(s.kind))) return std::nullopt;
    const VbDate today = now.datePart();
    if (s.kind == scheduler::ttHourly) {
        const VbDate end = atHour(s.endDate, s.endHour, 59);
        // The current time is cut to its full hour, so an end in the running hour still passes.
        // With end hour 10 on today's date the end is 10:59: at 10:30 the test compares 10:00 and
        // passes, at 11:05 it compares 11:00 and fails.
        if (atHour(today, vb::Hour(now), 0) > end) return wrongEnd(lggWrongEndDateThanCurrentHour);
        if (atHour(s.startDate, s.startHour, 0) > end) return wrongEnd(lggWrongEndDateThanStartHour);
        return std::nullopt;
    }
    if (s.kind == scheduler::ttYearly) {
        // Both sides are set to the first of their month, so an end in the current month or in the
        // start month passes.
        const VbDate endMonth = vb::DateSerial(s.endYear, s.endMonth, 1);
        if (endMonth < vb::DateSerial(vb::Year(now), vb::Month(now), 1)) return wrongEnd(lggWrongEndDateThanCurrent);
        if (endMonth < vb::DateSerial(s.startYear, s.startMonth, 1)) return wrongEnd(lggWrongEndDateThanStart);
        return std::nullopt;
    }
    if (s.endDate.datePart() < today) return wrongEnd(lggWrongEndDateThanCurrent);
    if (s.endDate.datePart() < s.startDate.datePart()) return wrongEnd(lggWrongEndDateThanStart);
    return std::nullopt;
}

/// The action of the first ticked switch, and the sound of a task without one.
std::optional<CheckFailure> actionFailure(const ActionSettings& action) {
    // Follows the same precedence as ActionType: with message and e-mail both ticked, only the
    // note is checked and incomplete e-mail fields do not block the save.
    if (action.messageOn) {
        if (blank(action.note)) return CheckFailure{lggEmptyMessage, CheckedField::Note};
    } else if (action.taskOn) {
        if (blank(action.objectPath)) return CheckFailure{lggSelectFileOrFolder, CheckedField::ObjectPath};
    } else if (action.emailOn) {
        if (auto failure = EmailFailure(action)) return failure;
    }
    // "Selected sound" without a file plays nothing: a task that only plays its sound then
    // does nothing at all, and any other task would store a sound that does not exist.
    const bool ownSoundMissing = action.soundOption == 2 && blank(action.soundPath);
    const bool hasSound = action.soundOption == 1 || (action.soundOption == 2 && !ownSoundMissing);
    // Must come before the missing-file check. With no switch ticked and a blank own sound, the
    // user is told that no action is selected; with a valid message, the same sound setting
    // reports the sound field.
    if (ActionType(action) == 0 && !hasSound) return CheckFailure{lggNoActionIsSelected, CheckedField::Action};
    if (ownSoundMissing) return CheckFailure{lggSelectSound, CheckedField::Sound};
    return std::nullopt;
}

}  // namespace

std::optional<CheckFailure> EmailFailure(const ActionSettings& action) {
    const auto unusable = [](const QString& text) { return blank(text) || mail::HasLineBreak(text); };
    if (unusable(action.server)) return CheckFailure{lggSpecifySMTPServer, CheckedField::Server};
    if (blank(action.port) || !IsUsablePort(vb::Trim(action.port))) return CheckFailure{lggSpecifyPort, CheckedField::Port};
    if (unusable(action.from)) return CheckFailure{lggSpecifySender, CheckedField::Sender};
    if (unusable(action.to)) return CheckFailure{lggSpecifyRecipient, CheckedField::Recipient};
    // Unlike the header fields, the body may contain line breaks; it only must not be blank.
    if (blank(action.message)) return CheckFailure{lggSpecifyMessage, CheckedField::EmailMessage};
    if (mail::HasLineBreak(action.subject)) {
        // The text is filled on demand, as it may still be empty at this point.
        if (gErrInvalidSubject.isEmpty()) mail::FillMailErrorTexts();
        return CheckFailure{gErrInvalidSubject, CheckedField::Subject};
    }
    return std::nullopt;
}

std::optional<CheckFailure> FirstFailure(const ScheduleSettings& schedule, const ActionSettings& action, VbDate now) {
    if (auto failure = endFailure(schedule, now)) return failure;
    if (auto failure = actionFailure(action)) return failure;
    if (!HasScheduleItems(schedule)) return CheckFailure{lggEmptyEventDate, CheckedField::ScheduleItems};
    return std::nullopt;
}

QString MonthEndDays(const ScheduleSettings& s) {
    // The month plays no part here: day 29 or later is named whichever month is chosen.
    if (s.kind == scheduler::ttYearly) return s.yearlyDay >= 29 ? QString::number(s.yearlyDay) : QString();
    if (s.kind != scheduler::ttMonthly || s.onNthWeekday) return {};
    QStringList days;
    for (int day = 29; day <= 31; ++day) {
        if (s.days[static_cast<std::size_t>(day - 1)]) days << QString::number(day);
    }
    // Returns early for no day or a single one, since takeLast needs a non-empty list. With 29, 30
    // and 31 ticked, 31 is taken off, the rest joins to "29, 30", and the word for "or" links the
    // two.
    if (days.size() < 2) return days.join(QString());
    const QString last = days.takeLast();
    return days.join(QStringLiteral(", ")) + QLatin1Char(' ') + lggOr + QLatin1Char(' ') + last;
}

// Expects a non-empty result of MonthEndDays; an empty one would leave a gap in the sentence.
QString MonthEndQuestion(const QString& days) {
    return lgg293031_1 + QLatin1Char(' ') + days + QLatin1Char(' ') + lgg293031_2;
}

}  // namespace editor
