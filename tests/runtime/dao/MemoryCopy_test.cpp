// A copy in memory that notes its changes, and those changes written to the file later: the
// program works on such a copy while its file cannot be written.

#include "tests/runtime/dao/DaoFixture.h"

#include "runtime/dao/Recordset.h"

#include <sqlite3.h>

using daotest::DaoTest;
using daotest::errorNumberOf;

namespace {

// Each test takes a copy of the fixture's `db` with OpenMemoryCopy, changes the copy by SQL, and
// hands the bytes from NotedChanges to ApplyChanges on the file's own connection. ApplyChanges
// returns how many changes it passed over, so 0 means that all of them went in. The copy must be
// taken after the rows it shares with the file are stored, and the changes must be asked for after
// the work on the copy. Both databases are read through lineOf, which lets a test compare them at
// any stage.
class MemoryCopyTest : public DaoTest {
protected:
    QString lineOf(const dao::Database& database, qint32 id) {
        dao::Recordset rs = database.OpenRecordset(QStringLiteral("SELECT Line FROM Tasks WHERE ID = ?"),
                                                   dao::dbOpenSnapshot, {vb::Variant(id)});
        return rs.Eof() ? QStringLiteral("<none>") : rs.Value(u"Line").toString();
    }
};

TEST_F(MemoryCopyTest, ChangesMadeOnTheCopyReachTheFileWithTheirIdsWhenApplied) {
    const qint32 kept = addTask(1, QStringLiteral("kept"));
    const qint32 changed = addTask(1, QStringLiteral("before"));
    const qint32 removed = addTask(1, QStringLiteral("removed"));

    dao::Database copy = workspace.OpenMemoryCopy(db);
    EXPECT_EQ(copy.Name(), db.Name()) << "the copy answers to its file's name";
    copy.Execute(QStringLiteral("UPDATE Tasks SET Line = 'after' WHERE ID = ?"), {vb::Variant(changed)});
    copy.Execute(QStringLiteral("DELETE FROM Tasks WHERE ID = ?"), {vb::Variant(removed)});
    copy.Execute(QStringLiteral("INSERT INTO Tasks (Type, Line) VALUES (2, 'new')"));
    // Read before anything else is inserted on the copy, because a later insert would replace this
    // number.
    const qint32 added = qint32(copy.LastInsertedID());
    EXPECT_EQ(lineOf(db, changed), QStringLiteral("before")) << "the file is untouched until the changes are applied";

    // An update, a deletion and an insert go in together, and none is passed over.
    EXPECT_EQ(db.ApplyChanges(copy.NotedChanges()), 0);
    EXPECT_EQ(lineOf(db, kept), QStringLiteral("kept"));
    EXPECT_EQ(lineOf(db, changed), QStringLiteral("after"));
    EXPECT_EQ(lineOf(db, removed), QStringLiteral("<none>"));
    EXPECT_EQ(lineOf(db, added), QStringLiteral("new")) << "a row added on the copy keeps its ID in the file";
    // The file's counter has moved past the row the copy added.
    db.Execute(QStringLiteral("INSERT INTO Tasks (Type, Line) VALUES (3, 'later')"));
    EXPECT_GT(db.LastInsertedID(), added);
}

TEST_F(MemoryCopyTest, ARowAddedAndRemovedAgainOnTheCopyIsNoChange) {
    dao::Database copy = workspace.OpenMemoryCopy(db);
    EXPECT_TRUE(copy.NotedChanges().isEmpty());
    copy.Execute(QStringLiteral("INSERT INTO Tasks (Type, Line) VALUES (2, 'brief')"));
    copy.Execute(QStringLiteral("DELETE FROM Tasks WHERE Line = 'brief'"));
    // What is noted is the net effect and not a list of statements: the insert and the deletion
    // cancel out.
    EXPECT_TRUE(copy.NotedChanges().isEmpty());
}

TEST_F(MemoryCopyTest, AnotherProgramsWorkOnTheFileIsNeverOverwritten) {
    const qint32 changedThere = addTask(1, QStringLiteral("original"));
    const qint32 removedThere = addTask(1, QStringLiteral("original"));
    dao::Database copy = workspace.OpenMemoryCopy(db);
    // Both rows become 'ours' on the copy, so one noted update will later meet a changed row and
    // the other a row that is gone.
    copy.Execute(QStringLiteral("UPDATE Tasks SET Line = 'ours' WHERE ID IN (?, ?)"),
                 {vb::Variant(changedThere), vb::Variant(removedThere)});
    copy.Execute(QStringLiteral("INSERT INTO Tasks (Type, Line) VALUES (2, 'ours too')"));
    const qint32 ourId = qint32(copy.LastInsertedID());

    // Meanwhile another program writes the file: it changes one row, removes one and adds a
    // row that takes the ID the copy gave its new row.
    db.Execute(QStringLiteral("UPDATE Tasks SET Line = 'theirs' WHERE ID = ?"), {vb::Variant(changedThere)});
    db.Execute(QStringLiteral("DELETE FROM Tasks WHERE ID = ?"), {vb::Variant(removedThere)});
    db.Execute(QStringLiteral("INSERT INTO Tasks (ID, Type, Line) VALUES (?, 3, 'theirs too')"), {vb::Variant(ourId)});

    // The three are the update of a row that now reads 'theirs' instead of 'original', the update
    // of a deleted row, and the insert whose ID is taken. They are counted, not raised as errors.
    EXPECT_EQ(db.ApplyChanges(copy.NotedChanges()), 3);
    EXPECT_EQ(lineOf(db, changedThere), QStringLiteral("theirs"));
    EXPECT_EQ(lineOf(db, removedThere), QStringLiteral("<none>"));
    EXPECT_EQ(lineOf(db, ourId), QStringLiteral("theirs too"));
}

TEST_F(MemoryCopyTest, ChangesWaitWhileAnotherConnectionHoldsTheLock) {
    addTask(1, QStringLiteral("before"));
    dao::Database copy = workspace.OpenMemoryCopy(db);
    copy.Execute(QStringLiteral("UPDATE Tasks SET Line = 'after'"));
    // Kept as bytes, so that the very same changes can be offered twice: once against the lock and
    // once after it.
    const QByteArray changes = copy.NotedChanges();

    sqlite3* holder = nullptr;
    // The lock needs a connection of its own, since a transaction on `db` would not shut out `db`
    // itself.
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &holder), SQLITE_OK);
    // EXCLUSIVE takes the lock at once, without waiting for a first write.
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_EQ(errorNumberOf([&] { db.ApplyChanges(changes); }), dao::err::kLocked);
    // The lock has to go before the file is read and written again below.
    sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(holder);

    EXPECT_EQ(countRows(), 1);
    EXPECT_EQ(db.ApplyChanges(changes), 0) << "the same changes go through once the lock is gone";
    EXPECT_EQ(lineOf(db, 1), QStringLiteral("after"));
}

TEST_F(MemoryCopyTest, OnTheCopyAMarkNeverClaimsToKnowWhichRowsChanged) {
    // The noting of changes takes the hook that follows rows: whoever kept rows reads them again.
    addTask(1, QStringLiteral("kept"));
    dao::Database copy = workspace.OpenMemoryCopy(db);
    const dao::RowChangeMark mark = copy.RowChangesMark(u"Tasks");
    copy.Execute(QStringLiteral("UPDATE Tasks SET Line = 'changed'"));
    // An empty optional says that the changed rows are not known. A caller must not take it for
    // "no rows changed", as the update above did change one.
    EXPECT_FALSE(copy.RowsChangedSince(mark).has_value());
}

TEST_F(MemoryCopyTest, OnlyACopyNotesChangesAndNoCopyIsTakenInsideATransaction) {
    // A database opened from its file raises here instead of giving empty bytes, which would read
    // as "nothing changed".
    EXPECT_EQ(errorNumberOf([&] { db.NotedChanges(); }), dao::err::kNotSupported);
    workspace.BeginTrans();
    EXPECT_EQ(errorNumberOf([&] { workspace.OpenMemoryCopy(db); }), dao::err::kInvalidOperation);
    workspace.Rollback();
}

}  // namespace
