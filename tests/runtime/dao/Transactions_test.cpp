// Workspace transactions: rows, statements and schema changes; savepoints; errors.

#include "DaoFixture.h"

#include "runtime/dao/TransactionGuard.h"

#include <sqlite3.h>

using daotest::DaoTest;
using daotest::errorNumberOf;

namespace {

TEST_F(DaoTest, RollbackUndoesRowsStatementsAndSchemaChanges) {
    addTask(1, QStringLiteral("kept"));
    workspace.BeginTrans();
    addTask(2, QStringLiteral("added"));
    db.Execute(QStringLiteral("UPDATE Tasks SET Line = ? WHERE Type = 1"), {QStringLiteral("changed")});
    dao::TableDef table = db.CreateTableDef(QStringLiteral("Extra"));
    table.Fields().Append(table.CreateField(QStringLiteral("Value"), dao::dbLong));
    db.TableDefs().Append(table);
    db.TableDefs()[u"Tasks"].Fields().Append(db.TableDefs()[u"Tasks"].CreateField(QStringLiteral("Later"), dao::dbText, 255));
    // A recordset opened inside the transaction sees the rows added earlier in it.
    EXPECT_EQ(countRows(), 2);
    workspace.Rollback();

    EXPECT_EQ(countRows(), 1);
    dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT * FROM Tasks"), dao::dbOpenSnapshot);
    EXPECT_EQ(rs.Value(u"Line").toString(), QStringLiteral("kept"));
    EXPECT_FALSE(db.TableDefs().Contains(u"Extra"));
    EXPECT_FALSE(db.TableDefs()[u"Tasks"].Fields().Contains(u"Later"));
    EXPECT_FALSE(rs.Fields().Contains(u"Later"));
}

TEST_F(DaoTest, CommitKeepsEverythingAcrossReopening) {
    workspace.BeginTrans();
    addTask(1, QStringLiteral("a"));
    db.TableDefs()[u"Tasks"].Fields().Append(db.TableDefs()[u"Tasks"].CreateField(QStringLiteral("Later"), dao::dbInteger));
    workspace.CommitTrans();
    EXPECT_EQ(workspace.TransactionDepth(), 0);
    reopen();
    EXPECT_EQ(countRows(), 1);
    EXPECT_TRUE(db.TableDefs()[u"Tasks"].Fields().Contains(u"later"));
}

TEST_F(DaoTest, NestedLevelsUndoOnlyTheirOwnWork) {
    workspace.BeginTrans();
    addTask(1, QStringLiteral("outer"));
    {
        dao::TransactionGuard failedStep(workspace);
        addTask(2, QStringLiteral("undone"));
        EXPECT_EQ(workspace.TransactionDepth(), 2);
    }  // not committed: only this step is rolled back
    {
        dao::TransactionGuard step(workspace);
        addTask(3, QStringLiteral("inner kept"));
        step.commit();
    }
    EXPECT_EQ(workspace.TransactionDepth(), 1);
    workspace.CommitTrans();
    dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT Line FROM Tasks ORDER BY ID"), dao::dbOpenSnapshot);
    QStringList lines;
    for (; !rs.Eof(); rs.MoveNext())
        lines.append(rs.Value(u"Line").toString());
    EXPECT_EQ(lines, (QStringList{"outer", "inner kept"}));

    // The outer rollback takes committed inner levels with it.
    workspace.BeginTrans();
    workspace.BeginTrans();
    addTask(4, QStringLiteral("gone"));
    workspace.CommitTrans();
    workspace.Rollback();
    EXPECT_EQ(countRows(), 2);
}

// A statement keeps, for its own undo, the pages it changes that its transaction had changed
// before it: many megabytes when it rewrites a large table a second time. That never fails as a
// full disk (it did once such pages were moved to a temporary file in one write longer than the
// engine's file layer takes).
TEST_F(DaoTest, AStatementThatRewritesWhatItsTransactionChangedBeforeSucceedsHoweverLarge) {
    db.Execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 30000) "
                              "INSERT INTO Tasks (Type, Line, Note) SELECT 0, 'x', printf('%.400c', 'x') FROM n"));
    workspace.BeginTrans();
    db.Execute(QStringLiteral("UPDATE Tasks SET Type = 1"));
    // A checked column: a failure half-way through would have to undo the statement alone.
    EXPECT_EQ(errorNumberOf([&] { db.Execute(QStringLiteral("UPDATE Tasks SET Type = 2")); }), 0);
    workspace.CommitTrans();
    dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT count(*) AS n FROM Tasks WHERE Type = 2"),
                                         dao::dbOpenSnapshot);
    EXPECT_EQ(rs.Value(u"n").toLong(), 30000);
}

