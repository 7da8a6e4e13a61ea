// A row of the store of owed facts is read from its stored columns only where it is stored as
// the store writes its rows, and then gives exactly the fact that reading its values and
// checking them gives: rows stored in every way the store writes them and in ways it does not,
// row by row through both readings of the same recordset.

#include "storage/OwedFactsStore.h"
#include "storage/OwedFactsStoreRow.h"

#include "runtime/dao/DBEngine.h"
#include "runtime/dao/Database.h"
#include "runtime/dao/Recordset.h"
#include "runtime/dao/Workspace.h"
#include "tests/support/OtherConnection.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <iterator>
#include <optional>

namespace {

using storage::OwedFact;
using storage::owedstore::OrdinaryFactReader;

const QString kReadSql = QStringLiteral(
    "SELECT rowid AS RowNumber, DatabaseKey, TaskID, EventTime, ExecutedTime, PlannedTime, Missed, UserAction, "
    "LaterTo, LaterEachStartup, DatabasePath, DatabaseFile, ComingBacks FROM OwedFacts ORDER BY rowid");

/// Everything a fact holds, as text: two facts are the same where their texts are.
QString describe(const std::optional<OwedFact>& fact) {
    if (!fact) return QStringLiteral("refused");
    return QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8|%9|")
               .arg(fact->identity)
               .arg(fact->taskId)
               .arg(fact->eventTime.toStorageText(), fact->executedTime.toStorageText(),
                    fact->plannedTime.toStorageText())
               .arg(fact->missed)
               .arg(storage::actionText(fact->action), fact->laterTo.toStorageText())
               .arg(fact->laterEachStartup) +
           fact->path + QLatin1Char('|') + fact->file + QLatin1Char('|') +
           storage::comingBacksText(fact->comingBacks);
}

/// How a row is stored: an assignment laid over a row as the store writes it, and whether the
/// row is still read from its stored columns then.
struct StoredCase {
    const char* what;
    const char* set;
    bool ordinary;
};

const StoredCase kCases[] = {
    {"a fact as the store writes it", "Missed = 0", true},
    {"a planned time", "PlannedTime = '2025-03-10 08:59:00'", true},
    {"missed", "Missed = 1", true},
    {"done", "UserAction = 'ok'", true},
    {"put off to the next start", "UserAction = 'later', LaterTo = NULL", true},
    {"put off to a time, at each start", "UserAction = 'later', LaterTo = '2025-03-10 09:30:00', LaterEachStartup = 1",
     true},
    {"a later time of a fact not put off, which is not read", "UserAction = 'ok', LaterTo = 'soon'", true},
    {"a path beyond ASCII", "DatabasePath = '/home/jörg/Größe.qlby'", true},
    {"a path with a byte that is no UTF-8", "DatabasePath = CAST(X'2F646174ff61' AS TEXT)", true},
    {"no path and no file", "DatabasePath = NULL, DatabaseFile = NULL", true},
    {"an empty path", "DatabasePath = ''", true},
    {"the highest task", "TaskID = 2147483647", true},
    {"a task written as text, which the column keeps as a number", "TaskID = '7'", true},
    {"a key written as a number, which the column keeps as text", "DatabaseKey = 5", true},
    {"a key as long as a fact holds", "DatabaseKey = hex(zeroblob(4096))", true},
    {"came back twice, then put off", "UserAction = 'later', LaterTo = '2025-03-10 09:40:00', "
     "ComingBacks = '2025-03-10 09:30:00,2025-03-10 09:35:00'", true},
    {"came back, then done", "UserAction = 'ok', ComingBacks = '2025-03-10 09:30:00'", true},
    // Odd rows: each is read through its values, which refuses it or keeps it as before.
    {"a key as long as a fact holds in characters, longer in bytes",
     "DatabaseKey = replace(hex(zeroblob(4096)), '0', 'ü')", false},
    {"a key longer than a fact holds", "DatabaseKey = hex(zeroblob(4096)) || 'x'", false},
    {"a path longer than a fact holds", "DatabasePath = hex(zeroblob(4097))", false},
    {"no key", "DatabaseKey = NULL", false},
    {"an empty key", "DatabaseKey = ''", false},
    {"task 0", "TaskID = 0", false},
    {"a task beyond any ID", "TaskID = 2147483648", false},
    {"a task as a real", "TaskID = 7.5", false},
    {"a task as text", "TaskID = 'seven'", false},
    {"no task", "TaskID = NULL", false},
    {"a time without seconds", "EventTime = '2025-03-10 09:00'", false},
    {"a time of another form", "EventTime = '2025-03-10T09:00:00'", false},
    {"a time with a digit beyond ASCII", "EventTime = '2025-03-10 09:00:0²'", false},
    {"a time ending in a byte that is no UTF-8", "EventTime = '2025-03-10 09:00:0' || CAST(X'ff' AS TEXT)", false},
    {"the zero date", "ExecutedTime = '1899-12-30 00:00:00'", false},
    {"no such day", "ExecutedTime = '2025-02-30 09:00:00'", false},
    {"a planned time out of range", "PlannedTime = '0099-12-31 23:59:59'", false},
    {"a serial number for a time", "PlannedTime = 45000", false},
    {"missed as another number", "Missed = 2", false},
    {"no missed", "Missed = NULL", false},
    {"an action in capitals", "UserAction = 'OK'", false},
    {"no action", "UserAction = NULL", false},
    {"a later time that is no date", "UserAction = 'later', LaterTo = 'soon'", false},
    {"each start as another number", "LaterEachStartup = 2", false},
    {"a file as a blob", "DatabaseFile = X'0102'", false},
    {"a coming-back of a fact not answered", "ComingBacks = '2025-03-10 09:30:00'", false},
    {"an empty text of coming-backs", "UserAction = 'ok', ComingBacks = ''", false},
    {"a coming-back after a trailing comma", "UserAction = 'ok', ComingBacks = '2025-03-10 09:30:00,'", false},
    {"coming-backs with a blank after the comma",
     "UserAction = 'ok', ComingBacks = '2025-03-10 09:30:00, 2025-03-10 09:35:00'", false},
    {"a coming-back out of range", "UserAction = 'ok', ComingBacks = '0099-12-31 23:59:59'", false},
    {"a coming-back beyond ASCII", "UserAction = 'ok', ComingBacks = '2025-03-10 09:30:0²'", false},
    {"coming-backs as a number", "UserAction = 'ok', ComingBacks = 45000", false},
    {"coming-backs longer than a fact holds",
     "UserAction = 'ok', ComingBacks = substr(replace(hex(zeroblob(431)), '00', '2025-03-10 09:30:00,'), 1, 8219)",
     false},
};

class OwedStoreRowsTest : public ::testing::Test {
protected:
    /// The store's file in a folder of its own, with every row of `sets` (each laid over a row
    /// as the store writes it), its occurrences allowed to repeat.
    QString storeWith(const std::vector<const char*>& sets) {
        const QString folder = dir_.file(QStringLiteral("state"));
        storage::OwedFactsStore::Opening opening;
        EXPECT_NE(storage::OwedFactsStore::open(folder, opening), nullptr);
        const QString path = folder + QLatin1Char('/') + storage::OwedFactsStore::kFileName;
        testsupport::OtherConnection other(path);
        EXPECT_TRUE(other.run("DROP INDEX OwedFacts_Occurrence")) << other.error().toStdString();
        for (const char* set : sets) {
            const QString sql = QStringLiteral(
                "INSERT INTO OwedFacts (DatabaseKey, TaskID, EventTime, ExecutedTime, PlannedTime, Missed, "
                "UserAction, LaterTo, LaterEachStartup, DatabasePath, DatabaseFile) VALUES ('6a0f3a52', 7, "
                "'2025-03-10 09:00:00', '2025-03-10 09:00:05', NULL, 0, 'none', NULL, 0, '/data/tasks.qlby', "
                "'2049:1234'); UPDATE OwedFacts SET %1 WHERE rowid = last_insert_rowid()")
                                    .arg(QString::fromUtf8(set));
            EXPECT_TRUE(other.run(sql.toUtf8().constData())) << set << ": " << other.error().toStdString();
        }
        return path;
    }

