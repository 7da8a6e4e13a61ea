// The minute's work the tick owes while the database is unavailable: the check of the minute
// that found it so stays first and keeps its minute; the minutes after it are one catch-up up
// to the newest minute and that minute's check.

#include "app/OwedMinuteWork.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

using session::MinuteStep;
using session::OwedMinuteWork;
using vb::VbDate;

VbDate at(int h, int m) { return vb::DateTimeSerial(2025, 1, 15, h, m, 0); }

QString hhmm(VbDate d) { return QStringLiteral("%1:%2").arg(vb::Hour(d), 2, 10, QLatin1Char('0')).arg(vb::Minute(d), 2, 10, QLatin1Char('0')); }

/// The owed steps, front first: "check 10:10", "catch-up 10:05-10:12" (after, up to).
QStringList stepsOf(const OwedMinuteWork& owed) {
    OwedMinuteWork copy = owed;
    QStringList steps;
    while (const MinuteStep* step = copy.next()) {
        if (step->kind == MinuteStep::Kind::Check) steps << QStringLiteral("check ") + hhmm(step->minute);
        else if (step->catchUp.checkedUpTo.serialSeconds() == 0) steps << QStringLiteral("fill catch-up");
        else steps << QStringLiteral("catch-up %1-%2").arg(hhmm(step->catchUp.checkedUpTo), hhmm(step->catchUp.catchUpTime));
        copy.done();
    }
    return steps;
}

TEST(OwedMinuteWork, WorkThatWaitsKeepsTheMinuteItOwesAndCoversWhatCameAfterOnce) {
    struct Minute {
        int hour;
        int minute;
        bool catchUp;  // the tick's plan: minutes were skipped before this one
        QStringList owedAfter;
    };
    // The database stays unavailable throughout: nothing is ever done.
    const QList<Minute> minutes = {
        {10, 10, false, {"check 10:10"}},
        {10, 11, false, {"check 10:10", "check 10:11"}},
        {10, 12, false, {"check 10:10", "catch-up 10:10-10:12", "check 10:12"}},
        // A suspend: the plan's catch-up starts at the last minute planned, but the owed check
        // still comes first and the catch-up starts after it.
        {10, 30, true, {"check 10:10", "catch-up 10:10-10:30", "check 10:30"}},
    };
    OwedMinuteWork owed;
    VbDate lastPlanned = at(10, 9);
    for (const Minute& m : minutes) {
        owed.addMinute(at(m.hour, m.minute), m.catchUp, lastPlanned, {});
        lastPlanned = at(m.hour, m.minute);
        EXPECT_EQ(stepsOf(owed), m.owedAfter) << hhmm(lastPlanned).toStdString();
    }
}

TEST(OwedMinuteWork, NothingOwedTakesThePlanAsItIs) {
    OwedMinuteWork owed;
    owed.addMinute(at(10, 20), true, at(10, 5), {});
    EXPECT_EQ(stepsOf(owed), (QStringList{"catch-up 10:05-10:20", "check 10:20"}));
    owed.done();
    owed.done();
    EXPECT_TRUE(owed.empty());
    owed.addMinute(at(10, 21), false, at(10, 20), {});
    EXPECT_EQ(stepsOf(owed), (QStringList{"check 10:21"}));
}

TEST(OwedMinuteWork, AFillsCatchUpThatWaitsComesBeforeTheMinutes) {
    OwedMinuteWork owed;
    owed.addCatchUp({});
    owed.addMinute(at(9, 1), false, at(9, 0), {});
    owed.addMinute(at(9, 2), false, at(9, 1), {});
    EXPECT_EQ(stepsOf(owed), (QStringList{"fill catch-up", "check 09:01", "check 09:02"}));
}

TEST(OwedMinuteWork, AMinuteTheClockWentBackToIsCheckedAfterTheOwedOne) {
    OwedMinuteWork owed;
    owed.addMinute(at(10, 10), false, at(10, 9), {});
    owed.addMinute(at(9, 10), false, at(10, 10), {});
    EXPECT_EQ(stepsOf(owed), (QStringList{"check 10:10", "check 09:10"}));
}

// What the next start must still check should the program end now: the first owed check, or
// the minute a start's catch-up still owes for the run before it; nothing once all is done.
TEST(OwedMinuteWork, TheFirstOwedMinuteIsWhatTheNextStartMustStillCheck) {
    mCheckTasks::CatchUpSettings startFill;
    startFill.owedSince = at(9, 58);
    struct Case {
        const char* what;
        bool startOwes;
        QList<VbDate> checks;
        VbDate first;
    };
    const Case cases[] = {
        {"nothing owed", false, {}, VbDate()},
        {"a check waits", false, {at(10, 10), at(10, 11)}, at(10, 10)},
        {"a start's catch-up waits with what the run before owed", true, {at(10, 10)}, at(9, 58)},
    };
    for (const Case& c : cases) {
        OwedMinuteWork owed;
        if (c.startOwes) owed.addCatchUp(startFill);
        VbDate lastPlanned = at(10, 9);
        for (const VbDate minute : c.checks) {
            owed.addMinute(minute, false, lastPlanned, {});
            lastPlanned = minute;
        }
        EXPECT_EQ(owed.firstOwedMinute(), c.first) << c.what;
        while (owed.next() != nullptr) owed.done();
        EXPECT_TRUE(owed.firstOwedMinute().isZero()) << c.what << ": done";
    }
}

}  // namespace
