// Bringing files of the three older layouts up to the current one: each is built here through
// the database layer, connected read-write once, and must then have the layout of a new file
// and the values the older rows are given.

#include "StorageFixture.h"
#include "ImmutableFile.h"
#include "SchemaDescription.h"
#include "UpgradeGate.h"
#include "tests/support/SecondFileSystem.h"

#include "runtime/dao/TableDefs.h"
#include "storage/BackgroundUpgrade.h"
#include "storage/DatabaseAvailability.h"
#include "storage/DatabaseIdentity.h"
#include "storage/TaskSchema.h"
#include "storage/mAccessUpgrade.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>

#include <optional>
#include <sqlite3.h>

namespace storagetest {
namespace {

using storage::schema::FieldList;

struct Layout {
    const char* name;
    bool hasActionFields;
    bool hasLastTime;
    bool hasInterval;
};

const Layout kOlderLayouts[] = {
    {"oldest: no action, LastTime or interval fields", false, false, false},
    {"no LastTime and no interval fields", true, false, false},
    {"no interval fields", true, true, false},
};

const vb::VbDate kFileCreated = vb::DateTimeSerial(2009, 3, 5, 17, 42, 10);
const vb::VbDate kTaskCreated = vb::DateTimeSerial(2009, 3, 17, 14, 30, 0);

FieldList withoutGroups(const FieldList& all, const Layout& layout) {
    auto inGroup = [](const FieldList& group, const char* name) {
        for (const auto& f : group)
            if (QLatin1String(f.name) == QLatin1String(name)) return true;
        return false;
    };
    FieldList kept;
    for (const auto& field : all) {
        if (!layout.hasActionFields && inGroup(storage::schema::actionFields(), field.name)) continue;
        if (!layout.hasLastTime && inGroup(storage::schema::lastTimeFields(), field.name)) continue;
        if (!layout.hasInterval && inGroup(storage::schema::intervalFields(), field.name)) continue;
        kept.push_back(field);
    }
    return kept;
}

class UpgradeTest : public StorageTest {
protected:
    /// A file of `layout` holding tasks, due reminders and history, left closed.
    void buildOlderFile(const QString& file, const Layout& layout, bool withWorkTimeRow = true) {
        dao::Workspace workspace = dao::DBEngine::CreateWorkspace("", "admin", "");
        dao::Database database = workspace.CreateDatabase(file);
        for (const auto& table : storage::schema::tables()) {
            const bool taskTable = QLatin1String(table.name).startsWith(QLatin1String("Tasks"));
            storage::schema::createTable(
                database, {table.name, taskTable ? withoutGroups(table.fields, layout) : table.fields});
        }
        database.Execute("INSERT INTO AccessMode (FullPW) VALUES (NULL)");
        if (withWorkTimeRow) database.Execute("INSERT INTO WorkTime (LastTime) VALUES (?)", {kFileCreated});
        const struct {
            qint16 type;
            vb::Variant created;
        } tasks[] = {{0, kTaskCreated}, {1, kTaskCreated}, {2, kTaskCreated}, {3, kTaskCreated},
                     {4, kTaskCreated}, {5, kTaskCreated}, {6, kTaskCreated},
                     {4, vb::Variant::Null()}};
        for (const auto& task : tasks)
            database.Execute("INSERT INTO Tasks (Type, Line, Created) VALUES (?, '1', ?)",
                             {task.type, task.created});
        database.Execute("INSERT INTO Tasks (Line, Created) VALUES ('1', ?)", {kTaskCreated});
        for (const char* table : {"TasksShow", "TasksLog"})
            database.Execute(QStringLiteral("INSERT INTO %1 (TaskID, Type, Line) VALUES (1, 0, '5')")
                                 .arg(QLatin1String(table)));
        database.Close();
        workspace.Close();
    }

    QStringList freshSchema() {
        connectNew("fresh.qlby");
        const QStringList schema = describeSchema(gDatabase);
        resetConnectionState();
        return schema;
    }

