// Postponing a due reminder on a real task database: the new task field by field, the times,
// the rollback of a failure, a reminder that is gone, and the one-time list's entry.

#include "tests/scheduler/support/TaskDatabase.h"
#include "tests/support/FakeOsServices.h"

#include "ui/reminders/Postponement.h"

#include "scheduler/DueReminderEnd.h"

#include "core/PreferenceState.h"
#include "runtime/dao/Recordset.h"
#include "runtime/os/Services.h"
#include "runtime/vb/VbError.h"
#include "texts/InterfaceTexts.h"
#include "texts/mLanguageEng.h"

#include <gtest/gtest.h>

namespace {

using schedtest::at;
using vb::Variant;

class PostponeTest : public ::testing::Test {
protected:
    PostponeTest() { mLanguageEng::lngEng(); }

    // Columns not named in the list are left to the table's defaults. The column names become part
    // of the SQL text, while the values are bound to one question mark each, in the same order.
    qint32 addDue(const QList<std::pair<QString, Variant>>& fields) const {
        QStringList names, marks;
        dao::Params values;
        for (const auto& [name, value] : fields) {
            names << name;
            marks << QStringLiteral("?");
            values.push_back(value);
        }
        db.database().Execute(QStringLiteral("INSERT INTO TasksShow (%1) VALUES (%2)")
                                  .arg(names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                              values);
        // The new row is taken to have the highest ID, which holds as long as nothing else inserts
        // into the table in between.
        return scalar(QStringLiteral("SELECT MAX(ID) FROM TasksShow")).toLong();
    }
    Variant scalar(const QString& sql) const {
        dao::Recordset rs = db.database().OpenRecordset(sql, dao::dbOpenSnapshot);
        // A query without rows gives an empty Variant, so callers need no check for the end of the
        // recordset.
        return rs.Eof() ? Variant() : rs.Fields(0).Value();
    }
    // The clock is passed in as kNow, which lets the tests compare LastTime exactly.
    std::optional<scheduler::TaskRecord> postpone(qint32 id, vb::VbDate newTime, bool each = false) const {
        return scheduler::PostponeReminder(db.workspace(), db.database(), id, newTime, each, kNow);
    }

    static inline const vb::VbDate kNow = at(2025, 3, 4, 14, 7, 42);
    std::shared_ptr<testsupport::FakeLocale> locale = std::make_shared<testsupport::FakeLocale>();
    // Members are built in the order of declaration: the fake locale must exist before it is
    // installed, and it is installed before the database is opened. They are destroyed in reverse,
    // so the database goes while the fake is still in place.
    os::ScopedService<os::LocaleInfo, &os::Services::setLocale> localeInstalled{locale};
    schedtest::TaskDatabase db;
};

// The reminder is filled with values that must be copied and others that must not, such as Line,
// BeforeValue and ErrorMessage, so that a null in the new task shows the field was left out on
// purpose.
TEST_F(PostponeTest, TheNewTaskTakesTheReminderFieldByFieldAndTheReminderGoes) {
    const qint32 id = addDue({{QStringLiteral("TaskID"), qint32(12)},
                              {QStringLiteral("Type"), qint16(1)},
                              {QStringLiteral("Line"), QStringLiteral("540")},
                              {QStringLiteral("Note"), QStringLiteral("Stand-up")},
                              {QStringLiteral("EventTime"), at(2025, 3, 4, 9, 0)},
                              {QStringLiteral("ExecutedTime"), at(2025, 3, 4, 9, 0)},
                              {QStringLiteral("PlannedOptions"), qint16(1)},
                              {QStringLiteral("BeforeType"), qint16(0)},
                              {QStringLiteral("BeforeValue"), qint16(5)},
                              {QStringLiteral("AcionType"), qint16(3)},
                              {QStringLiteral("EmailSMTPServer"), QStringLiteral("127.0.0.1")},
                              {QStringLiteral("EmailPort"), qint32(2525)},
                              {QStringLiteral("EmailSender"), QStringLiteral("a@example.com")},
                              {QStringLiteral("EmailRecipient"), QStringLiteral("b@example.com")},
                              {QStringLiteral("EmailSubject"), QStringLiteral("Report")},
                              {QStringLiteral("EmailMessage"), QStringLiteral("Send it")},
                              {QStringLiteral("EmailAuthentication"), true},
                              {QStringLiteral("EmailUserName"), QStringLiteral("ann")},
                              {QStringLiteral("EmailPassword"), QStringLiteral("secret-store:Tasks/12/EmailPassword")},
                              {QStringLiteral("SoundType"), qint16(2)},
                              {QStringLiteral("SoundPath"), QStringLiteral("/home/me/bell.wav")},
                              {QStringLiteral("ErrorMessage"), QStringLiteral("earlier failure")}});
    // This history row has the same TaskID as the reminder, so it would show if postponing deleted
    // by task and not just the due row.
    db.database().Execute(QStringLiteral("INSERT INTO TasksLog (TaskID, Note) VALUES (12, 'Stand-up')"));

    const std::optional<scheduler::TaskRecord> task = postpone(id, at(2025, 3, 4, 14, 17, 42));
    ASSERT_TRUE(task);
    // The reminder has no BasedID, so its own TaskID 12 serves both as the start of the chain and
    // as the previous task.
    EXPECT_EQ(task->BasedID, Variant(qint32(12)));
    EXPECT_EQ(task->PreviousID, Variant(qint32(12)));
    EXPECT_EQ(task->Type.toInteger(), 6);
    EXPECT_EQ(task->Time.toDate(), at(2025, 3, 4, 9, 0));
    // The reminder's own value 1 is replaced: 2 stands for a given time, which is then held in
    // SpecifiedTime. The original event time moves to Time.
    EXPECT_EQ(task->PlannedOptions.toInteger(), 2);
    EXPECT_EQ(task->SpecifiedTime.toDate(), at(2025, 3, 4, 14, 17)) << "the seconds are dropped";
    EXPECT_EQ(task->Note.toString(), QStringLiteral("Stand-up"));
    EXPECT_EQ(task->EmailPort.toLong(), 2525);
    EXPECT_EQ(task->EmailSubject.toString(), QStringLiteral("Report"));
    EXPECT_EQ(task->EmailPassword.toString(), QStringLiteral("secret-store:Tasks/12/EmailPassword"))
        << "the reference to the task's secret, never a password";
    EXPECT_TRUE(task->EmailAuthentication.toBool());
    EXPECT_EQ(task->SoundPath.toString(), QStringLiteral("/home/me/bell.wav"));
    EXPECT_TRUE(task->ErrorMessage.isNull()) << "a failure is not carried over";
    for (const Variant* notCopied : {&task->Line, &task->Minutes, &task->Day, &task->BeforeType, &task->BeforeValue,
                                     &task->StartTime, &task->EndTime})
        EXPECT_TRUE(notCopied->isNull());
    // LastTime keeps the 42 seconds of kNow, unlike SpecifiedTime.
    EXPECT_EQ(task->LastTime.toDate(), kNow);
    EXPECT_TRUE(task->Active.toBool());
    EXPECT_FALSE(task->Done.toBool());
    EXPECT_EQ(task->Interval.toInteger(), 1);
    EXPECT_FALSE(task->Created.isNull());
    EXPECT_EQ(db.count(QStringLiteral("TasksShow")), 0);
    EXPECT_EQ(db.count(QStringLiteral("TasksLog")), 1) << "the history row stays";
}

// On a second postponement the two ids part: BasedID 12 is taken over from the reminder, while
// PreviousID becomes 40, the task that was just due.
TEST_F(PostponeTest, AChainKeepsTheTaskThatBeganItAndTheOneBefore) {
    const qint32 id = addDue({{QStringLiteral("TaskID"), qint32(40)}, {QStringLiteral("BasedID"), qint32(12)},
                              {QStringLiteral("Type"), qint16(6)}, {QStringLiteral("AcionType"), qint16(1)}});
    // An empty date means that no time was chosen, and the flag then decides between the next
    // start (3) and each start (4).
    const std::optional<scheduler::TaskRecord> task = postpone(id, vb::VbDate(), false);
    ASSERT_TRUE(task);
    EXPECT_EQ(task->BasedID.toLong(), 12);
    EXPECT_EQ(task->PreviousID.toLong(), 40);
    EXPECT_EQ(task->PlannedOptions.toInteger(), 3) << "the next start";
    EXPECT_TRUE(task->SpecifiedTime.isNull());
    EXPECT_TRUE(task->Time.isNull()) << "an empty event time stays empty";
}

TEST_F(PostponeTest, StartUpChoicesAndATimeWithTheEachStartFlag) {
    const qint32 first = addDue({{QStringLiteral("TaskID"), qint32(3)}});
    EXPECT_EQ(postpone(first, vb::VbDate(), true)->PlannedOptions.toInteger(), 4);
    const qint32 second = addDue({{QStringLiteral("TaskID"), qint32(3)}});
    // 8:00:59 is stored as 8:00: the seconds are cut off, not rounded to the nearest minute.
    const auto timed = postpone(second, at(2025, 3, 5, 8, 0, 59), true);
    EXPECT_EQ(timed->PlannedOptions.toInteger(), 2) << "a time wins over the flag";
    EXPECT_EQ(timed->SpecifiedTime.toDate(), at(2025, 3, 5, 8, 0));
}

TEST_F(PostponeTest, AFailureBeforeTheCommitLeavesEverythingAsItWas) {
    const qint32 id = addDue({{QStringLiteral("TaskID"), qint32(3)}, {QStringLiteral("Note"), QStringLiteral("keep me")}});
    // The engine fails on storing any postponed task.
    QString create = scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = 'Tasks'")).toString();
    // The check goes in before the last closing bracket of the table's own CREATE statement. For
    // type 6, the type a postponed task gets, SQLite has to evaluate abs() of the smallest 64-bit
    // integer, which has no positive counterpart and raises an overflow error. Other types satisfy
    // the first half of the OR.
    create.insert(create.lastIndexOf(QLatin1Char(')')), QStringLiteral(", CHECK (Type <> 6 OR abs(-9223372036854775807 - 1))"));
    // SQLite cannot add a CHECK to an existing table, so Tasks is dropped and created again from
    // the changed statement. It is still empty, so no rows are lost.
    db.database().Execute(QStringLiteral("DROP TABLE Tasks"));
    db.database().Execute(create);

    EXPECT_THROW(postpone(id, at(2025, 3, 5, 8, 0)), vb::VbError);
    EXPECT_EQ(db.count(QStringLiteral("Tasks")), 0);
    EXPECT_EQ(db.count(QStringLiteral("TasksShow")), 1) << "the reminder stays due";
    // A depth of 0 shows that the failed call closed its transaction before the error reached the
    // caller; one left open would also take in later writes.
    EXPECT_EQ(db.workspace().TransactionDepth(), 0);
}

// No reminder has been added, so id 99 matches nothing. The empty result tells the caller that the
// reminder is gone, without an exception to catch.
TEST_F(PostponeTest, AReminderThatIsGoneIsNoErrorAndWritesNothing) {
    EXPECT_FALSE(postpone(99, at(2025, 3, 5, 8, 0)));
    EXPECT_EQ(db.count(QStringLiteral("Tasks")), 0);
}

// The entry's text depends on the kind of action: the note, the object path, subject and message
// joined by \r\n, or the sound file. The path "/srv/" keeps its trailing slash here. A mail with
// neither subject nor message gives an empty text but keeps icon 4.
TEST_F(PostponeTest, TheOneTimeListEntrySaysPostponedWithTheTextOfItsAction) {
    // Sound type 1 stores no path of its own, so the entry's text has to come from this global.
    gDefaultSound = QStringLiteral("/sounds/default.mp3");
    struct Case {
        const char* what;
        QList<std::pair<QString, Variant>> fields;
        QString text;
        qint16 icon;
    };
    const Case cases[] = {
        {"message", {{QStringLiteral("AcionType"), qint16(1)}, {QStringLiteral("Note"), QStringLiteral("Tea")}},
         QStringLiteral("Tea"), 1},
        {"run", {{QStringLiteral("AcionType"), qint16(2)}, {QStringLiteral("TaskActionIsRun"), true},
                 {QStringLiteral("TaskObjectPath"), QStringLiteral("/bin/tool")}}, QStringLiteral("/bin/tool"), 2},
        {"show", {{QStringLiteral("AcionType"), qint16(2)}, {QStringLiteral("TaskObjectPath"), QStringLiteral("/srv/")}},
         QStringLiteral("/srv/"), 3},
        {"mail", {{QStringLiteral("AcionType"), qint16(3)}, {QStringLiteral("EmailSubject"), QStringLiteral("S")},
                  {QStringLiteral("EmailMessage"), QStringLiteral("M")}}, QStringLiteral("S\r\nM"), 4},
        {"mail without subject", {{QStringLiteral("AcionType"), qint16(3)}, {QStringLiteral("EmailMessage"), QStringLiteral("M")}},
         QStringLiteral("M"), 4},
        {"mail without anything", {{QStringLiteral("AcionType"), qint16(3)}}, QString(), 4},
        {"default sound", {{QStringLiteral("AcionType"), qint16(0)}, {QStringLiteral("SoundType"), qint16(1)}},
         QStringLiteral("/sounds/default.mp3"), 0},
        {"own sound", {{QStringLiteral("AcionType"), qint16(0)}, {QStringLiteral("SoundType"), qint16(2)},
                       {QStringLiteral("SoundPath"), QStringLiteral("/b.wav")}}, QStringLiteral("/b.wav"), 0},
    };
    for (const Case& c : cases) {
        // The cases are const, so each row works on a copy, to which the fields common to all of
        // them are added.
        QList<std::pair<QString, Variant>> fields = c.fields;
        fields.append({QStringLiteral("TaskID"), qint32(5)});
        fields.append({QStringLiteral("EventTime"), at(2025, 3, 4, 9, 0)});
        // The empty date together with the flag gives a task for each start, which is why every
        // row expects the same reminder text. Postponing also removes the reminder, so the next
        // row begins with an empty TasksShow.
        const auto task = postpone(addDue(fields), vb::VbDate(), true);
        // The ASSERT stops the test before an empty optional is dereferenced on the next line.
        ASSERT_TRUE(task) << c.what;
        const editor::TaskListEntry entry = reminders::PostponedListEntry(*task);
        EXPECT_EQ(entry.kindName, QStringLiteral("Postponed")) << c.what;
        EXPECT_EQ(entry.entryText, c.text) << c.what;
        EXPECT_EQ(entry.icon, c.icon) << c.what;
        EXPECT_EQ(entry.type, 6) << c.what;
        EXPECT_EQ(entry.reminderText, lggAtEachStartup) << c.what;
        EXPECT_FALSE(entry.scheduleText.isEmpty()) << c.what;
    }
}

}  // namespace