    dao::Database opened(const QString& path) { return workspace_.OpenDatabase(path, false, true); }

private:
    testsupport::TempDir dir_;
    dao::Workspace workspace_ =
        dao::DBEngine::CreateWorkspace(QString(), QStringLiteral("admin"), QString(), dao::dbUseJet);
};

TEST_F(OwedStoreRowsTest, AnOrdinaryRowGivesTheFactItsValuesGiveAndAnyOtherIsReadThroughThem) {
    std::vector<const char*> sets;
    for (const StoredCase& c : kCases) sets.push_back(c.set);
    dao::Database database = opened(storeWith(sets));
    dao::Recordset rows = database.OpenRecordset(kReadSql, dao::dbOpenForwardOnly);
    OrdinaryFactReader reader(rows);
    std::vector<vb::Variant> values;
    for (const StoredCase& c : kCases) {
        ASSERT_FALSE(rows.Eof()) << c.what;
        const std::optional<OrdinaryFactReader::Row> straight = reader.read();
        rows.ReadRow(values);
        const qint64 number = qint64(values[storage::owedstore::RowNumber].toDouble());
        const std::optional<OwedFact> checked = storage::checkedFact(storage::owedstore::storedFactOf(values));
        EXPECT_EQ(straight.has_value(), c.ordinary) << c.what << ": " << describe(checked).toStdString();
        if (straight) {
            EXPECT_EQ(straight->number, number) << c.what;
            EXPECT_EQ(describe(straight->fact), describe(checked)) << c.what;
        }
        rows.MoveNext();
    }
    EXPECT_TRUE(rows.Eof());
    rows.Close();
    database.Close();
}

// A table another program made may declare its columns otherwise, and then read its values
// otherwise (a date column gives dates, which the check refuses): its rows are read through them.
TEST_F(OwedStoreRowsTest, ATableDeclaredOtherwiseIsReadThroughItsValues) {
    const QString path = storeWith({});
    {
        testsupport::OtherConnection other(path);
        ASSERT_TRUE(other.run(
            "DROP TABLE OwedFacts; CREATE TABLE OwedFacts (DatabaseKey TEXT, TaskID INTEGER, EventTime DATETIME, "
            "ExecutedTime DATETIME, PlannedTime DATETIME, Missed INTEGER, UserAction TEXT, LaterTo DATETIME, "
            "LaterEachStartup INTEGER, DatabasePath TEXT, DatabaseFile TEXT, ComingBacks TEXT, "
            "SetAside INTEGER NOT NULL DEFAULT 0); "
            "INSERT INTO OwedFacts (DatabaseKey, TaskID, EventTime, ExecutedTime, Missed, UserAction, "
            "LaterEachStartup) VALUES ('6a0f3a52', 7, '2025-03-10 09:00:00', '2025-03-10 09:00:05', 0, 'none', 0)"))
            << other.error().toStdString();
    }
    dao::Database database = opened(path);
    dao::Recordset rows = database.OpenRecordset(kReadSql, dao::dbOpenForwardOnly);
    ASSERT_FALSE(rows.Eof());
    EXPECT_FALSE(OrdinaryFactReader(rows).read().has_value());
    rows.Close();
    database.Close();
}

}  // namespace
