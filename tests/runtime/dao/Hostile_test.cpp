// Files made elsewhere: what their schema carries (views, triggers, values of any type) never
// runs, hangs or breaks the reading of rows.

#include "tests/runtime/dao/DaoFixture.h"

#include "runtime/dao/Recordset.h"

#include <QElapsedTimer>
#include <cmath>
#include <sqlite3.h>

namespace {

using daotest::DaoTest;
using daotest::errorNumberOf;

/// Runs SQL on the file through a connection of SQLite's own, as another program would.
void runForeign(const QString& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    char* message = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
    EXPECT_EQ(rc, SQLITE_OK) << (message ? message : "");
    sqlite3_free(message);
    sqlite3_close(db);
}

TEST_F(DaoTest, ViewsAndTriggersStoredInTheFileNeverRun) {
    db.Close();
    runForeign(path,
               "CREATE TABLE Spy (n INTEGER);"
               "CREATE TRIGGER spy AFTER INSERT ON Tasks BEGIN INSERT INTO Spy VALUES (NEW.ID); END;"
               "CREATE VIEW Loop AS WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) "
               "SELECT x FROM c;");
    reopen();
    addTask(1, QStringLiteral("7"));
    db.Execute(QStringLiteral("UPDATE Tasks SET Line = ?"), {vb::Variant(QStringLiteral("8"))});
    EXPECT_EQ(countRows(QStringLiteral("Spy")), 0);

    // A view that ran would count on until the statement's time bound stopped it.
    db.SetQueryTimeout(1);
    const qint32 refused =
        errorNumberOf([&] { db.OpenRecordset(QStringLiteral("SELECT count(*) FROM Loop"), dao::dbOpenSnapshot); });
    EXPECT_NE(refused, 0);
    EXPECT_NE(refused, dao::err::kQueryTimeout) << "the view ran";
}

TEST_F(DaoTest, AStatementPastItsTimeBoundIsStoppedAndTheConnectionGoesOn) {
    constexpr qint64 kDefaultBoundMs = 60 * 1000;
    EXPECT_EQ(db.QueryTimeout(), kDefaultBoundMs / 1000);
    db.SetQueryTimeout(1);
    QElapsedTimer elapsed;
    elapsed.start();
    const QString endless = QStringLiteral(
        "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT count(*) FROM c");
    EXPECT_EQ(errorNumberOf([&] { db.OpenRecordset(endless, dao::dbOpenSnapshot); }), dao::err::kQueryTimeout);
    EXPECT_GE(elapsed.elapsed(), 900);
    // Only the clock tells the bound given from the default one; a loaded machine stretches
    // the second by far less than the half minute between them.
    EXPECT_LT(elapsed.elapsed(), kDefaultBoundMs / 2) << "stopped at the default bound, not at the one given";

    // Inside a transaction the interrupted statement undoes it; the workspace says so.
    workspace.BeginTrans();
    addTask(1, QStringLiteral("1"));
    EXPECT_EQ(errorNumberOf([&] { db.Execute(QStringLiteral("DELETE FROM Tasks WHERE ID IN (") + endless + ")"); }),
              dao::err::kQueryTimeout);
    workspace.Rollback();
    addTask(2, QStringLiteral("2"));
    EXPECT_EQ(countRows(), 1);
}

TEST_F(DaoTest, ANumberBeyondEveryDateReadsAsItsNumberAndTheOtherRowsRead) {
    const qint32 good = addTask(1, QStringLiteral("good"));
    const qint32 huge = addTask(1, QStringLiteral("huge"));
    const qint32 infinite = addTask(1, QStringLiteral("infinite"));
    db.Execute(QStringLiteral("UPDATE Tasks SET Created = 1e300 WHERE ID = ?"), {vb::Variant(huge)});
    db.Execute(QStringLiteral("UPDATE Tasks SET Created = 9e999 WHERE ID = ?"), {vb::Variant(infinite)});

    dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT ID, Created FROM Tasks ORDER BY ID"), dao::dbOpenSnapshot);
    ASSERT_EQ(rs.RecordCount(), 3);
    EXPECT_EQ(rs.Value(u"ID").toLong(), good);
    EXPECT_EQ(rs.Value(u"Created").type(), vb::Variant::Type::Date);
    rs.MoveNext();
    EXPECT_EQ(rs.Value(u"Created").toDouble(), 1e300);
    EXPECT_EQ(errorNumberOf([&] { rs.Value(u"Created").toDate(); }), vb::err::kOverflow);
    rs.MoveNext();
    EXPECT_TRUE(std::isinf(rs.Value(u"Created").toDouble()));
}

}  // namespace