    void connectTo(const QString& file) {
        gDatabasePath = file;
        ASSERT_TRUE(mLogin::LoginCnn(false));
    }
};

TEST_F(UpgradeTest, EachOlderLayoutEndsWithTheLayoutOfANewFile) {
    const QStringList fresh = freshSchema();
    for (const Layout& layout : kOlderLayouts) {
        SCOPED_TRACE(layout.name);
        const QString file = path(QString::fromLatin1(layout.name).left(6) + ".qlby");
        buildOlderFile(file, layout);
        connectTo(file);
        EXPECT_TRUE(mAccess::DatabaseIsOk());
        EXPECT_EQ(describeSchema(gDatabase), fresh);
        // The upgrade makes the identity's table alone: the file carried no identity before
        // this connection claimed one.
        EXPECT_TRUE(storage::connectedDatabase().carriedNone);
        EXPECT_FALSE(storage::connectedDatabase().identity.isEmpty());
        resetConnectionState();
    }
    EXPECT_TRUE(messages.messages.empty());
}

TEST_F(UpgradeTest, OldRowsOfTheOldestLayoutGetTheirNewValues) {
    buildOlderFile(path("old.qlby"), kOlderLayouts[0]);
    clock->set(vb::DateTimeSerial(2024, 3, 3, 10, 0, 0));
    connectTo(path("old.qlby"));
    for (const char* table : {"Tasks", "TasksShow", "TasksLog"}) {
        SCOPED_TRACE(table);
        const QString from = QString::fromLatin1(table);
        dao::Recordset rows = gDatabase.OpenRecordset("SELECT * FROM " + from, dao::dbOpenSnapshot);
        for (; !rows.Eof(); rows.MoveNext()) {
            EXPECT_EQ(rows.Value(u"AcionType").toLong(), 1);
            EXPECT_TRUE(rows.Value(u"TaskObjectIsFile").toBool());
            EXPECT_TRUE(rows.Value(u"TaskActionIsRun").toBool());
            EXPECT_TRUE(rows.Value(u"EmailDefaultSettings").toBool());
            EXPECT_EQ(rows.Value(u"SoundType").toLong(), 1);
            for (const char16_t* flag : {u"TaskAskBeforeAction", u"EmailAskBeforeAction", u"EmailAuthentication"}) {
                EXPECT_FALSE(rows.Value(flag).isNull());
                EXPECT_FALSE(rows.Value(flag).toBool());
            }
            for (const char16_t* empty : {u"TaskObjectPath", u"EmailSMTPServer", u"EmailPort", u"EmailMessage",
                                          u"EmailPriority", u"EmailPassword", u"SoundPath", u"ErrorMessage",
                                          u"EndTime"}) {
                EXPECT_TRUE(rows.Value(empty).isNull());
            }
            EXPECT_EQ(rows.Value(u"Interval").toLong(), 1);
            if (from != "Tasks") {
                EXPECT_TRUE(rows.Value(u"LastTime").isNull());
                EXPECT_TRUE(rows.Value(u"StartTime").isNull());
            } else {
                EXPECT_EQ(rows.Value(u"LastTime").toDate(), kFileCreated);
            }
        }
    }
}

TEST_F(UpgradeTest, StartTimeComesFromCreatedByKind) {
    buildOlderFile(path("old.qlby"), kOlderLayouts[2]);
    connectTo(path("old.qlby"));
    const vb::VbDate createdDay = vb::DateSerial(2009, 3, 17);
    const vb::VbDate createdMonth = vb::DateSerial(2009, 3, 1);
    struct Case {
        const char* condition;
        vb::Variant expected;
    };
    const Case cases[] = {
        {"Type = 0", createdDay},           {"Type = 1", createdDay},
        {"Type = 2", createdDay},           {"Type = 3", createdDay},
        {"Type = 4 AND Created IS NOT NULL", createdMonth},
        {"Type = 4 AND Created IS NULL", vb::Variant::Null()},
        {"Type = 5", vb::Variant::Null()},  {"Type = 6", vb::Variant::Null()},
        {"Type IS NULL", vb::Variant::Null()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.condition);
        const vb::Variant start =
            scalar(QStringLiteral("SELECT StartTime FROM Tasks WHERE ") + QLatin1String(c.condition));
        if (c.expected.isNull()) {
            EXPECT_TRUE(start.isNull());
        } else {
            EXPECT_EQ(start.toDate(), c.expected.toDate());
        }
    }
}

TEST_F(UpgradeTest, RepairsChangeOnlyEmptyValuesOnEveryWritableConnection) {
    connectNew();
    gDatabase.Execute("INSERT INTO Tasks (Type, Interval, LastTime, StartTime, Created) VALUES (0, 3, ?, ?, ?)",
                      {kFileCreated, kFileCreated, kTaskCreated});
    gDatabase.Execute("INSERT INTO Tasks (Type, Created) VALUES (1, ?)", {kTaskCreated});
    gDatabase.Execute("INSERT INTO TasksLog (Type) VALUES (1)");
    const QStringList before = describeSchema(gDatabase);
    storage::closeConnection();
    clock->set(vb::DateTimeSerial(2024, 5, 6, 7, 8, 9));
    ASSERT_TRUE(mLogin::LoginCnn(false));

    EXPECT_EQ(describeSchema(gDatabase), before);
    EXPECT_EQ(scalar("SELECT Interval FROM Tasks WHERE Type = 0").toLong(), 3);
    EXPECT_EQ(scalar("SELECT LastTime FROM Tasks WHERE Type = 0").toDate(), kFileCreated);
    EXPECT_EQ(scalar("SELECT StartTime FROM Tasks WHERE Type = 0").toDate(), kFileCreated);
    EXPECT_EQ(scalar("SELECT Interval FROM Tasks WHERE Type = 1").toLong(), 1);
    EXPECT_EQ(scalar("SELECT LastTime FROM Tasks WHERE Type = 1").toDate(), clock->now());
    EXPECT_EQ(scalar("SELECT StartTime FROM Tasks WHERE Type = 1").toDate(), vb::DateSerial(2009, 3, 17));
    EXPECT_EQ(scalar("SELECT Interval FROM TasksLog").toLong(), 1);
}

TEST_F(UpgradeTest, MidnightCreationTimeIsCopiedAsThatMidnight) {
    buildOlderFile(path("old.qlby"), kOlderLayouts[1]);
    {
        dao::Workspace workspace = dao::DBEngine::CreateWorkspace("", "admin", "");
        dao::Database database = workspace.OpenDatabase(path("old.qlby"));
        database.Execute("UPDATE WorkTime SET LastTime = ?", {vb::DateSerial(2009, 3, 5)});
        database.Close();
    }
    connectTo(path("old.qlby"));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Tasks WHERE LastTime = ?", {vb::DateSerial(2009, 3, 5)}).toLong(),
              count("Tasks"));
}

// Without a WorkTime row the step would fail at every connection and keep the file in its old
// layout for good: the tasks take the present time instead, and the skip is reported once.
TEST_F(UpgradeTest, MissingCreationTimeDoesNotKeepTheFileOld) {
    buildOlderFile(path("old.qlby"), kOlderLayouts[1], false);
    clock->set(vb::DateTimeSerial(2024, 5, 6, 7, 8, 9));
    connectTo(path("old.qlby"));
    EXPECT_TRUE(mAccess::CheckTableField("TasksLog", "LastTime"));
    EXPECT_TRUE(mAccess::CheckTableField("Tasks", "Interval"));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Tasks WHERE LastTime = ?", {clock->now()}).toLong(), count("Tasks"));
    EXPECT_EQ(messages.skippedData.size(), 1);
    storage::closeConnection();
    ASSERT_TRUE(mLogin::LoginCnn(false));
    EXPECT_EQ(messages.skippedData.size(), 1);
}

TEST_F(UpgradeTest, GroupPresentInAnotherTableRollsTheStepBackAndPassesTheErrorOn) {
    buildOlderFile(path("odd.qlby"), kOlderLayouts[0]);
    {
        dao::Workspace workspace = dao::DBEngine::CreateWorkspace("", "admin", "");
        dao::Database database = workspace.OpenDatabase(path("odd.qlby"));
        dao::TableDef tasks = database.TableDefs()[u"Tasks"];
        tasks.Fields().Append(tasks.CreateField("SoundPath", dao::dbText, 255));
        database.Close();
    }
    gDatabasePath = path("odd.qlby");
    EXPECT_THROW(mLogin::LoginCnn(false), vb::VbError);
    EXPECT_EQ(gWorkspace.TransactionDepth(), 0);
    EXPECT_FALSE(mAccess::CheckTableField("TasksLog", "AcionType"));
    EXPECT_FALSE(mAccess::CheckTableField("TasksShow", "AcionType"));
    EXPECT_FALSE(mAccess::CheckTableField("TasksLog", "LastTime"));
}

// A file whose history pages are damaged opens (its layout reads) and fails only when the
// upgrade writes its old rows. A connection that no user's command made (a tick's, the start's)
// shows no box for it: the connection fails as one to a damaged file, with nothing left open.
TEST_F(UpgradeTest, ADamagedFileMetByTheUpgradeFailsTheConnectionWithoutABox) {
    const QString file = path("damaged.qlby");
    buildOlderFile(file, kOlderLayouts[0]);
    qint64 pageSize = 0;
    qint64 historyPage = 0;
    {
        dao::Workspace workspace = dao::DBEngine::CreateWorkspace("", "admin", "");
        dao::Database database = workspace.OpenDatabase(file);
        dao::Recordset page = database.OpenRecordset("SELECT page_size FROM pragma_page_size", dao::dbOpenSnapshot);
        pageSize = page.Fields(0).Value().toLong();
        page.Close();
        dao::Recordset root = database.OpenRecordset("SELECT rootpage FROM sqlite_master WHERE name = 'TasksLog'",
                                                     dao::dbOpenSnapshot);
        historyPage = root.Fields(0).Value().toLong();
        root.Close();
        database.Close();
        workspace.Close();
    }
    ASSERT_GT(historyPage, 1);
    {
        QFile raw(file);
        ASSERT_TRUE(raw.open(QIODevice::ReadWrite));
        ASSERT_TRUE(raw.seek((historyPage - 1) * pageSize));
        raw.write(QByteArray(static_cast<int>(pageSize), '\xFF'));
    }
    gDatabasePath = file;
    EXPECT_FALSE(mLogin::LoginCnn(true));
    EXPECT_TRUE(gDatabaseDamaged);
    EXPECT_FALSE(gDatabaseOpen) << "nothing of the damaged file stays open";
    EXPECT_TRUE(messages.messages.empty()) << "no box";
}

// A file that can only be read is connected read-only and left exactly as it was; the first
// writable connection afterwards upgrades it.
TEST_F(UpgradeTest, ReadOnlyFileIsConnectedButNotUpgraded) {
    buildOlderFile(path("old.qlby"), kOlderLayouts[0]);
    ImmutableFile locked(path("old.qlby"));
    if (!locked.active()) GTEST_SKIP() << "the file system cannot make a file unwritable here";
    connectTo(path("old.qlby"));
    EXPECT_TRUE(gDatabaseReadOnly);
    EXPECT_FALSE(gDatabase.Updatable());
    EXPECT_TRUE(mAccess::DatabaseIsOk());
    EXPECT_FALSE(mAccess::CheckTableField("TasksLog", "AcionType"));
    EXPECT_TRUE(messages.messages.empty());
    resetConnectionState();
    locked.release();

    connectTo(path("old.qlby"));
    EXPECT_FALSE(gDatabaseReadOnly);
    EXPECT_TRUE(mAccess::CheckTableField("TasksLog", "AcionType"));
    EXPECT_TRUE(mAccess::CheckTableField("Tasks", "Interval"));
}

/// The columns of an index in their order, joined by blanks; empty when there is no such index.
QString indexColumns(const QString& index) {
    QStringList names;
    dao::Recordset columns = gDatabase.OpenRecordset(
        "SELECT name FROM pragma_index_info(?) ORDER BY seqno", dao::dbOpenSnapshot, {index});
    for (; !columns.Eof(); columns.MoveNext()) names << columns.Value("name").toString();
    return names.join(QLatin1Char(' '));
}

/// How SQLite reads `sql`: the details of its query plan, joined by "; ".
QString queryPlan(const QString& sql) {
    QStringList steps;
    dao::Recordset plan = gDatabase.OpenRecordset("EXPLAIN QUERY PLAN " + sql, dao::dbOpenSnapshot);
    for (; !plan.Eof(); plan.MoveNext()) steps << plan.Value("detail").toString();
    return steps.join(QStringLiteral("; "));
}

// A new file has the indexes that order the history by time and answer the scheduler's reads
// of the active tasks' schedules, of done tasks and of whether an occurrence is recorded
// already, and a file of the current layout made before them gains them at its first writable
// connection.
/// What the signals of the background upgrade told, in order.
class RecordingProgress {
public:
    RecordingProgress() {
        QObject::connect(&storage::backgroundUpgrade(), &storage::BackgroundUpgrade::progressed, &context_,
                         [this](const QString& path, int done, int steps) {
                             shown << QStringLiteral("%1 of %2").arg(done).arg(steps);
                             file = path;
                         });
        QObject::connect(&storage::backgroundUpgrade(), &storage::BackgroundUpgrade::ended, &context_,
                         [this](const QString& path) { endedFiles << path; });
    }
    QStringList shown;
    QString file;
    QStringList endedFiles;

private:
    QObject context_;
};

class BackgroundUpgradeTest : public UpgradeTest {
protected:
    /// A file of the newest older layout with `historyRows` more history rows: its upgrade takes
    /// long enough to run in the background.
    QString buildLargeFile(const QString& name, int historyRows) {
        const QString file = path(name);
        buildOlderFile(file, kOlderLayouts[2]);
        dao::Workspace workspace = dao::DBEngine::CreateWorkspace("", "admin", "");
        dao::Database database = workspace.OpenDatabase(file);
        database.Execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                                        "INSERT INTO TasksLog (TaskID, Type, Line) SELECT 1, 0, '5' FROM n"),
                         {vb::Variant(historyRows)});
        database.Close();
        workspace.Close();
        return file;
    }
    /// Lets the window's thread take what the upgrade tells until the upgrade of `file` ended.
    static bool waitForEnd(const QString& file) {
        const QDeadlineTimer deadline(std::chrono::minutes(5));
        while (storage::backgroundUpgrade().runsFor(file) && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
        QCoreApplication::processEvents();
        return !storage::backgroundUpgrade().runsFor(file);
    }
    /// A connection to `file` as a start makes it.
    static bool connectAtStart(const QString& file) {
        storage::availability().reset();
        gDatabasePath = file;
        return mLogin::LoginCnn(true);
    }

    static constexpr int kHistoryRows = 120000;
};

