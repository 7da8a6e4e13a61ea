// The first day of the week recorded in Options, the renumbering of stored weekday lists when
// it changes, and the start-up minute kept in the settings section WorkTime.

#include "StorageFixture.h"

#include "runtime/dao/TableDefs.h"
#include "runtime/vb/Settings.h"
#include "storage/mDateTimeWeekdays.h"
#include "storage/mMainPreferencesReminder.h"

namespace storagetest {
namespace {

// Runs mMain::IniPreferencesReminder and mDateTime::WeekUpdate against test data and checks the
// resulting rows, settings and globals. A stored list holds positions counted from the first day
// of the week, so the same weekday gets another number when that day changes. The call compares
// gFirstDayOfWeek with the day stored in Options, so the tests prepare the rows and set the global
// before calling. The start-up minute is handled in the same call but lives in the settings, so
// those tests switch the database part off with gDatabaseReadOnly.
constexpr qint16 kSunday = 1;
constexpr qint16 kMonday = 2;
constexpr qint16 kSaturday = 7;

class WeekUpdateTest : public StorageTest {};

TEST_F(WeekUpdateTest, RenumbersAndSortsTheList) {
    struct Case {
        qint16 oldFirst;
        qint16 newFirst;
        const char* before;
        const char* after;
    };
    // With Sunday first, "1|2|7" means Sunday, Monday, Saturday. Counted from Monday these become
    // 7, 1 and 6, which sort to "1|6|7". The other rows pin down that duplicates survive, that an
    // unchanged first day still sorts the list, and that an empty list stays empty.
    const Case cases[] = {
        {kSunday, kMonday, "1|2|7", "1|6|7"},
        {kMonday, kSunday, "1|6|7", "1|2|7"},
        {kSunday, kMonday, "2", "1"},
        {kSunday, kMonday, "3|3", "2|2"},
        {kSunday, kSaturday, "1|7", "1|2"},
        {kMonday, kMonday, "5|1", "1|5"},
        {kSunday, kMonday, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        // WeekUpdate receives just the old first day and reads the new one from this global, so it
        // has to be set before the call.
        gFirstDayOfWeek = c.newFirst;
        EXPECT_EQ(mDateTime::WeekUpdate(QString::fromLatin1(c.before), c.oldFirst), QString::fromLatin1(c.after));
    }
}

TEST_F(WeekUpdateTest, ItemThatIsNoWeekdayFails) {
    gFirstDayOfWeek = kMonday;
    // Positions run from 1 to 7. An empty item between two bars fails, although a wholly empty
    // list is accepted.
    for (const char* bad : {"0", "8", "x", "1||2", "-1"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(mDateTime::WeekUpdate(QString::fromLatin1(bad), kSunday), vb::VbError);
    }
}

class FirstDayTest : public StorageTest {
protected:
    void SetUp() override {
        StorageTest::SetUp();
        connectNew();
    }

    /// Rows of every kind in the three task tables.
    void addRowsOfEveryKind() {
        // The insertion order matters: the tests compare the lists by position, with the Type 2
        // row at index 0.
        for (const char* table : {"Tasks", "TasksShow", "TasksLog"}) {
            const QString insert = QStringLiteral("INSERT INTO %1 (Type, Line, Day) VALUES (?, ?, ?)")
                                       .arg(QLatin1String(table));
            gDatabase.Execute(insert, {qint16(2), QStringLiteral("1|2|7"), vb::Variant::Null()});
            gDatabase.Execute(insert, {qint16(3), QStringLiteral("2"), qint16(1)});
            // Day 0 still counts as a value, so this row is renumbered like the one with Day 1; a
            // Type 3 row is left alone when its Day is Null.
            gDatabase.Execute(insert, {qint16(3), QStringLiteral("2"), qint16(0)});
            gDatabase.Execute(insert, {qint16(3), QStringLiteral("1|2|7"), vb::Variant::Null()});
            gDatabase.Execute(insert, {qint16(4), QStringLiteral("1|2"), qint16(7)});
            gDatabase.Execute(insert, {qint16(1), QStringLiteral("1|2|7"), vb::Variant::Null()});
        }
    }

    // Reads the lists in ID order and writes a Null as the text "Null", so that it can't be
    // confused with an empty list.
    QStringList lines(const QString& table) {
        QStringList all;
        dao::Recordset rs = gDatabase.OpenRecordset("SELECT Line FROM " + table + " ORDER BY ID",
                                                    dao::dbOpenSnapshot);
        for (; !rs.Eof(); rs.MoveNext()) all << (rs.Value(u"Line").isNull() ? "Null" : rs.Value(u"Line").toString());
        return all;
    }

    // Clears the table first, so that Options holds exactly one row and the old first day is
    // unambiguous.
    void storeFirstDay(qint32 day) {
        gDatabase.Execute("DELETE FROM Options");
        gDatabase.Execute("INSERT INTO Options (FirstDayOfWeek) VALUES (?)", {day});
    }
};

TEST_F(FirstDayTest, EmptyOptionsTableGetsTheRowAndNoListChanges) {
    addRowsOfEveryKind();
    gFirstDayOfWeek = kMonday;
    // Without an Options row there is no old first day to count from, so the present one is
    // recorded and the lists are taken as they are.
    mMain::IniPreferencesReminder();
    EXPECT_EQ(count("Options"), 1);
    EXPECT_EQ(scalar("SELECT FirstDayOfWeek FROM Options").toLong(), kMonday);
    EXPECT_EQ(lines("Tasks")[0], "1|2|7");
}

TEST_F(FirstDayTest, ChangedFirstDayRenumbersOnlyWeekdayListsInAllThreeTables) {
    addRowsOfEveryKind();
    storeFirstDay(kSunday);
    gFirstDayOfWeek = kMonday;
    mMain::IniPreferencesReminder();
    // Only the first three rows change: Type 2, and Type 3 with a Day. Monday, stored as "2",
    // becomes "1".
    const QStringList expected = {"1|6|7", "1", "1", "1|2|7", "1|2", "1|2|7"};
    for (const char* table : {"Tasks", "TasksShow", "TasksLog"}) EXPECT_EQ(lines(table), expected) << table;
    EXPECT_EQ(scalar("SELECT FirstDayOfWeek FROM Options").toLong(), kMonday);

    // Changing back relies on the Monday that the first call stored as the old day. Positions 1, 6
    // and 7 become 2, 7 and 1, which restores the original lists.
    gFirstDayOfWeek = kSunday;
    mMain::IniPreferencesReminder();
    EXPECT_EQ(lines("Tasks"), (QStringList{"1|2|7", "2", "2", "1|2|7", "1|2", "1|2|7"}));
    EXPECT_TRUE(messages.skippedData.isEmpty());
}

TEST_F(FirstDayTest, SameOrNullStoredFirstDayTouchesNothing) {
    addRowsOfEveryKind();
    // A stored Null means the old day is unknown: nothing is renumbered, and the Null stays
    // instead of being filled in as for an empty table.
    for (const vb::Variant& stored : {vb::Variant(qint32(kMonday)), vb::Variant::Null()}) {
        gDatabase.Execute("DELETE FROM Options");
        gDatabase.Execute("INSERT INTO Options (FirstDayOfWeek) VALUES (?)", {stored});
        gFirstDayOfWeek = kMonday;
        mMain::IniPreferencesReminder();
        EXPECT_EQ(lines("Tasks")[0], "1|2|7");
        EXPECT_EQ(scalar("SELECT FirstDayOfWeek FROM Options").isNull(), stored.isNull());
    }
}

TEST_F(FirstDayTest, ReadOnlyModesLeaveTheDatabaseAlone) {
    addRowsOfEveryKind();
    storeFirstDay(kSunday);
    gFirstDayOfWeek = kMonday;
    // Each flag is tried alone, since either one must be enough to prevent the writes.
    for (bool* flag : {&gAccessReadOnly, &gDatabaseReadOnly}) {
        *flag = true;
        mMain::IniPreferencesReminder();
        *flag = false;
        EXPECT_EQ(lines("Tasks")[0], "1|2|7");
        EXPECT_EQ(scalar("SELECT FirstDayOfWeek FROM Options").toLong(), kSunday);
        // The start-up minute is still set, because it doesn't depend on writing to the database.
        EXPECT_EQ(gStartupTime, vb::DateTimeSerial(2024, 3, 3, 9, 5, 0));
    }
}

// The lists and the Options row change together or not at all: a failure part-way must not
// leave rows renumbered while Options still names the old first day, or the next start would
// renumber them a second time.
TEST_F(FirstDayTest, RenumberingIsOneTransactionWithTheOptionsRow) {
    addRowsOfEveryKind();
    storeFirstDay(kSunday);
    // Removing one of the three tables makes the renumbering fail, so anything already changed in
    // the others has to be rolled back.
    gDatabase.TableDefs().Delete(u"TasksLog");
    gFirstDayOfWeek = kMonday;
    EXPECT_THROW(mMain::IniPreferencesReminder(), vb::VbError);
    // Depth 0 shows that the failed call left no transaction open.
    EXPECT_EQ(gWorkspace.TransactionDepth(), 0);
    EXPECT_EQ(lines("Tasks")[0], "1|2|7");
    EXPECT_EQ(lines("TasksShow")[0], "1|2|7");
    EXPECT_EQ(scalar("SELECT FirstDayOfWeek FROM Options").toLong(), kSunday);
}

// A list that cannot be read would otherwise stop every start; it is left as it was and
// reported once, and every other row is renumbered.
TEST_F(FirstDayTest, MalformedListIsSkippedAndReportedOnce) {
    gDatabase.Execute("INSERT INTO Tasks (Type, Line) VALUES (2, NULL)");
    // 9 lies outside 1 to 7, so the whole list is skipped, including its valid 1. With the Null
    // list above, that makes two reports.
    gDatabase.Execute("INSERT INTO Tasks (Type, Line) VALUES (2, '9|1')");
    gDatabase.Execute("INSERT INTO Tasks (Type, Line) VALUES (2, '1|2|7')");
    storeFirstDay(kSunday);
    gFirstDayOfWeek = kMonday;
    mMain::IniPreferencesReminder();
    EXPECT_EQ(lines("Tasks"), (QStringList{"Null", "9|1", "1|6|7"}));
    EXPECT_EQ(messages.skippedData.size(), 2);
    EXPECT_EQ(scalar("SELECT FirstDayOfWeek FROM Options").toLong(), kMonday);
    // Options now names Monday, so the second call finds no change and doesn't visit the bad lists
    // again.
    mMain::IniPreferencesReminder();
    EXPECT_EQ(messages.skippedData.size(), 2);
}

class StartupMinuteTest : public StorageTest {
protected:
    // The default "missing" lets an absent key be told from one that holds an empty value.
    static QString key(const char* name) {
        return vb::GetSetting(storage::kProgramTitle, "WorkTime", QString::fromLatin1(name), "missing");
    }
    static void setKey(const char* name, const QString& value) {
        vb::SaveSetting(storage::kProgramTitle, "WorkTime", QString::fromLatin1(name), value);
    }
};

TEST_F(StartupMinuteTest, FirstRunTakesThePresentMinuteForBoth) {
    gDatabaseReadOnly = true;
    mMain::IniPreferencesReminder();
    EXPECT_EQ(gStartupTime, vb::DateTimeSerial(2024, 3, 3, 9, 5, 0));
    // With no keys stored there is no earlier start, so the previous run equals the present one.
    EXPECT_EQ(gPreviousRunTime, gStartupTime);
}

TEST_F(StartupMinuteTest, KeysHoldThePreviousStartWithoutLeadingZeros) {
    gDatabaseReadOnly = true;
    setKey("previousDay", "28");
    setKey("previousMonth", "2");
    setKey("previousYear", "2024");
    setKey("previousHour", "23");
    setKey("previousMinute", "7");
    // The seconds are cut off, not rounded: 9:05:59 gives 9:05:00. Day 3 and month 7 differ, so
    // swapped keys would show.
    clock->set(vb::DateTimeSerial(2024, 7, 3, 9, 5, 59));
    mMain::IniPreferencesReminder();
    EXPECT_EQ(gPreviousRunTime, vb::DateTimeSerial(2024, 2, 28, 23, 7, 0));
    EXPECT_EQ(gStartupTime, vb::DateTimeSerial(2024, 7, 3, 9, 5, 0));
    // The old values must be read into gPreviousRunTime before the keys are overwritten with the
    // present start.
    EXPECT_EQ(key("previousDay"), "3");
    EXPECT_EQ(key("previousMonth"), "7");
    EXPECT_EQ(key("previousYear"), "2024");
    EXPECT_EQ(key("previousHour"), "9");
    EXPECT_EQ(key("previousMinute"), "5");
}

// A key that is no number would stop every later start; it takes its present value instead.
TEST_F(StartupMinuteTest, KeyThatIsNoNumberTakesThePresentValue) {
    gDatabaseReadOnly = true;
    setKey("previousDay", "1");
    setKey("previousMonth", "x");
    setKey("previousYear", "2024");
    setKey("previousHour", "8");
    setKey("previousMinute", "0");
    mMain::IniPreferencesReminder();
    // Just the unreadable month is replaced, by March from the clock; day 1, year 2024 and 8:00
    // come from the keys.
    EXPECT_EQ(gPreviousRunTime, vb::DateTimeSerial(2024, 3, 1, 8, 0, 0));
    EXPECT_EQ(messages.skippedData.size(), 1);
    // The key now holds a number again, so the next start can read it.
    EXPECT_EQ(key("previousMonth"), "3");
}

}  // namespace
}  // namespace storagetest
