// What a connection tells about changes to its tables: its own writes by table and by row,
// however they were made, and the commits of other connections.

#include "tests/runtime/dao/DaoFixture.h"

#include "runtime/dao/Recordset.h"

#include <optional>
#include <vector>

namespace {

using daotest::DaoTest;

// Checks how a connection reports writes to its tables, so that a reader can tell whether to read
// again and which rows. A count per table grows with the connection's own writes, a mark taken
// beforehand yields the IDs of the rows changed since, and a data version moves when another
// connection commits. The tests run a table of steps against one database, so later steps build on
// the rows left by earlier ones.
TEST_F(DaoTest, TableChangesCountEveryWayATableIsWrittenAndOnlyThatTable) {
    db.Execute(QStringLiteral("CREATE TABLE Other (n INTEGER)"));
    quint64 count = db.TableChanges(u"Tasks");
    // Compares with the last count and then takes the new one as the base, so it must be called
    // exactly once per step or the growth is lost.
    const auto grew = [&] {
        const quint64 now = db.TableChanges(u"tasks");  // letter case ignored
        const bool grown = now > count;
        count = now;
        return grown;
    };
    struct Step {
        const char* what;
        std::function<void()> action;
        bool writesTasks;
    };
    // The count may grow without a changed row, as with the UPDATE that matches nothing or the
    // rollback that concerned only Other. A reader may therefore read once too often, but must not
    // miss a write.
    const std::vector<Step> steps = {
        {"a row added through a recordset", [&] { addTask(1, QStringLiteral("1")); }, true},
        {"a query", [&] { db.OpenRecordset(QStringLiteral("SELECT * FROM Tasks"), dao::dbOpenSnapshot); }, false},
        {"another table written", [&] { db.Execute(QStringLiteral("INSERT INTO Other VALUES (1)")); }, false},
        {"an UPDATE", [&] { db.Execute(QStringLiteral("UPDATE Tasks SET Line = '2'")); }, true},
        {"an UPDATE that matches no row", [&] { db.Execute(QStringLiteral("UPDATE Tasks SET Line = '3' WHERE ID = 0")); }, true},
        {"a DELETE of every row", [&] { db.Execute(QStringLiteral("DELETE FROM Tasks")); }, true},
        {"a rollback of another table's write", [&] {
             workspace.BeginTrans();
             db.Execute(QStringLiteral("INSERT INTO Other VALUES (2)"));
             workspace.Rollback();
         }, true},
    };
    for (const Step& step : steps) {
        step.action();
        EXPECT_EQ(grew(), step.writesTasks) << step.what;
    }
}

// Whatever way this connection changes rows of a followed table, the changed rows are named
// since a mark; a DELETE of every row too, which SQLite would otherwise do without looking at a
// row. Other tables and other connections' writes are not named.
TEST_F(DaoTest, RowsChangedSinceAMarkNameEveryRowThisConnectionChanged) {
    db.Execute(QStringLiteral("CREATE TABLE Other (n INTEGER)"));
    // A second connection to the same database file, whose writes db must leave out of its own
    // list of rows.
    dao::Database other = workspace.OpenDatabase(path);
    // The expected IDs are compared as a whole vector, so they must come in ascending order and
    // each only once.
    struct Step {
        const char* what;
        std::function<void()> action;
        std::vector<qint64> changed;
    };
    // The steps depend on their order: the first leaves IDs 1, 2 and 3, then 3 becomes 7 and 2 is
    // deleted, so the last DELETE names 1 and 7.
    const std::vector<Step> steps = {
        {"rows added through a recordset and an INSERT", [&] {
             addTask(1, QStringLiteral("1"));
             addTask(1, QStringLiteral("2"));
             db.Execute(QStringLiteral("INSERT INTO Tasks (Type) VALUES (2)"));
         }, {1, 2, 3}},
        {"a row changed through a recordset", [&] {
             dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT * FROM Tasks WHERE ID = 2"));
             rs.Edit();
             rs["Line"] = QStringLiteral("two");
             rs.Update();
             rs.Close();
         }, {2}},
        {"an UPDATE, twice, and one that matches no row", [&] {
             db.Execute(QStringLiteral("UPDATE Tasks SET Line = 'x' WHERE ID = 3"));
             db.Execute(QStringLiteral("UPDATE Tasks SET Line = 'y' WHERE ID = 3"));
             db.Execute(QStringLiteral("UPDATE Tasks SET Line = 'z' WHERE ID = 0"));
         }, {3}},
        {"a row whose ID changes", [&] { db.Execute(QStringLiteral("UPDATE Tasks SET ID = 7 WHERE ID = 3")); }, {3, 7}},
        {"a query, another table, another connection", [&] {
             db.OpenRecordset(QStringLiteral("SELECT * FROM Tasks"), dao::dbOpenSnapshot).Close();
             db.Execute(QStringLiteral("INSERT INTO Other VALUES (1)"));
             other.Execute(QStringLiteral("UPDATE Tasks SET Line = 'theirs' WHERE ID = 1"));
         }, {}},
        {"a row deleted through a recordset", [&] {
             dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT * FROM Tasks WHERE ID = 2"));
             rs.Delete();
             rs.Close();
         }, {2}},
        {"a DELETE of every row", [&] { db.Execute(QStringLiteral("DELETE FROM tasks")); }, {1, 7}},
    };
    for (const Step& step : steps) {
        // A new mark for each step keeps the changes of earlier steps out of the answer.
        const dao::RowChangeMark mark = db.RowChangesMark(u"TASKS");  // letter case ignored
        step.action();
        const std::optional<std::vector<qint64>> changed = db.RowsChangedSince(mark);
        // No value means that the rows are unknown, an empty vector that none changed. The step
        // with the query expects the second, so the two must be told apart.
        ASSERT_TRUE(changed.has_value()) << step.what;
        EXPECT_EQ(*changed, step.changed) << step.what;
    }
    other.Close();
}

// When the changed rows can no longer be named, the reader is told so and reads everything.
TEST_F(DaoTest, RowsChangedSinceAMarkAreUnknownAfterARollbackManyChangesOrOnAnotherConnection) {
    addTask(1, QStringLiteral("1"));
    struct Case {
        const char* what;
        std::function<dao::RowChangeMark()> markThenChange;
    };
    const std::vector<Case> cases = {
        {"a rollback", [&] {
             // Taken before the transaction begins, so the change and its rollback both fall after
             // the mark.
             const dao::RowChangeMark mark = db.RowChangesMark(u"Tasks");
             workspace.BeginTrans();
             db.Execute(QStringLiteral("UPDATE Tasks SET Line = 'undone'"));
             workspace.Rollback();
             return mark;
         }},
        {"more rows changed than are kept", [&] {
             const dao::RowChangeMark mark = db.RowChangesMark(u"Tasks");
             // The recursive query counts i from 1 to 5000 and so inserts 5000 rows in a single
             // statement, more than the connection keeps IDs for.
             db.Execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5000) "
                                       "INSERT INTO Tasks (Type) SELECT 1 FROM n"));
             return mark;
         }},
        {"a mark of another connection", [&] {
             dao::Database other = workspace.OpenDatabase(path);
             // The mark belongs to other, and db has to refuse it although the table has the same
             // name and lies in the same file.
             const dao::RowChangeMark mark = other.RowChangesMark(u"Tasks");
             other.Close();
             return mark;
         }},
    };
    // The argument is evaluated first, so the change has been made by the time db is asked about
    // the mark.
    for (const Case& c : cases) EXPECT_FALSE(db.RowsChangedSince(c.markThenChange()).has_value()) << c.what;
}

TEST_F(DaoTest, DataVersionMovesOnlyWithAnotherConnectionsCommit) {
    const qint64 start = db.DataVersion();
    addTask(1, QStringLiteral("own"));
    EXPECT_EQ(db.DataVersion(), start);
    dao::Database other = workspace.OpenDatabase(path);
    // Runs outside a transaction and is thus committed at once, which is what moves the version
    // seen by db.
    other.Execute(QStringLiteral("UPDATE Tasks SET Line = 'theirs'"));
    // Tests for a difference only: the number says that something changed, not how much.
    EXPECT_NE(db.DataVersion(), start);
    other.Close();
}

TEST_F(DaoTest, LastInsertedIdIsTheNewRowsId) {
    addTask(1, QStringLiteral("1"));
    db.Execute(QStringLiteral("INSERT INTO Tasks (Type) VALUES (2)"));
    // Follows an INSERT made through Execute(), while the next line checks the ID that addTask()
    // returns; both continue one row of numbers.
    EXPECT_EQ(db.LastInsertedID(), 2);
    EXPECT_EQ(addTask(3, QStringLiteral("3")), 3);
}

}  // namespace
