#include "scheduler/mCheckTasksText.h"

#include "scheduler/TaskRecordReader.h"
#include "scheduler/mCheckTasksDue.h"

#include "core/ErrTrap.h"
#include "core/ProgramState.h"
#include "core/mCommonValues.h"
#include "runtime/vb/Variant.h"
#include "runtime/vb/VbError.h"
#include "texts/InterfaceTexts.h"

#include <QLocale>
#include <QStringList>
#include <QTime>
#include <vector>

namespace mCheckTasks {

namespace {

using scheduler::TaskRecord;
using vb::Variant;
using vb::VbDate;

const QString kBlank = QStringLiteral(" ");
constexpr int kMinutesPerDay = 24 * 60;
const QString kSeparator = QStringLiteral(", ");

/// The words of one repeating kind.
struct UnitTexts {
    const QString& every;
    const QString& singular;
    const QString& plural;
};

UnitTexts unitTextsOf(qint16 type) {
    switch (type) {
    case scheduler::ttHourly: return {lggIntervalEveryHour, lggIntervalHour, lggIntervalHours};
    case scheduler::ttDaily: return {lggIntervalEveryDay, lggIntervalDay, lggIntervalDays};
    case scheduler::ttWeekly: return {lggIntervalEveryWeek, lggIntervalWeek, lggIntervalWeeks};
    case scheduler::ttMonthly: return {lggIntervalEveryMonth, lggIntervalMonth, lggIntervalMonths};
    default: return {lggIntervalEveryYear, lggIntervalYear, lggIntervalYears};
    }
}

/// "Every hour", "Every 3 hours": only the plural unit is lower-cased.
QString intervalPhrase(const TaskRecord& task, qint16 type) {
    const UnitTexts words = unitTextsOf(type);
    const qint32 interval = task.Interval.toLong();
    if (interval == 1) return words.every + kBlank + words.singular;
    return words.every + kBlank + QString::number(interval) + kBlank + words.plural.toLower();
}

/// A stored value as the sentence shows it unconverted; Null shows as nothing.
QString asStored(const Variant& value) { return value.isNull() ? QString() : value.toString(); }

/// The task's time of day in the locale's format.
QString timeOfTask(const TaskRecord& task) {
    const VbDate time = task.Time.toDate();
    return LocaleTimeText(vb::Hour(time), vb::Minute(time));
}

/// The time of a daily hour at the task's minute of the hour.
QString dailyTime(qint32 hour, const TaskRecord& task) {
    const qint32 minute = task.Minutes.toLong();
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59) vb::Raise(vb::err::kTypeMismatch);
    return LocaleTimeText(hour, minute);
}

const QString* ordinalWord(qint32 occurrence) {
    switch (occurrence) {
    case 0: return &lggFirst;
    case 1: return &lggSecond;
    case 2: return &lggThird;
    case 3: return &lggFourth;
    case 4: return &lggLast;
    default: return nullptr;
    }
}

/// "last Friday": an occurrence or weekday out of range leaves its word out.
QString nthWeekdayPhrase(const TaskRecord& task) {
    QString phrase;
    if (const QString* ordinal = ordinalWord(task.Day.toLong())) phrase = ordinal->toLower() + kBlank;
    if (!task.Line.isNull()) {
        const qint32 weekday = task.Line.toLong();
        if (weekday >= 1 && weekday <= 7) phrase += WeekdayName(weekday, gFirstDayOfWeek);
    }
    return phrase;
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

QString singleForm(const TaskRecord& task, bool IsPostponedTime) {
    if (task.Type.isNull()) return {};
    const qint16 type = task.Type.toInteger();
    switch (type) {
    case scheduler::ttHourly:
        return intervalPhrase(task, type) + kBlank + lggAt + kBlank + asStored(task.Line) + kBlank +
               lggMinutess.toLower();
    case scheduler::ttDaily:
        return intervalPhrase(task, type) + kBlank + lggAt + kBlank + dailyTime(task.Line.toLong(), task);
    case scheduler::ttWeekly:
        return intervalPhrase(task, type) + kBlank + lggOn + kBlank +
               WeekdayName(task.Line.toLong(), gFirstDayOfWeek) + kBlank + lggAt + kBlank + timeOfTask(task);
    case scheduler::ttMonthly:
        if (task.Day.isNull())
            return intervalPhrase(task, type) + kBlank + lggOnDay + kBlank + asStored(task.Line) + kBlank +
                   lggAt + kBlank + timeOfTask(task);
        return intervalPhrase(task, type) + kBlank + lggOnThe + kBlank + nthWeekdayPhrase(task) + kBlank +
               lggAt + kBlank + timeOfTask(task);
    case scheduler::ttYearly:
        return intervalPhrase(task, type) + kBlank + lggIn + kBlank + MonthName(task.Line.toLong()) + kBlank +
               lggOnDay + kBlank + task.Day.toString() + kBlank + lggAt + kBlank + timeOfTask(task);
    case scheduler::ttOnce:
        return dateText(task.Time);
    case scheduler::ttPostponed:
        return IsPostponedTime ? postponedReminderText(task) : dateText(task.Time);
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

QString listPrefix(qint16 type, const TaskRecord& task) {
    switch (type) {
    case scheduler::ttHourly:
    case scheduler::ttDaily: return intervalPhrase(task, type) + kBlank + lggAt + kBlank;
    case scheduler::ttWeekly: return intervalPhrase(task, type) + kBlank + lggOn + kBlank;
    case scheduler::ttMonthly: return intervalPhrase(task, type) + kBlank + lggOnDays + kBlank;
    default: return intervalPhrase(task, type) + kBlank + lggIn + kBlank;
    }
}

QString listSuffix(qint16 type, const TaskRecord& task) {
    switch (type) {
    case scheduler::ttHourly: return kBlank + lggMinutess.toLower();
    case scheduler::ttDaily: return {};
    case scheduler::ttWeekly:
    case scheduler::ttMonthly: return kBlank + lggAt + kBlank + timeOfTask(task);
    default:
        return kBlank + lggOnDay + kBlank + task.Day.toString() + kBlank + lggAt + kBlank + timeOfTask(task);
    }
}

QString listForm(const TaskRecord& task) {
    const qint16 type = task.Type.isNull() ? qint16(-1) : task.Type.toInteger();
    const bool repeating = scheduler::IsRepeatingType(type);
    QString items;
    for (const QString& piece : task.Line.toString().split(QLatin1Char('|'))) {
        const qint32 n = Variant(piece).toLong();
        if (repeating) items += listItem(type, n, task) + kSeparator;
    }
    // A Line with several values on a kind without a list form has no sentence.
    if (items.isEmpty()) vb::Raise(vb::err::kInvalidProcedureCall);
    items.chop(kSeparator.size());
    const qsizetype lastSeparator = items.lastIndexOf(kSeparator);
    if (lastSeparator >= 0) items.replace(lastSeparator, kSeparator.size(), kBlank + lggAnd + kBlank);
    return listPrefix(type, task) + items + listSuffix(type, task);
}

ErrTrap::ReportValue recordsetValue() { return ErrTrap::ReportValue::object(QStringLiteral("Recordset")); }

}  // namespace

QString WeekdayName(qint32 n, int firstDayOfWeek) {
    if (n < 1 || n > 7) vb::Raise(vb::err::kInvalidProcedureCall);
    const int vbDay = (firstDayOfWeek - 1 + n - 1) % 7 + 1;  // 1 Sunday .. 7 Saturday
    const int qtDay = vbDay == vb::vbSunday ? 7 : vbDay - 1;  // 1 Monday .. 7 Sunday
    return QLocale().standaloneDayName(qtDay, QLocale::LongFormat);
}

QString MonthName(qint32 n) {
    if (n < 1 || n > 12) vb::Raise(vb::err::kInvalidProcedureCall);
    return QLocale().standaloneMonthName(n, QLocale::LongFormat);
}

QString LocaleTimeText(int hours, int minutes) {
    // The locale's short time format has no seconds; it alone picks 12 or 24 hours. Asking
    // the system locale is slow and a list asks for the same few minutes thousands of times:
    // each minute's text is kept while the default locale stays the same.
    const QTime time(hours, minutes);
    const QLocale locale;
    thread_local QLocale textsLocale;
    thread_local std::vector<QString> texts;
    if (!time.isValid()) return locale.toString(time, QLocale::ShortFormat);
    if (texts.empty() || locale != textsLocale) {
        texts.assign(kMinutesPerDay, QString());
        textsLocale = locale;
    }
    QString& text = texts[static_cast<size_t>(hours * 60 + minutes)];
    if (text.isNull()) text = locale.toString(time, QLocale::ShortFormat);
    return text;
}

QString ShowResumeInList(const TaskRecord& task) {
    const ErrTrap::ReportValue rstWork = recordsetValue();
    return ErrTrap::passOn("mDateTime.ShowResumeInList(rstWork)", ErrTrap::args(rstWork),
                           [&] { return listForm(task); });
}

QString ScheduledText(const TaskRecord& task, bool IsPostponedTime) {
    const ErrTrap::ReportValue rstWork = recordsetValue();
    return ErrTrap::passOn("mCheckTasks.ScheduledText(rstWork,IsPostponedTime)",
                           ErrTrap::args(rstWork, IsPostponedTime), [&] {
        if (!task.Line.isNull() && task.Line.toString().contains(QLatin1Char('|')))
            return ShowResumeInList(task);
        return singleForm(task, IsPostponedTime);
    });
}

QString ScheduledText(const dao::Recordset& rstWork, bool IsPostponedTime) {
    return ScheduledText(scheduler::TaskRecordReader(rstWork).read(), IsPostponedTime);
}

}  // namespace mCheckTasks
