// Files made elsewhere: what their schema carries (views, triggers, values of any type) never
// runs, hangs or breaks the reading of rows.

#include "tests/runtime/dao/DaoFixture.h"

#include "runtime/dao/Recordset.h"

#include <QElapsedTimer>
#include <iterator>
#include <vector>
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

// A date column of a file another program wrote holds anything: what lies within the years
// 100..9999 reads as its date; a number outside them reads as the number it is stored as (as a
// whole number or a real), a text outside them as its text, so that no reader takes it for
// another date; and the reading of the other rows goes on.
TEST_F(DaoTest, ADateColumnReadsAsADateOnlyWithinTheYears100To9999) {
    struct Case {
        const char* stored;  // SQL
        vb::Variant::Type type;
        vb::Variant value;  // for a number or a text: what it reads as
    };
    const Case cases[] = {
        {"'0100-01-01 00:00:00'", vb::Variant::Type::Date, vb::DateTimeSerial(100, 1, 1, 0, 0)},
        {"'9999-12-31 23:59:59'", vb::Variant::Type::Date, vb::DateTimeSerial(9999, 12, 31, 23, 59, 59)},
        {"-657434", vb::Variant::Type::Date, vb::DateTimeSerial(100, 1, 1, 0, 0)},
        {"2958465.5", vb::Variant::Type::Date, vb::DateTimeSerial(9999, 12, 31, 12, 0)},
        {"-657435", vb::Variant::Type::Long, qint32(-657435)},  // 99-12-31
        {"2958466", vb::Variant::Type::Long, qint32(2958466)},  // 10000-01-01
        {"3000000", vb::Variant::Type::Long, qint32(3000000)},  // 10113-09-19
        {"3000000.25", vb::Variant::Type::Double, 3000000.25},
        {"-800000.5", vb::Variant::Type::Double, -800000.5},    // a year before the first
        {"1e300", vb::Variant::Type::Double, 1e300},
        {"9007199254740993", vb::Variant::Type::Double, 9007199254740992.0},
        {"'0099-12-31 23:59:59'", vb::Variant::Type::String, QStringLiteral("0099-12-31 23:59:59")},
        {"'10113-09-19 00:00:00'", vb::Variant::Type::String, QStringLiteral("10113-09-19 00:00:00")},
        {"'-0001-01-01 00:00:00'", vb::Variant::Type::String, QStringLiteral("-0001-01-01 00:00:00")},
    };
    const qint32 before = addTask(1, QStringLiteral("before"));
    std::vector<qint32> ids;
    for (const Case& c : cases) {
        ids.push_back(addTask(1, QString::fromLatin1(c.stored)));
        db.Execute(QStringLiteral("UPDATE Tasks SET Created = %1 WHERE ID = ?").arg(QLatin1String(c.stored)),
                   {vb::Variant(ids.back())});
    }
    const qint32 infinite = addTask(1, QStringLiteral("infinite"));
    db.Execute(QStringLiteral("UPDATE Tasks SET Created = 9e999 WHERE ID = ?"), {vb::Variant(infinite)});
    const qint32 after = addTask(1, QStringLiteral("after"));

    for (const dao::RecordsetTypeEnum type : {dao::dbOpenSnapshot, dao::dbOpenForwardOnly}) {
        dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT ID, Created FROM Tasks ORDER BY ID"), type);
        ASSERT_EQ(rs.Value(u"ID").toLong(), before);
        EXPECT_EQ(rs.Value(u"Created").type(), vb::Variant::Type::Date);
        for (size_t i = 0; i < std::size(cases); ++i) {
            const Case& c = cases[i];
            SCOPED_TRACE(c.stored);
            rs.MoveNext();
            ASSERT_EQ(rs.Value(u"ID").toLong(), ids[i]);
            const vb::Variant read = rs.Value(u"Created");
            EXPECT_EQ(read.type(), c.type);
            EXPECT_TRUE(read == c.value) << read.toString().toStdString();
            if (c.type != vb::Variant::Type::Date) {
                EXPECT_NE(errorNumberOf([&] { read.toDate(); }), 0) << "taken as a date, it is refused";
            }
        }
        rs.MoveNext();
        EXPECT_TRUE(std::isinf(rs.Value(u"Created").toDouble()));
        EXPECT_EQ(errorNumberOf([&] { rs.Value(u"Created").toDate(); }), vb::err::kOverflow);
        rs.MoveNext();
        EXPECT_EQ(rs.Value(u"ID").toLong(), after);
        rs.Close();
    }
}

}  // namespace