// A large file of an older layout is upgraded on a connection of its own, once and to its end:
// meanwhile the program finds the file as busy (no connection stays open, no message, nothing
// taken for a file that cannot be written) and the upgrade tells how far it got; the next
// connection finds the file upgraded and every history row kept.
TEST_F(BackgroundUpgradeTest, ALargeFileIsUpgradedOnAConnectionOfItsOwnWhileTheProgramWaits) {
    const QStringList fresh = freshSchema();
    const QString file = buildLargeFile(QStringLiteral("large.qlby"), kHistoryRows);
    RecordingProgress progress;
    EXPECT_FALSE(connectAtStart(file));
    EXPECT_EQ(storage::availability().state(), storage::Availability::Busy) << "waited for as a busy file";
    EXPECT_FALSE(gDatabaseOpen) << "nothing stays open meanwhile";
    EXPECT_TRUE(messages.messages.empty());
    ASSERT_TRUE(waitForEnd(file));
    EXPECT_EQ(progress.endedFiles, QStringList{file});
    EXPECT_EQ(progress.file, file);
    const QString allDone = QStringLiteral("%1 of %1").arg(mAccess::UpgradeStepCount());
    ASSERT_FALSE(progress.shown.isEmpty());
    EXPECT_EQ(progress.shown.first(), QStringLiteral("0 of %1").arg(mAccess::UpgradeStepCount()));
    EXPECT_EQ(progress.shown.last(), allDone) << qPrintable(progress.shown.join(QStringLiteral(", ")));

    ASSERT_TRUE(connectAtStart(file)) << "the file is upgraded";
    EXPECT_FALSE(gDatabaseReadOnly);
    EXPECT_EQ(describeSchema(gDatabase), fresh);
    EXPECT_TRUE(storage::connectedDatabase().carriedNone) << "the upgrade made no identity of its own";
    EXPECT_EQ(count(QStringLiteral("TasksLog")), kHistoryRows + 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TasksLog WHERE Interval IS NULL")).toLong(), 0);
    EXPECT_EQ(progress.endedFiles.size(), 1) << "upgraded once";
    EXPECT_TRUE(messages.messages.empty());
}

// Two large files one after the other: the second waits its turn while the first's upgrade is
// held inside a step (a connection that joined the running upgrade's thread would not return
// before the gate opens), is told as being brought up to date, and is upgraded once the first
// has ended; each outcome is kept for its own file.
TEST_F(BackgroundUpgradeTest, ASecondLargeFileWaitsItsTurnAndTheWindowsThreadNeverWaitsForAnUpgrade) {
    const QString first = buildLargeFile(QStringLiteral("first.qlby"), kHistoryRows);
    const QString second = buildLargeFile(QStringLiteral("second.qlby"), kHistoryRows);
    RecordingProgress progress;
    std::optional<UpgradeGate> gate(std::in_place);
    EXPECT_FALSE(connectAtStart(first));
    ASSERT_TRUE(gate->waitUntilHeld());

    EXPECT_FALSE(connectAtStart(second));
    EXPECT_TRUE(gate->isClosed()) << "the second connection returned while the first upgrade was held";
    EXPECT_EQ(storage::availability().state(), storage::Availability::Busy);
    EXPECT_TRUE(storage::backgroundUpgrade().waitsFor(second));
    EXPECT_TRUE(storage::backgroundUpgrade().runsFor(first)) << "one upgrade at a time";
    EXPECT_FALSE(gDatabaseOpen);

    gate.reset();
    ASSERT_TRUE(waitForEnd(first));
    EXPECT_FALSE(storage::backgroundUpgrade().waitsFor(second));
    EXPECT_FALSE(connectAtStart(second)) << "its turn: its own upgrade starts";
    EXPECT_TRUE(storage::backgroundUpgrade().runsFor(second));
    ASSERT_TRUE(waitForEnd(second));
    EXPECT_EQ(progress.endedFiles, (QStringList{first, second}));

    for (const QString& file : {first, second}) {
        ASSERT_TRUE(connectAtStart(file)) << qPrintable(file);
        EXPECT_EQ(count(QStringLiteral("TasksLog")), kHistoryRows + 1);
        resetConnectionState();
    }
    EXPECT_TRUE(messages.messages.empty());
}

// The indexes the upgrade makes over a large history are sorted in memory: a temporary folder
// that is full (a small tmpfs) while the database's own disk has room stops no upgrade. The
// connection's small page cache makes the engine's sort outgrow it at once, as a million rows
// outgrow the program's.
TEST_F(BackgroundUpgradeTest, AFullTemporaryFolderStopsNoUpgrade) {
    testsupport::SecondFileSystem temporary(QDir::tempPath(), 64 * 1024);
    if (!temporary.ownMount()) GTEST_SKIP() << "a small tmpfs needs root: " << qPrintable(temporary.how());
    const QString file = path(QStringLiteral("large.qlby"));
    buildOlderFile(file, kOlderLayouts[2]);
    constexpr int kRows = 60000;
    {
        dao::Workspace workspace = dao::DBEngine::CreateWorkspace("", "admin", "");
        dao::Database database = workspace.OpenDatabase(file);
        database.Execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                                        "INSERT INTO TasksLog (TaskID, Type, Line, EventTime, ExecutedTime) "
                                        "SELECT 1, 0, '5', datetime('2023-01-01', '+' || i || ' minutes'), "
                                        "datetime('2023-01-01', '+' || i || ' minutes') FROM n"),
                         {vb::Variant(kRows)});
        database.Close();
        workspace.Close();
    }
    // The temporary folder is full.
    QFile filler(temporary.path() + QStringLiteral("/filler"));
    ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
    const QByteArray block(4096, 'x');
    while (filler.write(block) == block.size() && filler.flush()) {
    }
    filler.close();
    // The engine's temporary files go there (as with SQLITE_TMPDIR), and its page cache is small.
    sqlite3_free(sqlite3_temp_directory);
    sqlite3_temp_directory = sqlite3_mprintf("%s", QFile::encodeName(temporary.path()).constData());
    const vb::Variant bufferKb = dao::DBEngine::GetOption(dao::dbMaxBufferSize);
    dao::DBEngine::SetOption(dao::dbMaxBufferSize, qint32(64));
    dao::Workspace workspace = dao::DBEngine::CreateWorkspace("", "admin", "");
    dao::Database database = workspace.OpenDatabase(file);
    qint32 failure = 0;
    try {
        mAccess::RunUpgradeStepsOn(workspace, database, kTaskCreated, {});
    } catch (const vb::VbError& error) {
        failure = error.number();
    }
    database.Close();
    workspace.Close();
    dao::DBEngine::SetOption(dao::dbMaxBufferSize, bufferKb);
    sqlite3_free(sqlite3_temp_directory);
    sqlite3_temp_directory = nullptr;
    EXPECT_EQ(failure, 0);

    connectTo(file);
    EXPECT_EQ(count(QStringLiteral("TasksLog")), kRows + 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = 'TasksLog_ExecutedTime'")).toLong(), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TasksLog WHERE Interval IS NULL")).toLong(), 0);
    EXPECT_TRUE(messages.messages.empty());
}

