// The row the editor's settings make, the hour conversions, and storing a task with its
// password kept in the secret store.

#include "tests/scheduler/support/TaskDatabase.h"
#include "tests/support/FakeOsServices.h"
#include "tests/ui/editor/ModuleFixture.h"

#include "core/PreferenceState.h"
#include "runtime/dao/Recordset.h"
#include "runtime/vb/VbError.h"
#include "storage/DatabaseIdentity.h"
#include "storage/TaskPasswords.h"
#include "ui/editor/HourConversion.h"
#include "ui/editor/TaskRowMapping.h"
#include "ui/editor/TaskStore.h"

#include <QMap>

namespace editortest {
namespace {

using editor::ActionSettings;
using editor::ScheduleSettings;
using schedtest::at;
using vb::Variant;

// The round trip takes each of the 24 hours with three suffixes through HourItem, To12Hour and
// To24Hour and must end at the item it began with. That alone would also pass if both conversions
// were wrong in matching ways, so the table further down pins the actual twelve-hour texts.
TEST_F(ModuleTest, EveryHourConvertsBothWaysWithAndWithoutTheStartAndEndSuffixes) {
    for (const QString& suffix : {QString(), QStringLiteral(":00"), QStringLiteral(":59")}) {
        for (int hour = 0; hour < 24; ++hour) {
            const QString item24 = editor::HourItem(hour, suffix);
            const editor::TwelveHourItem item12 = editor::To12Hour(item24, suffix);
            // To24Hour returns an optional. Compared with a plain string, an empty optional is
            // unequal, so a refused conversion fails here too.
            EXPECT_EQ(editor::To24Hour(item12.amPm, item12.text, suffix), item24);
        }
    }
    // amPm is 0 before noon and 1 from noon on. Midnight and noon both read "12", so only amPm
    // tells them apart: "00" gives 0 and "12", while "12" gives 1 and "12". The suffix is carried
    // through unchanged: "15:00" with ":00" gives 1 and "03:00".
    const struct {
        const char* item24;
        int amPm;
        const char* item12;
        const char* suffix;
    } examples[] = {{"00", 0, "12", ""}, {"11", 0, "11", ""},       {"12", 1, "12", ""},
                    {"13", 1, "01", ""}, {"23", 1, "11", ""},       {"00:00", 0, "12:00", ":00"},
                    {"12:00", 1, "12:00", ":00"}, {"15:00", 1, "03:00", ":00"}, {"00:59", 0, "12:59", ":59"},
                    {"23:59", 1, "11:59", ":59"}};
    for (const auto& e : examples) {
        const editor::TwelveHourItem item = editor::To12Hour(QString::fromLatin1(e.item24), QString::fromLatin1(e.suffix));
        EXPECT_EQ(item.amPm, e.amPm) << e.item24;
        EXPECT_EQ(item.text, QString::fromLatin1(e.item12)) << e.item24;
    }
    // The hour keeps its two digits both ways: "07" becomes "19" after noon (7 + 12) and stays
    // "07" before noon.
    EXPECT_EQ(editor::To24Hour(1, QStringLiteral("07"), {}), QStringLiteral("19"));
    EXPECT_EQ(editor::To24Hour(0, QStringLiteral("07"), {}), QStringLiteral("07"));
    // "13" is no item of a twelve-hour list. The answer is an empty optional, not an hour reckoned
    // as 13 + 12.
    EXPECT_FALSE(editor::To24Hour(1, QStringLiteral("13"), {}).has_value());
}

// Runs RowFieldsOf with a fixed clock and gathers its list into a map by field name, so tests can
// ask for one field and also see that a field is absent. The map loses the order of the list, and
// if a name came twice only the later value would be seen. The mode is handed over apart from the
// kind in the settings, which lets a test save a once-only schedule under mode 6.
QMap<QString, Variant> fieldsOf(const ScheduleSettings& s, const ActionSettings& a, int mode, bool keepChain = false) {
    editor::SaveContext context;
    context.mode = mode;
    context.keepPostponementChain = keepChain;
    // The 30 seconds are there on purpose: LastTime is expected as 14:07:00, which shows that the
    // seconds are dropped.
    context.now = vb::DateTimeSerial(2026, 3, 10, 14, 7, 30);
    QMap<QString, Variant> fields;
    for (const editor::RowField& field : editor::RowFieldsOf(s, a, context)) fields.insert(field.name, field.value);
    return fields;
}

/// The text of a stored value for comparison ("Null" for Null).
QString shown(const Variant& value) { return value.isNull() ? QStringLiteral("Null") : value.toString(); }

// Each case names just the fields that matter for its kind, including those that must be Null
// because they belong to another kind. The action settings stay the same throughout, so
// differences come from the schedule alone.
TEST_F(ModuleTest, EachKindWritesItsOwnFieldsAndNullInTheOthers) {
    ActionSettings a;
    a.messageOn = true;
    a.note = QStringLiteral("note");
    struct Case {
        const char* name;
        int mode;
        std::function<void(ScheduleSettings&)> set;
        QMap<QString, QString> expected;
    };
    const QString null = QStringLiteral("Null");
    // How ticked boxes become Line depends on the array. Minutes and hours are written as their
    // index, so hours[8] and hours[20] give "8|20". Weekdays, days and months are written as index
    // plus one, so days[0] and days[14] give "1|15". With onNthWeekday set, Line holds the weekday
    // and Day the occurrence, and the ticked days[0] in that case must leave no trace.
    const Case cases[] = {
        {"hourly 0|15|30|45 every 2 hours", 0,
         [](auto& s) {
             // These four ticks become "0|15|30|45". The order comes from the index, not from the
             // order in which boxes were ticked.
             s.minutes[0] = s.minutes[15] = s.minutes[30] = s.minutes[45] = true;
             s.intervals[0] = 2;
             s.startHour = 7;
             s.hasEnd = true;
             s.endDate = day(2026, 3, 12);
             // The end hour counts to its last minute: 18 is stored as 18:59:00, while the start
             // hour 7 is stored as 07:00:00.
             s.endHour = 18;
         },
         {{"Line", "0|15|30|45"}, {"Interval", "2"}, {"Minutes", null}, {"Time", null}, {"Day", null},
          {"StartTime", "2026-03-10 07:00:00"}, {"EndTime", "2026-03-12 18:59:00"}}},
        {"hourly without a box and without end", 0, [](auto&) {},
         {{"Line", null}, {"EndTime", null}}},
        {"daily 8|20 at minute 30", 1,
         [](auto& s) { s.hours[8] = s.hours[20] = true; s.dailyMinute = 30; },
         {{"Line", "8|20"}, {"Minutes", "30"}, {"Time", null}, {"StartTime", "2026-03-10 00:00:00"}}},
        {"weekly", 2, [](auto& s) { s.weekdays[0] = s.weekdays[6] = true; s.weeklyTime = {9, 30}; },
         {{"Line", "1|7"}, {"Time", "1899-12-30 09:30:00"}, {"Minutes", null}}},
        {"monthly on the last Friday (weekday 5 from Monday)", 3,
         [](auto& s) { s.onNthWeekday = true; s.weekdayOccurrence = 4; s.weekday = 5; s.days[0] = true; },
         {{"Line", "5"}, {"Day", "4"}}},
        {"monthly on days 1 and 15", 3, [](auto& s) { s.days[0] = s.days[14] = true; },
         {{"Line", "1|15"}, {"Day", null}}},
        {"yearly ending with December 2030", 4,
         [](auto& s) {
             // The array counts months from 0, so index 11 is written as 12, but startMonth and
             // endMonth count from 1. Both limits are stored as the first day of their month:
             // startMonth 2 becomes 2026-02-01, and December 2030 becomes 2030-12-01.
             s.months[11] = true;
             s.yearlyDay = 31;
             s.startMonth = 2;
             s.hasEnd = true;
             s.endYear = 2030;
             s.endMonth = 12;
         },
         {{"Line", "12"}, {"Day", "31"}, {"StartTime", "2026-02-01 00:00:00"}, {"EndTime", "2030-12-01 00:00:00"}}},
        {"once", 5,
         [](auto& s) { s.onceDate = day(2026, 3, 20); s.onceTime = {16, 45}; s.hasEnd = true; },
         {{"Time", "2026-03-20 16:45:00"}, {"Interval", "1"}, {"StartTime", null}, {"EndTime", null},
          {"Line", null}, {"Minutes", null}, {"Day", null}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh settings for each case, so a box ticked by one case can't show up in the Line of
        // the next.
        ScheduleSettings s = schedule(c.mode);
        c.set(s);
        const QMap<QString, Variant> fields = fieldsOf(s, a, c.mode);
        EXPECT_EQ(shown(fields.value(QStringLiteral("Type"))), QString::number(c.mode));
        EXPECT_EQ(shown(fields.value(QStringLiteral("LastTime"))), QStringLiteral("2026-03-10 14:07:00"));
        for (auto it = c.expected.begin(); it != c.expected.end(); ++it) {
            // Checked before the value is read, because value() on a missing key quietly returns a
            // default Variant. A field that was never written is thus told apart from one with a
            // wrong value.
            ASSERT_TRUE(fields.contains(it.key())) << it.key().toStdString();
            EXPECT_EQ(shown(fields.value(it.key())), it.value()) << it.key().toStdString();
        }
    }
}

// The reminder values are set once and stay set for every option. Whatever the chosen option
// doesn't use must therefore come out as Null, or a row would carry leftovers of an option the
// user had left: beforeValue 3 is written for option 1 and is Null for 0, 2, 3 and 4.
TEST_F(ModuleTest, TheReminderOptionWritesOnlyItsOwnFieldsAndThePostponementChainIsKeptOnlyWhenAsked) {
    ActionSettings a;
    ScheduleSettings s = schedule(5);
    s.beforeType = 2;
    s.beforeValue = 3;
    s.specifiedTime = {8, 15};
    for (int option : {0, 1, 2, 3, 4}) {
        s.plannedOption = option;
        const auto fields = fieldsOf(s, a, 5);
        EXPECT_EQ(shown(fields.value(QStringLiteral("PlannedOptions"))), QString::number(option));
        EXPECT_EQ(shown(fields.value(QStringLiteral("BeforeType"))), option == 1 ? QStringLiteral("2") : QStringLiteral("Null"));
        EXPECT_EQ(shown(fields.value(QStringLiteral("BeforeValue"))), option == 1 ? QStringLiteral("3") : QStringLiteral("Null"));
        EXPECT_EQ(shown(fields.value(QStringLiteral("SpecifiedTime"))),
                  option == 2 ? QStringLiteral("2026-03-10 08:15:00") : QStringLiteral("Null"));
    }
    // Under mode 6 the BasedID field is part of the list unless the chain is to be kept. Keeping
    // works by leaving the field out altogether, since writing Null would overwrite what the row
    // holds.
    EXPECT_TRUE(fieldsOf(s, a, 6).contains(QStringLiteral("BasedID")));
    EXPECT_FALSE(fieldsOf(s, a, 6, true).contains(QStringLiteral("BasedID")));
}

// The task action is on while e-mail and sound are off, yet the subject must still reach the row,
// so switching an action off doesn't lose what was typed for it.
TEST_F(ModuleTest, ActionFieldsAreWrittenWhateverTheActionAndEmptyTextsAreNull) {
    ActionSettings a;
    a.taskOn = true;
    a.objectPath = QStringLiteral("/home/user/report.pdf");
    a.actionIsRun = false;
    a.port = QStringLiteral("99999");  // a hidden bad port is normalised
    a.subject = QStringLiteral("kept although the e-mail is off");
    a.soundOption = 0;
    a.soundPath = QStringLiteral("/ignored.wav");
    const auto fields = fieldsOf(schedule(5), a, 5);
    EXPECT_EQ(shown(fields.value(QStringLiteral("AcionType"))), QStringLiteral("2"));
    EXPECT_EQ(shown(fields.value(QStringLiteral("TaskObjectPath"))), a.objectPath);
    EXPECT_EQ(shown(fields.value(QStringLiteral("Note"))), QStringLiteral("Null"));
    // 99999 lies above the highest port, 65535, so the row gets 25 instead. The e-mail action is
    // off here, and the save goes through all the same.
    EXPECT_EQ(shown(fields.value(QStringLiteral("EmailPort"))), QStringLiteral("25"));
    EXPECT_EQ(shown(fields.value(QStringLiteral("EmailSubject"))), a.subject);
    EXPECT_EQ(shown(fields.value(QStringLiteral("EmailSMTPServer"))), QStringLiteral("Null"));
    EXPECT_EQ(shown(fields.value(QStringLiteral("SoundType"))), QStringLiteral("0"));
    EXPECT_FALSE(fields.contains(QStringLiteral("SoundPath")));  // the old file stays
    // The password is not one of the row fields made from the settings. It travels as a separate
    // part of the StoreRequest, because it has to pass through the secret store first.
    EXPECT_FALSE(fields.contains(QStringLiteral("EmailPassword")));
}

// ListIcon goes by the stored row: type 2 gives icon 3 or, with TaskActionIsRun, icon 2, and type
// 3 gives 4. EntryText takes its text from the action settings and turns to the row's sound when
// no action is on.
TEST_F(ModuleTest, TheListEntryShowsTheActionsIconAndText) {
    scheduler::TaskRecord row;
    row.AcionType = qint16(2);
    row.TaskActionIsRun = false;
    EXPECT_EQ(editor::ListIcon(row), 3);
    row.TaskActionIsRun = true;
    EXPECT_EQ(editor::ListIcon(row), 2);
    row.AcionType = qint16(3);
    EXPECT_EQ(editor::ListIcon(row), 4);
    ActionSettings mail;
    mail.emailOn = true;
    mail.message = QStringLiteral("body");
    // Without a subject the body stands alone, with no empty first line. Once there is a subject,
    // the two are joined by a carriage return and line feed.
    EXPECT_EQ(editor::EntryText(mail, row), QStringLiteral("body"));
    mail.subject = QStringLiteral("subject");
    EXPECT_EQ(editor::EntryText(mail, row), QStringLiteral("subject\r\nbody"));
    // Set here so that the expected text doesn't depend on a sound configured elsewhere. SoundType
    // 1 shows this default, while type 2 shows the row's own SoundPath.
    gDefaultSound = QStringLiteral("/sounds/default.mp3");
    row.SoundType = qint16(1);
    EXPECT_EQ(editor::EntryText(ActionSettings{}, row), gDefaultSound);
    row.SoundType = qint16(2);
    row.SoundPath = Variant::Null();
    // A Null path must come out as an empty text, not fail the conversion.
    EXPECT_EQ(editor::EntryText(ActionSettings{}, row), QString());
}

/// A task database and a secret store of the test's own.
class StoreTest : public ModuleTest {
protected:
    void SetUp() override {
        ModuleTest::SetUp();
        // The test keeps its own shared pointer to the fake store it installs, so it can look at
        // the stored secrets directly and make the store unavailable.
        os::services().setSecrets(secrets);
        db = std::make_unique<schedtest::TaskDatabase>();
    }
    void TearDown() override {
        // The database goes before the base fixture is torn down, the reverse of the order in
        // SetUp.
        db.reset();
        ModuleTest::TearDown();
    }

    // An id of 0 asks for a new task, any other id for a change to that row. The password has
    // three meanings: no value keeps what is stored, an empty string clears it, and a text
    // replaces it. Mixing up the first two would erase a password the user never touched.
    editor::StoreRequest request(qint32 id, std::optional<QString> password) const {
        ActionSettings a;
        a.messageOn = true;
        a.note = QStringLiteral("n");
        ScheduleSettings s = schedule(5);
        editor::SaveContext context;
        context.mode = 5;
        context.now = now();
        return {id, editor::RowFieldsOf(s, a, context), std::move(password)};
    }
    editor::StoreResult store(qint32 id, std::optional<QString> password) const {
        return storeIn(*db, request(id, std::move(password)));
    }
    /// Stores as the editor does: a password to keep in the secret store waits for its answer.
    static editor::StoreResult storeIn(const schedtest::TaskDatabase& database, const editor::StoreRequest& request) {
        // A request without a secret to write is answered at once, so there is nothing to wait
        // for.
        if (!editor::WritesSecret(request)) return editor::StoreTask(database.workspace(), database.database(), request);
        std::optional<editor::StoreResult> result;
        // The answer arrives through a callback that writes into the local result by reference.
        // The function therefore must not return before the callback has run, which the wait below
        // takes care of, and pending stays in scope for as long.
        const auto pending = editor::StoreTaskWithSecret(
            database.workspace(), database.database(), [] { return true; }, request,
            [&result](const editor::StoreResult& stored) { result = stored; });
        testsupport::turnUntil([&result] { return result.has_value(); });
        // If the wait ended without an answer, a default result is returned, so that the caller's
        // expectations fail instead of an empty optional being read.
        return result.value_or(editor::StoreResult{});
    }
    /// What a row's EmailPassword stands for, as the editor reads it.
    static storage::StoredPassword readNow(const Variant& stored) {
        std::optional<storage::StoredPassword> read;
        // Reading has the same shape as storing: the password comes by callback, even for a value
        // that is plain text, so the caller waits until it is there.
        storage::readStoredPassword(stored, [&read](const storage::StoredPassword& password) { read = password; });
        testsupport::turnUntil([&read] { return read.has_value(); });
        return read.value_or(storage::StoredPassword{QString(), false});
    }

    std::shared_ptr<testsupport::FakeSecretStore> secrets = std::make_shared<testsupport::FakeSecretStore>();
    std::unique_ptr<schedtest::TaskDatabase> db;
};

// Follows one password through its life: stored with a new task, moved to the task's own key,
// cleared while another row still needs it, and dropped with the last reference. The steps build
// on each other, so their order matters.
TEST_F(StoreTest, ThePasswordGoesToTheSecretStoreAndTheRowHoldsItsReference) {
    const editor::StoreResult result = store(0, QStringLiteral("s3cret"));
    ASSERT_TRUE(result.stored);
    const qint32 id = result.row.ID;
    const QString identity = storage::ReadDatabaseIdentity(db->database());
    // An empty identity would leave nothing in the keys to tell one database from another, so the
    // test stops here rather than check keys built from it.
    ASSERT_FALSE(identity.isEmpty()) << "the first secret gives the database its identity";
    // A new task's secret is stored before its row exists: under a key of its own.
    const QString firstReference = db->taskValue(id, QStringLiteral("EmailPassword")).toString();
    EXPECT_TRUE(firstReference.startsWith(QStringLiteral("secret-store:Databases/%1/NewTasks/").arg(identity)))
        << firstReference.toStdString();
    EXPECT_EQ(secrets->secretNamedBy(firstReference), QStringLiteral("s3cret"));
    // Changed, it goes under the task's own key, and the first secret goes.
    ASSERT_TRUE(store(id, QStringLiteral("s3cret")).stored);
    // The old secret may still be on its way out when the store reports success. The count below
    // would be unreliable without letting the secret store finish.
    testsupport::settleSecrets();
    const QString key = QStringLiteral("Databases/%1/Tasks/%2/EmailPassword").arg(identity).arg(id);
    const QString reference = QStringLiteral("secret-store:") + key;
    EXPECT_EQ(db->taskValue(id, QStringLiteral("EmailPassword")).toString(), reference);
    EXPECT_EQ(secrets->secrets.value(key), QStringLiteral("s3cret"));
    // One entry means both that the new key is there and that the one under NewTasks is gone.
    EXPECT_EQ(secrets->secrets.size(), 1);
    EXPECT_EQ(readNow(reference).password, QStringLiteral("s3cret"));
    // A row from before the secret store keeps its text as the password itself.
    EXPECT_EQ(readNow(QStringLiteral("typed long ago")).password, QStringLiteral("typed long ago"));

    // Cleared while a due reminder still refers to it: the secret stays for that reminder.
    db->database().Execute(QStringLiteral("INSERT INTO TasksShow (TaskID, EmailPassword) VALUES (?, ?)"),
                           {Variant(id), Variant(reference)});
    // An empty password clears the row's field. The TasksShow row added just before holds the same
    // reference, and that alone keeps the secret alive.
    ASSERT_TRUE(store(id, QString()).stored);
    EXPECT_TRUE(db->taskValue(id, QStringLiteral("EmailPassword")).isNull());
    EXPECT_TRUE(secrets->secrets.contains(key));
    // Once the last row that refers to it goes, so does the secret.
    db->database().Execute(QStringLiteral("DELETE FROM TasksShow"));
    // By now no row holds the reference, so it has to be handed in from the test's own copy. While
    // any row still had it, this call would have to leave the secret in place.
    storage::forgetUnreferencedPassword(db->database(), reference);
    testsupport::settleSecrets();
    EXPECT_FALSE(secrets->secrets.contains(key));
}

// Covers two ways to fail, a row that can't be written and a secret store that refuses, and then a
// save that needs no secret store at all. After each failure the earlier row, its reference and
// its secret must be as they were.
TEST_F(StoreTest, AStoreThatFailsLeavesTheRowAndTheSecretAsTheyWere) {
    const qint32 id = store(0, QStringLiteral("first")).row.ID;
    const QString firstReference = db->taskValue(id, QStringLiteral("EmailPassword")).toString();
    // A value the row refuses fails the store: the row and the secret keep the first password.
    editor::StoreRequest bad = request(id, QStringLiteral("second"));
    // The list from RowFieldsOf already has a valid Type. This second entry comes last and carries
    // the value the row refuses, so the failure happens while the row is being written, when the
    // new secret already exists.
    bad.fields.append({QStringLiteral("Type"), qint32(100000)});
    const editor::StoreResult failed = storeIn(*db, bad);
    EXPECT_TRUE(failed.failed) << "reported, after the secret store had answered";
    EXPECT_FALSE(failed.stored);
    // The secret of the failed save is taken away again after the result is reported, so the count
    // of 1 is checked only once the store is quiet.
    testsupport::settleSecrets();
    EXPECT_EQ(db->taskValue(id, QStringLiteral("EmailPassword")).toString(), firstReference);
    EXPECT_EQ(secrets->secretNamedBy(firstReference), QStringLiteral("first"));
    EXPECT_EQ(secrets->secrets.size(), 1) << "the secret written for the failed save went again";
    // A depth of 0 shows that the failed save closed its transaction. One left open would take in
    // the saves that follow.
    EXPECT_EQ(db->workspace().TransactionDepth(), 0);
    // A secret store that refuses: nothing is stored, and never the password in clear.
    secrets->available = false;
    const editor::StoreResult refused = store(0, QStringLiteral("third"));
    EXPECT_FALSE(refused.stored);
    // A refusal by the secret store has a flag of its own, apart from failed, so the caller can
    // tell a password problem from a row problem.
    EXPECT_TRUE(refused.passwordRefused);
    // Still only the first task: the refused save must not leave a row without its password
    // behind.
    EXPECT_EQ(db->count(QStringLiteral("Tasks")), 1);
    EXPECT_EQ(db->workspace().TransactionDepth(), 0);
    // Keeping the stored password leaves the reference alone, even without a secret store.
    ASSERT_TRUE(store(id, std::nullopt).stored);
    EXPECT_EQ(db->taskValue(id, QStringLiteral("EmailPassword")).toString(), firstReference);
}

// Both databases use the one fake secret store. With equal task ids, only the database identity
// inside the key keeps their passwords apart.
TEST_F(StoreTest, TwoDatabasesWithTheSameTaskIdsKeepTheirOwnSecrets) {
    const qint32 id = store(0, QStringLiteral("secret of A")).row.ID;
    schedtest::TaskDatabase b;
    const auto storeInB = [&](qint32 taskId, std::optional<QString> password) {
        return storeIn(b, request(taskId, std::move(password)));
    };
    // The rest of the test means something only if the ids are equal, since different ids would
    // separate the keys by themselves. Hence the assertion stops the test if they differ.
    ASSERT_EQ(storeInB(0, QStringLiteral("secret of B")).row.ID, id) << "both databases number their tasks alike";
    // Waits for outstanding work in the secret store before reading. Otherwise a removal still
    // under way, perhaps of the wrong secret, could go unnoticed.
    const auto passwordIn = [](const schedtest::TaskDatabase& database, qint32 taskId) {
        testsupport::settleSecrets();
        return readNow(database.taskValue(taskId, QStringLiteral("EmailPassword"))).password;
    };
    struct Case {
        const char* whatBDoes;
        std::optional<QString> password;
        QString expectedInB;
    };
    const Case cases[] = {
        {"saves a new password", QStringLiteral("changed in B"), QStringLiteral("changed in B")},
        {"clears its password", QString(), QString()},
        {"saves one again", QStringLiteral("again in B"), QStringLiteral("again in B")},
    };
    // The cases run in order on the same row of B: clearing needs the password saved before it,
    // and saving again needs the cleared field. After each one, A is read as well, because any
    // write or removal under a shared key would show there.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.whatBDoes);
        ASSERT_TRUE(storeInB(id, c.password).stored);
        EXPECT_EQ(passwordIn(b, id), c.expectedInB);
        EXPECT_EQ(passwordIn(*db, id), QStringLiteral("secret of A"));
    }
    // B's task goes with its secret; A's stays.
    const Variant referenceInB = b.taskValue(id, QStringLiteral("EmailPassword"));
    // The reference was read beforehand because the row is the only place that holds it, and it is
    // needed for the clean-up that follows.
    b.database().Execute(QStringLiteral("DELETE FROM Tasks"));
    storage::forgetUnreferencedPassword(b.database(), referenceInB);
    testsupport::settleSecrets();
    // Of the two passwords only A's is left, so B's went and nothing else did.
    EXPECT_EQ(secrets->secrets.size(), 1);
    EXPECT_EQ(passwordIn(*db, id), QStringLiteral("secret of A"));
    // Forgetting through B a reference of A (B holds no such row) is no business of B's.
    storage::forgetUnreferencedPassword(b.database(), db->taskValue(id, QStringLiteral("EmailPassword")));
    // B has no row with this reference, so a check that only looked for rows in B would find it
    // unreferenced and remove it. That A's password can still be read shows that B leaves foreign
    // references alone.
    EXPECT_EQ(passwordIn(*db, id), QStringLiteral("secret of A"));
}

// A task may be deleted while its editor is open. A save with the id of a missing row must report
// that nothing was stored and must not turn into an insert, or the deleted task would come back.
TEST_F(StoreTest, AVanishedRowIsNotWrittenAndNotAddedAgain) {
    // The empty password keeps the secret store out of this test, so the request takes the direct
    // path through StoreTask.
    const qint32 id = store(0, QString()).row.ID;
    db->database().Execute(QStringLiteral("DELETE FROM Tasks"));
    EXPECT_FALSE(store(id, QString()).stored);
    EXPECT_EQ(db->count(QStringLiteral("Tasks")), 0);
    EXPECT_FALSE(editor::TaskExists(db->database(), id));
}

}  // namespace
}  // namespace editortest
