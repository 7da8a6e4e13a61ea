// What a connection tells about changes to its tables: its own writes by table, however they
// were made, and the commits of other connections.

#include "tests/runtime/dao/DaoFixture.h"

#include "runtime/dao/Recordset.h"

namespace {

using daotest::DaoTest;

TEST_F(DaoTest, TableChangesCountEveryWayATableIsWrittenAndOnlyThatTable) {
    db.Execute(QStringLiteral("CREATE TABLE Other (n INTEGER)"));
    quint64 count = db.TableChanges(u"Tasks");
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

TEST_F(DaoTest, DataVersionMovesOnlyWithAnotherConnectionsCommit) {
    const qint64 start = db.DataVersion();
    addTask(1, QStringLiteral("own"));
    EXPECT_EQ(db.DataVersion(), start);
    dao::Database other = workspace.OpenDatabase(path);
    other.Execute(QStringLiteral("UPDATE Tasks SET Line = 'theirs'"));
    EXPECT_NE(db.DataVersion(), start);
    other.Close();
}

TEST_F(DaoTest, LastInsertedIdIsTheNewRowsId) {
    addTask(1, QStringLiteral("1"));
    db.Execute(QStringLiteral("INSERT INTO Tasks (Type) VALUES (2)"));
    EXPECT_EQ(db.LastInsertedID(), 2);
    EXPECT_EQ(addTask(3, QStringLiteral("3")), 3);
}

}  // namespace