// What a statement or a level has to undo is kept in memory, never in a temporary file: with no
// folder for temporary files, a statement that fails half-way through a level undoes itself
// alone, and the level then undoes its own work, over megabytes of pages changed before them.
TEST_F(DaoTest, StatementsAndLevelsUndoTheirOwnWorkExactlyWithoutATemporaryFolder) {
    db.Execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 30000) "
                              "INSERT INTO Tasks (Type, Line, Note) SELECT 0, 'x', printf('%.400c', 'x') FROM n"));
    char* const ownTemporaryFolder = sqlite3_temp_directory;
    sqlite3_temp_directory = sqlite3_mprintf("%s", temp.file(QStringLiteral("no such folder")).toUtf8().constData());
    workspace.BeginTrans();
    db.Execute(QStringLiteral("UPDATE Tasks SET Type = 1"));
    {
        dao::TransactionGuard level(workspace);
        db.Execute(QStringLiteral("UPDATE Tasks SET Line = 'level'"));
        // Rows 1 to 29,998 get a new note before row 29,999 takes an ID that is taken.
        EXPECT_EQ(errorNumberOf([&] {
                      db.Execute(QStringLiteral("UPDATE Tasks SET Note = 'gone', ID = CASE ID WHEN 29999 THEN 1 ELSE ID END"));
                  }),
                  dao::err::kDuplicateValue);
        dao::Recordset notes = db.OpenRecordset(
            QStringLiteral("SELECT count(*) AS n FROM Tasks WHERE Note = printf('%.400c', 'x') AND Line = 'level'"),
            dao::dbOpenSnapshot);
        EXPECT_EQ(notes.Value(u"n").toLong(), 30000) << "the failed statement undid itself alone";
    }  // not committed
    workspace.CommitTrans();
    sqlite3_free(sqlite3_temp_directory);
    sqlite3_temp_directory = ownTemporaryFolder;
    dao::Recordset rows = db.OpenRecordset(
        QStringLiteral("SELECT count(*) AS n FROM Tasks WHERE Type = 1 AND Line = 'x' AND Note = printf('%.400c', 'x')"),
        dao::dbOpenSnapshot);
    EXPECT_EQ(rows.Value(u"n").toLong(), 30000) << "the level undid its own work, the transaction kept its own";
}

TEST_F(DaoTest, EndingATransactionThatWasNeverBegunRaises3034) {
    EXPECT_EQ(errorNumberOf([&] { workspace.CommitTrans(); }), dao::err::kNoTransaction);
    EXPECT_EQ(errorNumberOf([&] { workspace.Rollback(); }), dao::err::kNoTransaction);
}

TEST_F(DaoTest, ClosingTheWorkspaceRollsBackWhatIsOpen) {
    workspace.BeginTrans();
    addTask(1, QStringLiteral("never committed"));
    workspace.Close();
    workspace = dao::DBEngine::CreateWorkspace(QString(), QStringLiteral("admin"), QString());
    db = workspace.OpenDatabase(path);
    EXPECT_EQ(countRows(), 0);
}

class CommitTruthTest : public DaoTest {
protected:
    void expectCommitTellsTheTruth(bool inSavepoint);
};

TEST_F(CommitTruthTest, ACommitReportedAsDoneHasSavedTheRows) {
    for (const bool inSavepoint : {false, true}) {
        SCOPED_TRACE(inSavepoint ? "failure inside a savepoint" : "failure in the transaction");
        db.Execute(QStringLiteral("DELETE FROM Tasks"));
        expectCommitTellsTheTruth(inSavepoint);
    }
}

