// Creating a task database: the layout of a new file, its default rows, its privacy, and the
// outcomes of the creation procedure for every kind of path and failure.

#include "StorageFixture.h"
#include "SchemaDescription.h"

#include "runtime/dao/DaoErrors.h"
#include "runtime/dao/TableDefs.h"
#include "storage/mAccessCheck.h"
#include "storage/mAccessCreate.h"
#include "texts/InterfaceTexts.h"

#include <QFile>
#include <sys/stat.h>

namespace storagetest {
namespace {

// The 29 fields that end all three task tables. Stored field names are compared as one
// blank-separated string, so order, spelling and letter case all count. There is no blank at the
// end, because this part always comes last.
const QString kTail = QStringLiteral(
    "BeforeType BeforeValue SpecifiedTime PlannedOptions AcionType TaskObjectIsFile "
    "TaskActionIsRun TaskAskBeforeAction TaskObjectPath EmailAskBeforeAction EmailDefaultSettings "
    "EmailSMTPServer EmailPort EmailSender EmailRecipient EmailSubject EmailMessage EmailPriority "
    "EmailFormat EmailAuthentication EmailUserName EmailPassword SoundType SoundPath ErrorMessage "
    "LastTime Interval StartTime EndTime");
// The 14 fields that open both TasksLog and TasksShow. The blank after the last name is needed:
// without it, joining kTail would run PlannedTime and BeforeType together.
const QString kOccurrenceHead = QStringLiteral(
    "ID TaskID BasedID PreviousID Type Line Minutes Time Day Note Missed EventTime ExecutedTime "
    "PlannedTime ");
const QString kTaskHead =
    QStringLiteral("ID BasedID PreviousID Type Line Minutes Time Day Note Done Active Created ");

// Returns only the nine permission bits, without the file type. The struct starts zeroed, so a
// file that stat cannot read gives 0, which fails a comparison with 0600 instead of passing by
// chance.
int modeOf(const QString& file) {
    struct stat info {};
    ::stat(QFile::encodeName(file).constData(), &info);
    return static_cast<int>(info.st_mode & 0777);
}

class SchemaTest : public StorageTest {};

TEST_F(SchemaTest, NewFileHasTheSixTablesWithEveryFieldInOrder) {
    connectNew();
    const dao::TableDefs tables = gDatabase.TableDefs();
    // The six tables of the layout, the claims of due reminders and the marks of the copies that
    // watch them, then the identity the first connection gave the file, with the path, device
    // and inode of the file it was made for.
    ASSERT_EQ(tables.Count(), 9);
    const QStringList expectedOrder = {"Options",    "WorkTime",  "TasksLog",         "TasksShow",       "Tasks",
                                       "AccessMode", "DueClaims", "DueClaimWatchers", "DatabaseIdentity"};
    // The count is asserted first, so a file with fewer tables ends the test before this loop can
    // index past the last one.
    for (int i = 0; i < 9; ++i) EXPECT_EQ(tables[i].Name(), expectedOrder[i]);
    EXPECT_EQ(fieldNames(gDatabase, "DueClaims"), "ID Holder Claimed");
    EXPECT_EQ(fieldNames(gDatabase, "DueClaimWatchers"), "Watcher Renewed");
    EXPECT_EQ(fieldNames(gDatabase, "DatabaseIdentity"), "Slot Identity Path File");

    EXPECT_EQ(fieldNames(gDatabase, "Options"), "FirstDayOfWeek");
    EXPECT_EQ(fieldNames(gDatabase, "WorkTime"), "LastTime");
    EXPECT_EQ(fieldNames(gDatabase, "AccessMode"), "FullPW ReadOnlyPW DefaultIsFull");
    EXPECT_EQ(fieldNames(gDatabase, "TasksLog"), kOccurrenceHead + kTail);
    EXPECT_EQ(fieldNames(gDatabase, "TasksShow"), kOccurrenceHead + kTail);
    EXPECT_EQ(fieldNames(gDatabase, "Tasks"), kTaskHead + kTail);
    // These totals check the name lists independently: 14 head fields plus 29 shared ones make 43,
    // and 12 plus 29 make 41. A field added to kTail raises both numbers by one.
    EXPECT_EQ(tables[u"TasksLog"].Fields().Count(), 43);
    EXPECT_EQ(tables[u"Tasks"].Fields().Count(), 41);
}

TEST_F(SchemaTest, FieldTypesSizesCountersAndDefaults) {
    connectNew();
    struct Case {
        const char* table;
        const char* field;
        int type;
        qint32 size;  // checked for Text only
        bool counter;
        const char* defaultValue;
    };
    // A sample that covers each field type, not the whole layout. A default is the expression text
    // as stored, so Created expects "Now()" and not a time, and an empty string means that no
    // default is declared.
    const Case cases[] = {
        {"Options", "FirstDayOfWeek", dao::dbLong, 0, false, ""},
        {"WorkTime", "LastTime", dao::dbDate, 0, false, ""},
        {"AccessMode", "FullPW", dao::dbText, 255, false, ""},
        {"AccessMode", "DefaultIsFull", dao::dbBoolean, 0, false, "True"},
        {"Tasks", "ID", dao::dbLong, 0, true, ""},
        {"Tasks", "Type", dao::dbInteger, 0, false, ""},
        {"Tasks", "Line", dao::dbText, 255, false, ""},
        {"Tasks", "Note", dao::dbMemo, 0, false, ""},
        {"Tasks", "Active", dao::dbBoolean, 0, false, "True"},
        {"Tasks", "Done", dao::dbBoolean, 0, false, ""},
        {"Tasks", "Created", dao::dbDate, 0, false, "Now()"},
        {"Tasks", "EmailPort", dao::dbLong, 0, false, ""},
        {"Tasks", "EmailMessage", dao::dbMemo, 0, false, ""},
        {"TasksShow", "ID", dao::dbLong, 0, true, ""},
        {"TasksShow", "Missed", dao::dbBoolean, 0, false, ""},
        {"TasksLog", "ID", dao::dbLong, 0, true, ""},
        {"TasksLog", "PlannedTime", dao::dbDate, 0, false, ""},
        {"TasksLog", "Interval", dao::dbInteger, 0, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.table) + "." + c.field);
        const dao::Field field = gDatabase.TableDefs()[QString::fromLatin1(c.table)]
                                     .Fields()[QString::fromLatin1(c.field)];
        EXPECT_EQ(field.Type(), c.type);
        // The 0 given as size for the other types is a filler, not an expectation, so it must not
        // be compared.
        if (c.type == dao::dbText) {
            EXPECT_EQ(field.Size(), c.size);
        }
        // Only the counter bit is tested; other attribute bits may be set without failing the
        // case.
        EXPECT_EQ((field.Attributes() & dao::dbAutoIncrField) != 0, c.counter);
        EXPECT_EQ(field.DefaultValue(), QString::fromLatin1(c.defaultValue));
    }
}

TEST_F(SchemaTest, NewFileHoldsOnlyTheAccessModeAndWorkTimeRows) {
    connectNew();
    EXPECT_EQ(count("AccessMode"), 1);
    // Null, not an empty string, is what both password fields of a new file must hold.
    EXPECT_TRUE(scalar("SELECT FullPW FROM AccessMode").isNull());
    EXPECT_TRUE(scalar("SELECT ReadOnlyPW FROM AccessMode").isNull());
    EXPECT_TRUE(scalar("SELECT DefaultIsFull FROM AccessMode").toBool());
    EXPECT_EQ(count("WorkTime"), 1);
    EXPECT_EQ(scalar("SELECT LastTime FROM WorkTime").toDate(), fixedNow());
    for (const char* table : {"Options", "Tasks", "TasksShow", "TasksLog"}) {
        EXPECT_EQ(count(QString::fromLatin1(table)), 0) << table;
    }
    EXPECT_FALSE(gDatabaseReadOnly);
}

TEST_F(SchemaTest, NewTaskRowGetsCounterActiveAndCreatedDefaults) {
    connectNew();
    // Counters start at 1, so this condition matches no row and the recordset serves only for
    // adding.
    dao::Recordset tasks = gDatabase.OpenRecordset("SELECT * FROM Tasks WHERE ID = 0");
    tasks.AddNew();
    // The counter's value can be read between AddNew and Update, before the row is stored.
    EXPECT_EQ(tasks.Value(u"ID").toLong(), 1);
    // Type is the one field set by hand, so the Active and Created values read back below can only
    // come from the defaults.
    tasks[u"Type"] = qint16(5);
    tasks.Update();
    tasks.Close();
    EXPECT_TRUE(scalar("SELECT Active FROM Tasks").toBool());
    EXPECT_EQ(scalar("SELECT Created FROM Tasks").toDate(), fixedNow());
}

TEST_F(SchemaTest, DatabaseFileIsPrivate) {
    connectNew();
    EXPECT_EQ(modeOf(path("tasks.qlby")), 0600);
}

class CreateDbTest : public StorageTest {};

TEST_F(CreateDbTest, OutcomeForEachKindOfPath) {
    QDir(dir.path()).mkpath("folder.qlby");
    QFile existing(path("notes.txt"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("not a database");
    existing.close();
    // With the parent folder in place, the default path can succeed, and a -1 for a start-up at
    // another path is not caused by this folder being absent.
    QDir().mkpath(QFileInfo(storage::defaultDatabasePath()).path());

    struct Case {
        const char* what;
        QString path;
        bool fromStart;
        qint16 expected;
    };
    // The expected result is 1 for a file created and left connected, 0 when something already
    // exists at the path, and -1 when nothing is made. An existing item decides before the
    // start-up rule does: at start-up, other.qlby gives -1 but notes.txt gives 0. The default path
    // is matched by letter case, so "Reminders" in place of "reminders" is refused.
    const Case cases[] = {
        {"missing folder", path("missing/tasks.qlby"), false, -1},
        {"no folder part", QStringLiteral("tasks.qlby"), false, -1},
        {"existing file of any kind", path("notes.txt"), false, 0},
        {"existing folder", path("folder.qlby"), false, 0},
        {"start-up at another path", path("other.qlby"), true, -1},
        {"start-up at an existing other file", path("notes.txt"), true, 0},
        {"start-up at the default path in other case",
         storage::defaultDatabasePath().replace("reminders", "Reminders"), true, -1},
        {"start-up at the default path", storage::defaultDatabasePath(), true, 1},
        {"any path later", path("new.qlby"), false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A case that returns 1 leaves the workspace and database open, which would spoil the flag
        // checks of the next one.
        resetConnectionState();
        EXPECT_EQ(mAccess::CreateDB(c.path, c.fromStart), c.expected);
        EXPECT_EQ(gDatabaseOpen, c.expected == 1);
        EXPECT_EQ(gWorkspaceOpen, c.expected == 1);
        // Checked for -1 alone, since with 0 the path existed beforehand and with 1 it has just
        // been created.
        if (c.expected == -1) {
            EXPECT_FALSE(storage::files::fileOrFolderExists(c.path));
        }
    }
    // Two cases aimed CreateDB at this file; its bytes must be unchanged after both.
    QFile check(path("notes.txt"));
    ASSERT_TRUE(check.open(QIODevice::ReadOnly));
    EXPECT_EQ(check.readAll(), QByteArray("not a database"));
    EXPECT_TRUE(messages.messages.empty());
}

TEST_F(CreateDbTest, FailureWhileMakingTablesLeavesNoFileAndShowsItsClassMessage) {
    struct Case {
        qint32 error;
        bool fromStartAtDefault;
        QString expectedMessage;  // empty: no message
        bool passedOn;
    };
    QDir().mkpath(QFileInfo(storage::defaultDatabasePath()).path());
    // Errors fall into two groups: those turned into -1, with or without a message, and those
    // passed on to the caller. Here only kInvalidArgument is passed on, and it shows no message.
    const Case cases[] = {
        {dao::err::kNotEnoughSpace, false,
         lggModMainMess2 + QChar(13) + lggModMainMess3 + " 1.50 GB", false},
        {dao::err::kDiskFull, true, QString(), false},
        {dao::err::kPermissionDenied, false, lggAccessDenied, false},
        {dao::err::kUnrecognizedFormat, false, lggProMess7, false},
        {dao::err::kInvalidArgument, false, QString(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        resetConnectionState();
        // Messages pile up across cases, so without this the count of exactly one below would fail
        // from the second message on.
        messages.messages.clear();
        // The error is raised at this one step only; the steps before it run normally, so the
        // cleanup has real work to undo.
        storagetest::setStepHook([&](storage::MaintenanceStep step) {
            if (step == storage::MaintenanceStep::CreateTablesMade) dao::raise(c.error);
        });
        const QString target = c.fromStartAtDefault ? storage::defaultDatabasePath() : path("new.qlby");
        if (c.passedOn) {
            EXPECT_THROW(mAccess::CreateDB(target, c.fromStartAtDefault), vb::VbError);
        } else {
            EXPECT_EQ(mAccess::CreateDB(target, c.fromStartAtDefault), -1);
        }
        // Four of the five cases share new.qlby, so a file left behind by one would make the next
        // return 0 instead of meeting its error. The second check covers SQLite's rollback
        // journal, which could otherwise be taken for that of a later file of the same name.
        EXPECT_FALSE(storage::files::fileOrFolderExists(target));
        EXPECT_FALSE(storage::files::fileOrFolderExists(target + "-journal"));
        // Both flags must be down even when the error is passed on, so the cleanup cannot depend
        // on CreateDB returning normally.
        EXPECT_FALSE(gDatabaseOpen);
        EXPECT_FALSE(gWorkspaceOpen);
        if (c.expectedMessage.isEmpty()) {
            EXPECT_TRUE(messages.messages.empty());
        } else {
            ASSERT_EQ(messages.messages.size(), 1u);
            EXPECT_EQ(messages.messages[0].text, c.expectedMessage);
            EXPECT_EQ(messages.messages[0].icon, storage::UserMessages::Icon::Critical);
        }
    }
}

// Table names are found regardless of letter case, field names only by their exact stored form:
// "taskslog" is accepted, "acionType" is not. An unknown table gives false like an unknown field,
// without raising an error, so callers can ask about a table that may be absent.
TEST_F(CreateDbTest, CheckTableFieldMatchesTheStoredNameExactly) {
    connectNew();
    EXPECT_TRUE(mAccess::CheckTableField("TasksLog", "AcionType"));
    EXPECT_TRUE(mAccess::CheckTableField("taskslog", "AcionType"));
    EXPECT_FALSE(mAccess::CheckTableField("TasksLog", "acionType"));
    EXPECT_FALSE(mAccess::CheckTableField("TasksLog", "NoSuchField"));
    EXPECT_FALSE(mAccess::CheckTableField("NoSuchTable", "ID"));
}

}  // namespace
}  // namespace storagetest
