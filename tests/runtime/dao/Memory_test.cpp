// What a connection keeps for reuse goes back while the program waits: its page cache and its
// prepared statements, never a statement still reading.

#include "tests/runtime/dao/DaoFixture.h"

#include "runtime/dao/Recordset.h"

#include <sqlite3.h>

namespace {

using daotest::DaoTest;

constexpr int kTasks = 300;

class DaoMemoryTest : public DaoTest {
protected:
    void SetUp() override {
        DaoTest::SetUp();
        // Some hundred pages of notes, far more than a cache's first pages.
        workspace.BeginTrans();
        db.Execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                                  "INSERT INTO Tasks (Type, Line, Note) SELECT 1, i, substr(hex(zeroblob(1000)), 1, 2000) FROM n"),
                   {kTasks});
        workspace.CommitTrans();
    }

    qint32 readEveryNote() {
        dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT Note FROM Tasks ORDER BY ID"), dao::dbOpenForwardOnly);
        qint32 read = 0;
        for (; !rs.Eof(); rs.MoveNext()) read += rs.Value(u"Note").toString().size() == 2000 ? 1 : 0;
        return read;
    }
};

// A connection that gave its memory back holds what an idle one needs (itself and the schema),
// not the hundreds of pages it read, nor the statements it used: a statement used since is
// finalized by the next release instead of being kept until the connection closes.
TEST_F(DaoMemoryTest, AConnectionThatGaveItsMemoryBackHoldsNoPagesNorStatementsItUsed) {
    db.Close();
    const sqlite3_int64 closed = sqlite3_memory_used();
    reopen();
    ASSERT_EQ(readEveryNote(), kTasks);
    db.ReleaseMemory();
    const sqlite3_int64 held = sqlite3_memory_used() - closed;
    EXPECT_LT(held, 32 * 1024) << held << " bytes held by an idle connection";

    EXPECT_EQ(countRows(), kTasks);
    db.ReleaseMemory();
    EXPECT_LE(sqlite3_memory_used() - closed, held);
}

// The look every few seconds at a file another copy may have written reads a page of a cache
// given back: it takes that page, not the room for the twenty first pages again.
TEST_F(DaoMemoryTest, ALookAfterTheReleaseTakesThePagesItReadsOnly) {
    ASSERT_EQ(readEveryNote(), kTasks);
    db.ReleaseMemory();
    const sqlite3_int64 released = sqlite3_memory_used();
    (void)db.DataVersion();
    const sqlite3_int64 look = sqlite3_memory_used() - released;
    EXPECT_LT(look, 4 * 4096) << look << " bytes taken by one look";
}

// The statements the release finalizes are the idle ones: a recordset still reading goes on to
// its last row, and a statement used before is prepared again at its next use.
TEST_F(DaoMemoryTest, ReleasingMemoryLeavesARecordsetReadingAndStatementsUsable) {
    ASSERT_EQ(readEveryNote(), kTasks);
    dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT ID FROM Tasks ORDER BY ID"), dao::dbOpenForwardOnly);
    qint32 rows = 0;
    for (; !rs.Eof(); rs.MoveNext()) {
        ++rows;
        if (rows == kTasks / 2) db.ReleaseMemory();
    }
    EXPECT_EQ(rows, kTasks);
    rs.Close();
    db.ReleaseMemory();
    EXPECT_EQ(readEveryNote(), kTasks);
    EXPECT_EQ(countRows(), kTasks);
}

}  // namespace
