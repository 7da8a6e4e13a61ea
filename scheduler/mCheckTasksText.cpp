#include "scheduler/mCheckTasksText.h"

#include "scheduler/TaskRecordReader.h"
#include "scheduler/mCheckTasksDue.h"

#include "core/ErrTrap.h"
#include "core/ProgramState.h"
#include "core/mCommonValues.h"
#include "runtime/os/LocaleInfo.h"
#include "runtime/os/Services.h"
#include "runtime/vb/AsciiText.h"
#include "runtime/vb/Variant.h"
#include "runtime/vb/VbError.h"
#include "texts/InterfaceTexts.h"
#include "texts/SentenceWords.h"

#include <QStringList>
#include <QTime>

namespace mCheckTasks {

namespace {

using scheduler::TaskRecord;
using vb::Variant;
using vb::VbDate;

/// A stored value as the sentence shows it unconverted; Null shows as nothing.
QString asStored(const Variant& value) { return value.isNull() ? QString() : value.toString(); }

/// How the sentence is built from its parts. Strictly, a part that the row's values cannot
/// give fails the sentence (the error says which value). Saying what it can, such a part is
/// written as its value is stored, or left out, and the sentence goes on: the lists show every
/// row, however odd, and report it.
class SentenceParts {
public:
    explicit SentenceParts(bool saysWhatItCan) : saysWhatItCan_(saysWhatItCan) {}

