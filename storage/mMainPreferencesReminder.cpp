/*
 * Prepares the state that reminders need at program start and keeps part of it for the next run.
 * The start first brings the weekday lists in the database into line with the current first day of
 * the week, then reads the previous run's minute and the owed minute from the settings into
 * globals and stores the present minute over the old one. The owed minute is written separately,
 * whenever the caller reports a new one, and is read back by the next start. gFirstDayOfWeek and
 * the database connection must be ready before the start runs.
 */
#include "storage/mMainPreferencesReminder.h"

#include "core/ErrTrap.h"
#include "core/ProgramState.h"
#include "runtime/dao/Recordset.h"
#include "runtime/dao/TransactionGuard.h"
#include "runtime/vb/Clock.h"
#include "runtime/vb/Settings.h"
#include "runtime/vb/Variant.h"
#include "storage/StorageState.h"
#include "storage/UserMessages.h"
#include "storage/mDateTimeWeekdays.h"

#include <QStringList>

namespace mMain {

namespace {

const QString kWorkTimeSection = QStringLiteral("WorkTime");
const QString kOwedCheckKey = QStringLiteral("owedCheck");

bool isWeekdayCode(qint32 value) { return value >= 1 && value <= 7; }

/// The weekday lists are renumbered and the Options row updated in one transaction, so a
/// failure part-way leaves every row counted from the first day the row still records.
void alignFirstDayOfWeek() {
    // Collected outside the transaction and reported after the commit, so a run that fails and
    // rolls back reports none of these.
    QStringList skipped;
    dao::TransactionGuard transaction(gWorkspace);
    dao::Recordset options = gDatabase.OpenRecordset(QStringLiteral("SELECT * FROM Options"),
                                                     dao::dbOpenDynaset);
    // Without a row there is no earlier first day to convert from: the current one is recorded and
    // the lists stay untouched.
    if (options.RecordCount() == 0) {
        options.AddNew();
        options[u"FirstDayOfWeek"] = qint32(gFirstDayOfWeek);
        options.Update();
    } else {
        const vb::Variant stored = options.Value(u"FirstDayOfWeek");
        if (!stored.isNull() && stored.toLong() != gFirstDayOfWeek) {
            // Checked as a 32-bit number before it is narrowed to 16 bits and used as the old
            // first day.
            if (isWeekdayCode(stored.toLong())) {
                skipped = mDateTime::CorrectFirstDayOfWeek(stored.toInteger());
            } else {
                skipped << QStringLiteral("Options: the stored first day of the week %1 is no "
                                          "weekday; the weekday lists were left as they were")
                               .arg(stored.toLong());
            }
            // The row takes the current first day even when the old value was unusable, so the
            // next start finds them equal and does not report it again.
            options.Edit();
            options[u"FirstDayOfWeek"] = qint32(gFirstDayOfWeek);
            options.Update();
        }
    }
    options.Close();
    transaction.commit();
    for (const QString& problem : skipped) storage::userMessages().reportSkippedData(problem);
}

/// A stored key that is no number would stop every later start; it takes its default.
int readWorkTimeKey(const char* key, int present) {
    // A missing key yields the present value through the default, the same result as an unreadable
    // one.
    const QString text = vb::GetSetting(storage::kProgramTitle, kWorkTimeSection,
                                        QString::fromLatin1(key), QString::number(present));
    try {
        return vb::Variant(text).toLong();
    } catch (const vb::VbError&) {
        storage::userMessages().reportSkippedData(
            QStringLiteral("WorkTime/%1 holds '%2', which is no number; the present value was used")
                .arg(QString::fromLatin1(key), text));
        return present;
    }
}

void writeWorkTimeKey(const char* key, int value) {
    vb::SaveSetting(storage::kProgramTitle, kWorkTimeSection, QString::fromLatin1(key),
                    QString::number(value));
}

/// The owed minute the previous run kept; a value that is no time counts as none.
vb::VbDate readOwedCheck() {
    const QString text = vb::GetSetting(storage::kProgramTitle, kWorkTimeSection, kOwedCheckKey);
    return vb::VbDate::fromStorageText(text).value_or(vb::VbDate());
}

void recordStartupMinute() {
    // The clock is read once, so all five parts belong to the same minute even when the start
    // crosses midnight.
    const vb::VbDate now = vb::Now();
    const int day = readWorkTimeKey("previousDay", vb::Day(now));
    const int month = readWorkTimeKey("previousMonth", vb::Month(now));
    const int year = readWorkTimeKey("previousYear", vb::Year(now));
    const int hour = readWorkTimeKey("previousHour", vb::Hour(now));
    const int minute = readWorkTimeKey("previousMinute", vb::Minute(now));
    // On a first run every key is missing and takes its present value, so the previous run equals
    // the startup minute.
    const vb::VbDate previous = vb::DateTimeSerial(year, month, day, hour, minute, 0);
    const vb::VbDate startup = now.toMinute();
    gPreviousRunTime = previous;
    gStartupTime = startup;
    gOwedCheckSince = readOwedCheck();
    // Written only after all five keys were read, because these writes replace the previous run's
    // minute.
    writeWorkTimeKey("previousDay", vb::Day(startup));
    writeWorkTimeKey("previousMonth", vb::Month(startup));
    writeWorkTimeKey("previousYear", vb::Year(startup));
    writeWorkTimeKey("previousHour", vb::Hour(startup));
    writeWorkTimeKey("previousMinute", vb::Minute(startup));
}

}  // namespace

void IniPreferencesReminder() {
    ErrTrap::passOn("mMain.IniPreferencesReminder", {}, [] {
        // The alignment writes to the database and is left out when that is read-only. The Options
        // row then still holds the old first day, so a later writable start catches up. The
        // startup minute goes to the settings and is recorded either way.
        if (!gDatabaseReadOnly && !gAccessReadOnly) alignFirstDayOfWeek();
        recordStartupMinute();
    });
}

void KeepOwedCheck(vb::VbDate firstOwed) {
    // Seconds are dropped before the comparison below, so two times within one minute count as the
    // same value.
    const QString text = firstOwed.isZero() ? QString() : firstOwed.toMinute().toStorageText();
    // An unchanged value is not written again, which keeps repeated calls from rewriting the
    // settings.
    if (vb::GetSetting(storage::kProgramTitle, kWorkTimeSection, kOwedCheckKey) == text) return;
    vb::SaveSetting(storage::kProgramTitle, kWorkTimeSection, kOwedCheckKey, text);
}

}  // namespace mMain