// Whether an upgrade is long enough for a thread of its own is told from the ends of each task
// table's IDs, where a count would read every row on the window's thread: the answer must be the
// count's for the tables files really hold. The bound is 100,000 rows; the fixture's file adds 11
// to each case's.
TEST_F(UpgradeTest, AnUpgradeIsLongForAsManyRowsAsACountFinds) {
    const auto rowsInto = [](const char* table, int rows) {
        return QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %2) "
                              "INSERT INTO %1 (Type, Line) SELECT 0, '5' FROM n")
            .arg(QLatin1String(table))
            .arg(rows);
    };
    const QString history = rowsInto("TasksLog", 150000);
    const QString emptied = QStringLiteral("DELETE FROM TasksLog");
    const struct {
        const char* name;
        QStringList statements;
        bool takesLong;
    } cases[] = {
        {"a large history", {history}, true},
        {"a history emptied after many rows (the counter stays high)", {history, emptied}, false},
        {"a history refilled after it was emptied", {history, emptied, rowsInto("TasksLog", 50000)}, false},
        {"a history whose oldest rows were deleted", {history, "DELETE FROM TasksLog WHERE ID <= 60000"}, false},
        {"a large history with rows deleted here and there", {history, "DELETE FROM TasksLog WHERE ID % 10 = 0"}, true},
        {"just under the bound", {rowsInto("TasksLog", 99988)}, false},
        {"at the bound", {rowsInto("TasksLog", 99989)}, true},
        {"the three tables add up", {rowsInto("TasksShow", 60000), rowsInto("Tasks", 40000)}, true},
    };
    int number = 0;
    for (const auto& c : cases) {
        const QString file = path(QStringLiteral("case%1.qlby").arg(++number));
        buildOlderFile(file, kOlderLayouts[2]);
        {
            dao::Workspace workspace = dao::DBEngine::CreateWorkspace("", "admin", "");
            dao::Database database = workspace.OpenDatabase(file);
            for (const QString& statement : c.statements) database.Execute(statement);
            database.Close();
            workspace.Close();
        }
        gWorkspace = dao::DBEngine::CreateWorkspace("", "admin", "");
        gWorkspaceOpen = true;
        gDatabase = gWorkspace.OpenDatabase(file, false, true);
        gDatabaseOpen = true;
        EXPECT_EQ(mAccess::UpgradeTakesLong(), c.takesLong) << c.name;
        resetConnectionState();
    }
}