    /// `make()`, or `instead()` when it fails on the row's values and the sentence says what
    /// it can.
    template <class Make, class Instead>
    auto operator()(Make&& make, Instead&& instead) const -> decltype(make()) {
        if (!saysWhatItCan_) return make();
        try {
            return make();
        } catch (const vb::VbError&) {
            return instead();
        }
    }
    /// The same with the value as stored in place of the part.
    template <class Make>
    QString orStored(Make&& make, const Variant& stored) const {
        return (*this)(std::forward<Make>(make), [&] { return asStored(stored); });
    }

private:
    bool saysWhatItCan_;
};

/// "Every hour", "Every 3 hours".
QString intervalPhrase(const TaskRecord& task, qint16 type, const SentenceParts& part) {
    return part(
        [&] {
            const qint32 interval = task.Interval.toLong();
            return texts::intervalPhrase(type, interval == 1, QString::number(interval));
        },
        [&] { return texts::intervalPhrase(type, false, asStored(task.Interval)); });
}

/// The task's time of day in the locale's format.
QString timeOfTask(const TaskRecord& task, const SentenceParts& part) {
    return part.orStored(
        [&] {
            const VbDate time = task.Time.toDate();
            return LocaleTimeText(vb::Hour(time), vb::Minute(time));
        },
        task.Time);
}

/// The time of a daily hour at the task's minute of the hour.
QString dailyTime(qint32 hour, const TaskRecord& task) {
    const qint32 minute = task.Minutes.toLong();
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59) vb::Raise(vb::err::kTypeMismatch);
    return LocaleTimeText(hour, minute);
}

/// The ordinal of an Nth-weekday row ("last"); an occurrence out of range leaves it out.
QString nthOrdinal(const TaskRecord& task, const SentenceParts& part) {
    return part(
        [&] {
            const QString* ordinal = texts::ordinalInSentence(task.Day.toLong());
            return ordinal != nullptr ? *ordinal : QString();
        },
        [] { return QString(); });
}

/// The weekday of an Nth-weekday row; a weekday out of range (or none) leaves it out.
QString nthWeekday(const TaskRecord& task, const SentenceParts& part) {
    if (task.Line.isNull()) return {};
    return part(
        [&] {
            const qint32 weekday = task.Line.toLong();
            return weekday >= 1 && weekday <= 7 ? WeekdayName(weekday, gFirstDayOfWeek) : QString();
        },
        [] { return QString(); });
}

/// The list text of a stored date.
QString dateText(const Variant& value) { return mCommon::ReportDateTimeFormat(value.toDate(), -1); }

/// When a postponed reminder comes; the callers ask only for tasks that remind at start-up
/// or at a specified time, the other options give their reminder time.
QString postponedReminderText(const TaskRecord& task) {
    const qint16 option = PlannedOptionOf(task);
    if (option == scheduler::poEachStart) return lggAtEachStartup;
    if (option == scheduler::poNextStart) return lggAtNextStartup;
    if (option == scheduler::poAtSpecifiedTime) return dateText(task.SpecifiedTime);
    VbDate reminder = task.Time.toDate();
    if (option == scheduler::poBefore)
        reminder = MyDateAdd(task.BeforeType.toInteger(), task.BeforeValue.toInteger(), -1, reminder);
    return mCommon::ReportDateTimeFormat(reminder, -1);
}

/// The task's Type, -1 for Null (and, saying what it can, for a Type that is no number).
qint16 kindOf(const TaskRecord& task, const SentenceParts& part) {
    if (task.Type.isNull()) return -1;
    return part([&] { return task.Type.toInteger(); }, [] { return qint16(-1); });
}

/// The parts of a repeating kind's sentence but its items: the interval, and the time of day,
/// the day and the ordinal where the kind's sentence names them.
texts::ScheduleSentence sentenceOf(const TaskRecord& task, qint16 type, const SentenceParts& part) {
    texts::ScheduleSentence sentence;
    sentence.kind = type;
    sentence.interval = intervalPhrase(task, type, part);
    if (type == scheduler::ttWeekly || type == scheduler::ttMonthly || type == scheduler::ttYearly)
        sentence.time = timeOfTask(task, part);
    if (type == scheduler::ttYearly) sentence.day = part.orStored([&] { return task.Day.toString(); }, task.Day);
    return sentence;
}

/// The single form's one item of a repeating kind, as the row stores it in Line.
QString singleItem(const TaskRecord& task, qint16 type, const SentenceParts& part) {
    switch (type) {
    case scheduler::ttDaily: return part.orStored([&] { return dailyTime(task.Line.toLong(), task); }, task.Line);
    case scheduler::ttWeekly:
        return part.orStored([&] { return WeekdayName(task.Line.toLong(), gFirstDayOfWeek); }, task.Line);
    case scheduler::ttYearly: return part.orStored([&] { return MonthName(task.Line.toLong()); }, task.Line);
    default: return asStored(task.Line);  // a minute or a day of the month, as stored
    }
}

QString singleForm(const TaskRecord& task, qint16 type, bool IsPostponedTime, const SentenceParts& part) {
    if (scheduler::IsRepeatingType(type)) {
        texts::ScheduleSentence sentence = sentenceOf(task, type, part);
        // A monthly row with a Day names the Nth weekday (Day the occurrence, Line the weekday).
        if (type == scheduler::ttMonthly && !task.Day.isNull()) {
            sentence.onNthWeekday = true;
            sentence.ordinal = nthOrdinal(task, part);
            sentence.items = {nthWeekday(task, part)};
        } else {
            sentence.items = {singleItem(task, type, part)};
        }
        return texts::scheduleSentence(sentence);
    }
    switch (type) {
    case scheduler::ttOnce:
        return part.orStored([&] { return dateText(task.Time); }, task.Time);
    case scheduler::ttPostponed:
        if (IsPostponedTime) return part([&] { return postponedReminderText(task); }, [] { return QString(); });
        return part.orStored([&] { return dateText(task.Time); }, task.Time);
    default:
        return {};
    }
}

/// One item of the list form.
QString listItem(qint16 type, qint32 n, const TaskRecord& task) {
    switch (type) {
    case scheduler::ttHourly:
    case scheduler::ttMonthly: return QString::number(n);
    case scheduler::ttDaily: return dailyTime(n, task);
    case scheduler::ttWeekly: return WeekdayName(n, gFirstDayOfWeek);
    default: return MonthName(n);
    }
}

/// The list form of a repeating kind (`type` 0 to 4).
QString listForm(const TaskRecord& task, qint16 type, const SentenceParts& part) {
    texts::ScheduleSentence sentence = sentenceOf(task, type, part);
    for (const QString& piece : task.Line.toString().split(QLatin1Char('|')))
        sentence.items << part([&] { return listItem(type, Variant(piece).toLong(), task); }, [&] { return piece; });
    return texts::scheduleSentence(sentence);
}

/// Only the repeating kinds have a list form: the one-time kinds take their moment from Time
/// alone, whatever Line holds (earlier files store a list of hours with them).
bool hasListForm(const TaskRecord& task, qint16 type) {
    return scheduler::IsRepeatingType(type) && !task.Line.isNull() && task.Line.toString().contains(QLatin1Char('|'));
}

ErrTrap::ReportValue recordsetValue() { return ErrTrap::ReportValue::object(QStringLiteral("Recordset")); }

}  // namespace