TEST_F(DaoTest, ATransactionTheEngineDroppedCannotBeCommitted) {
    // SQLite ends a transaction by itself after some failures (I/O errors, no memory); here a
    // statement does it. The levels the workspace still holds must not report a commit.
    workspace.BeginTrans();
    workspace.BeginTrans();
    addTask(1, QStringLiteral("lost"));
    db.Execute(QStringLiteral("ROLLBACK"));
    // Nothing may run outside the dropped transaction and be saved for good.
    EXPECT_NE(errorNumberOf([&] { addTask(3, QStringLiteral("after the drop")); }), 0);
    EXPECT_NE(errorNumberOf([&] { workspace.BeginTrans(); }), 0);
    EXPECT_NE(errorNumberOf([&] { workspace.CommitTrans(); }), 0);
    workspace.Rollback();  // the inner level
    EXPECT_NE(errorNumberOf([&] { workspace.CommitTrans(); }), 0);
    workspace.Rollback();
    EXPECT_EQ(workspace.TransactionDepth(), 0);
    EXPECT_EQ(countRows(), 0);
    workspace.BeginTrans();  // and the next transaction works as usual
    addTask(2, QStringLiteral("kept"));
    workspace.CommitTrans();
    EXPECT_EQ(countRows(), 1);
}

void CommitTruthTest::expectCommitTellsTheTruth(bool inSavepoint) {
    // A full disk inside a transaction may make SQLite end the transaction itself; a commit
    // that reports success must then have saved the rows before the failure, and one that
    // does not must leave none of them.
    addTask(1, QStringLiteral("before"));
    db.Execute(QStringLiteral("PRAGMA max_page_count = 1"));  // no page beyond the present ones
    workspace.BeginTrans();
    addTask(2, QStringLiteral("inside"));
    const QString big(200000, QLatin1Char('x'));
    if (inSavepoint) {
        dao::TransactionGuard step(workspace);
        EXPECT_EQ(errorNumberOf([&] { db.Execute(QStringLiteral("INSERT INTO Tasks (Note) VALUES (?)"), {big}); }),
                  dao::err::kNotEnoughSpace);
    } else {
        EXPECT_EQ(errorNumberOf([&] { db.Execute(QStringLiteral("INSERT INTO Tasks (Note) VALUES (?)"), {big}); }),
                  dao::err::kNotEnoughSpace);
    }
    const qint32 commit = errorNumberOf([&] { workspace.CommitTrans(); });
    if (commit != 0)
        workspace.Rollback();
    EXPECT_EQ(workspace.TransactionDepth(), 0);
    reopen();
    EXPECT_EQ(countRows(), commit == 0 ? 2 : 1);
}

}  // namespace

namespace {

TEST_F(DaoTest, APassEditsRowsWhileWalkingThemAndDeletesTheFinishedOnes) {
    // The shape of a scheduler pass: walk the active tasks in one transaction, mark some,
    // append history rows elsewhere, delete the marked tasks, commit.
    daotest::createTasksTable(db, QStringLiteral("TasksLog"));
    for (int i = 0; i < 6; ++i)
        addTask(static_cast<qint16>(i), QStringLiteral("task %1").arg(i));
    workspace.BeginTrans();
    dao::Recordset tasks = db.OpenRecordset(QStringLiteral("SELECT * FROM Tasks WHERE Active <> 0"));
    int walked = 0;
    for (; !tasks.Eof(); tasks.MoveNext(), ++walked) {
        dao::TransactionGuard step(workspace);
        dao::Recordset log = db.OpenRecordset(QStringLiteral("SELECT * FROM TasksLog WHERE ID = 0"));
        log.AddNew();
        log["Line"] = tasks["Line"];
        log.Update();
        tasks.Edit();
        tasks["Done"] = tasks.Value("Type").toLong() % 2 == 0;
        tasks.Update();
        if (tasks.Value("Type").toLong() == 5)
            continue;  // this step fails: its history row and its mark are undone
        step.commit();
    }
    EXPECT_EQ(walked, 6);
    EXPECT_EQ(db.Execute(QStringLiteral("DELETE FROM Tasks WHERE Done <> 0")), 3);
    workspace.CommitTrans();
    reopen();
    EXPECT_EQ(countRows(QStringLiteral("Tasks")), 3);
    EXPECT_EQ(countRows(QStringLiteral("TasksLog")), 5);
}

}  // namespace