TEST_F(UpgradeTest, IndexesAreMadeForNewFilesAndAddedToEarlierOnes) {
    const QString activeSchedulesSql = "SELECT " + storage::schema::kScheduleColumns + " FROM Tasks WHERE " +
                                       storage::schema::kActiveTasksCondition;
    const QString scheduleColumns = QString(storage::schema::kScheduleColumns).remove(QLatin1Char(',')) + " Active";
    const struct {
        const char* index;
        QString columns;
    } indexes[] = {
        {"TasksLog_ExecutedTime", "ExecutedTime ID"},
        {"Tasks_ActiveSchedules", scheduleColumns},
        {"Tasks_Done", "ID Done"},
        {"TasksLog_EventTask", "EventTime TaskID"},
        {"TasksShow_EventTask", "EventTime TaskID"},
    };
    connectNew("current.qlby");
    for (const auto& index : indexes) {
        EXPECT_EQ(indexColumns(index.index), index.columns) << index.index;
        gDatabase.Execute(QStringLiteral("DROP INDEX ") + index.index);
        EXPECT_EQ(indexColumns(index.index), "") << index.index;
    }
    resetConnectionState();

    connectTo(path("current.qlby"));
    for (const auto& index : indexes) EXPECT_EQ(indexColumns(index.index), index.columns) << index.index;
    EXPECT_EQ(gWorkspace.TransactionDepth(), 0);
    EXPECT_TRUE(messages.messages.empty());
    // The reads they are for never visit the table's rows.
    const QString schedulesPlan = queryPlan(activeSchedulesSql);
    EXPECT_TRUE(schedulesPlan.contains("USING COVERING INDEX Tasks_ActiveSchedules")) << schedulesPlan.toStdString();
    const QString donePlan = queryPlan("SELECT ID FROM Tasks WHERE Done <> 0 LIMIT 1");
    EXPECT_TRUE(donePlan.contains("USING COVERING INDEX Tasks_Done")) << donePlan.toStdString();
    for (const char* table : {"TasksLog", "TasksShow"}) {
        const QString recordedPlan = queryPlan(QStringLiteral("SELECT 1 FROM %1 WHERE TaskID = 7 AND EventTime = "
                                                              "'2024-05-06 09:00:00'").arg(QLatin1String(table)));
        EXPECT_TRUE(recordedPlan.contains(QStringLiteral("USING COVERING INDEX %1_EventTask (EventTime=? AND TaskID=?)")
                                              .arg(QLatin1String(table))))
            << recordedPlan.toStdString();
    }
}

// Each adding step reports whether it appended its group; on a current file none does.
TEST_F(UpgradeTest, AddingStepsAppendOnceAndThenFindTheirMarkers) {
    buildOlderFile(path("old.qlby"), kOlderLayouts[0]);
    dao::Workspace workspace = dao::DBEngine::CreateWorkspace("", "admin", "");
    gWorkspace = workspace;
    gWorkspaceOpen = true;
    gDatabase = workspace.OpenDatabase(path("old.qlby"));
    gDatabaseOpen = true;
    EXPECT_EQ(mAccess::AddTableField(), 1);
    EXPECT_EQ(mAccess::AddTableField2(), 1);
    EXPECT_EQ(mAccess::AddTableField3(), 1);
    EXPECT_EQ(mAccess::AddTableField(), 0);
    EXPECT_EQ(mAccess::AddTableField2(), 0);
    EXPECT_EQ(mAccess::AddTableField3(), 0);
    EXPECT_EQ(gWorkspace.TransactionDepth(), 0);
}

}  // namespace
}  // namespace storagetest