QString WeekdayName(qint32 n, int firstDayOfWeek) {
    if (n < 1 || n > 7) vb::Raise(vb::err::kInvalidProcedureCall);
    const int vbDay = (firstDayOfWeek - 1 + n - 1) % 7 + 1;  // 1 Sunday .. 7 Saturday
    return texts::weekdayName(vbDay);
}

QString MonthName(qint32 n) {
    if (n < 1 || n > 12) vb::Raise(vb::err::kInvalidProcedureCall);
    return texts::monthName(n);
}

QString LocaleTimeText(int hours, int minutes) {
    // The user locale's time format without seconds, as every other time of the lists and the
    // editor's summary shows: a task's seconds are always 0 (a locale whose short format has
    // seconds, as the C locale's, would show "15:31:00").
    return os::services().locale().formatTimeWithoutSeconds(QTime(hours, minutes));
}

QString ShowResumeInList(const TaskRecord& task) {
    const ErrTrap::ReportValue rstWork = recordsetValue();
    return ErrTrap::passOn("mDateTime.ShowResumeInList(rstWork)", ErrTrap::args(rstWork), [&] {
        const SentenceParts strictly(false);
        const qint16 type = kindOf(task, strictly);
        // A kind without a list form has no sentence for a list of values.
        if (!scheduler::IsRepeatingType(type)) vb::Raise(vb::err::kInvalidProcedureCall);
        return listForm(task, type, strictly);
    });
}

QString ScheduledText(const TaskRecord& task, bool IsPostponedTime) {
    const ErrTrap::ReportValue rstWork = recordsetValue();
    return ErrTrap::passOn("mCheckTasks.ScheduledText(rstWork,IsPostponedTime)",
                           ErrTrap::args(rstWork, IsPostponedTime), [&] {
        const SentenceParts strictly(false);
        const qint16 type = kindOf(task, strictly);
        if (hasListForm(task, type)) return ShowResumeInList(task);
        return singleForm(task, type, IsPostponedTime, strictly);
    });
}

ScheduleDescription DescribeSchedule(const TaskRecord& task, bool IsPostponedTime) {
    try {
        return {ScheduledText(task, IsPostponedTime), nullptr};
    } catch (const vb::VbError&) {
        const SentenceParts whatItCan(true);
        const qint16 type = kindOf(task, whatItCan);
        const QString text = hasListForm(task, type) ? listForm(task, type, whatItCan)
                                                     : singleForm(task, type, IsPostponedTime, whatItCan);
        // Folds the blanks that the parts left out leave behind.
        return {vb::ascii::withSingleBlanks(text).trimmed(), std::current_exception()};
    }
}

QString ScheduledText(const dao::Recordset& rstWork, bool IsPostponedTime) {
    return ScheduledText(scheduler::TaskRecordReader(rstWork).read(), IsPostponedTime);
}

}  // namespace mCheckTasks
