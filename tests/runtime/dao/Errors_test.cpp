// Failures of files and of SQLite mapped onto the engine's error numbers.

#include "DaoFixture.h"

#include "runtime/dao/SqliteErrors.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <cerrno>
#include <sqlite3.h>

using daotest::DaoTest;
using daotest::errorNumberOf;

namespace {

// Provokes failures one at a time and checks which error number the database layer raises for
// each. The DaoTest cases use the fixture's workspace, `path` and Tasks table on real files and
// compare what errorNumberOf returns, 0 meaning that nothing was raised. They share the fixture's
// `db`, so a test that needs the file in another mode closes or reopens it first. The two
// DaoErrorMapping tests need no database: they hand result codes, messages and errno values
// straight to mapSqliteError and raiseErrno, which covers failures that are hard to bring about on
// a real disk.
void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // A failed ASSERT leaves only this helper; the calling test goes on without the file.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

TEST_F(DaoTest, OpeningFilesRaisesTheNumbersCallersTellApart) {
    // The fixed seed gives the same 8192 bytes on every run, so a failure can be repeated. The
    // upper bound of bounded() is exclusive, so the values run from 0 to 255.
    QByteArray noise(8192, '\0');
    QRandomGenerator generator(7);
    for (char& byte : noise)
        byte = static_cast<char>(generator.bounded(256));
    writeBytes(temp.file("noise.qlby"), noise);
    writeBytes(temp.file("text.qlby"), QByteArray("just some text that is long enough to be no database at all.\n").repeated(20));
    // SQLite by itself takes a zero-length file for a new, empty database. The cases below expect
    // it to be refused like any other foreign file.
    writeBytes(temp.file("empty.qlby"), QByteArray());
    writeBytes(temp.file("one-byte.qlby"), QByteArray("x"));

    struct OpenCase {
        QString file;
        bool readOnly;
        qint32 error;
    };
    // A missing file in an existing folder and a missing folder have different numbers, and
    // damaged content has a third. The noise and one-byte files appear in both modes because
    // read-only access must not change the answer.
    const std::vector<OpenCase> cases = {
        {temp.file("noise.qlby"), false, dao::err::kUnrecognizedFormat},
        {temp.file("noise.qlby"), true, dao::err::kUnrecognizedFormat},
        {temp.file("text.qlby"), true, dao::err::kUnrecognizedFormat},
        {temp.file("empty.qlby"), false, dao::err::kUnrecognizedFormat},
        {temp.file("one-byte.qlby"), false, dao::err::kUnrecognizedFormat},
        {temp.file("one-byte.qlby"), true, dao::err::kUnrecognizedFormat},
        {temp.file("missing.qlby"), false, dao::err::kCouldNotFindFile},
        {temp.file("no-folder/missing.qlby"), true, dao::err::kInvalidPath},
    };
    for (const OpenCase& c : cases) {
        EXPECT_EQ(errorNumberOf([&] { workspace.OpenDatabase(c.file, false, c.readOnly); }), c.error)
            << c.file.toStdString() << (c.readOnly ? " read-only" : "");
    }
    // SetUp has already created `path`, so creating it again must be refused instead of replacing
    // the file.
    EXPECT_EQ(errorNumberOf([&] { workspace.CreateDatabase(path); }), dao::err::kDatabaseExists);
    EXPECT_EQ(errorNumberOf([&] { workspace.CreateDatabase(temp.file("no-folder/new.qlby")); }), dao::err::kInvalidPath);
}

TEST_F(DaoTest, MissingTablesAndFieldsRaiseTheirNumbers) {
    // An unknown column in SQL counts as a missing parameter, not as a missing item; kItemNotFound
    // belongs to looking up a field of an open recordset, as checked further down.
    const std::vector<std::pair<QString, qint32>> cases = {
        {QStringLiteral("SELECT * FROM AccessMode"), dao::err::kTableNotFound},
        {QStringLiteral("SELECT Missing FROM Tasks"), dao::err::kTooFewParameters},
        {QStringLiteral("SELEC * FROM Tasks"), dao::err::kSyntaxError},
    };
    for (const auto& [sql, error] : cases) {
        // Both recordset types run the same statement, so the number must not depend on how the
        // rows would be held.
        EXPECT_EQ(errorNumberOf([&] { db.OpenRecordset(sql, dao::dbOpenSnapshot); }), error) << sql.toStdString();
        EXPECT_EQ(errorNumberOf([&] { db.OpenRecordset(sql, dao::dbOpenDynaset); }), error) << sql.toStdString();
    }
    dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT * FROM Tasks"));
    EXPECT_EQ(errorNumberOf([&] { rs.Fields(u"Missing"); }), dao::err::kItemNotFound);
    // Tasks has nine fields, so 99 lies past the end. A bad index gives the same number as an
    // unknown name.
    EXPECT_EQ(errorNumberOf([&] { rs.Fields(99); }), dao::err::kItemNotFound);
}

TEST_F(DaoTest, AFullDatabaseRaisesNotEnoughSpaceAndKeepsItsRows) {
    addTask(1, QStringLiteral("kept"));
    db.Execute(QStringLiteral("PRAGMA max_page_count = 1"));  // SQLite keeps the present size
    // 100000 bytes exceed even SQLite's largest page of 65536, so the row needs additional pages
    // whatever the page size, and the limit set above forbids them.
    const QString big(100000, QLatin1Char('x'));
    dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT * FROM Tasks WHERE ID = 0"));
    rs.AddNew();
    rs["Note"] = big;
    EXPECT_EQ(errorNumberOf([&] { rs.Update(); }), dao::err::kNotEnoughSpace);
    EXPECT_EQ(rs.EditMode(), dao::dbEditAdd);  // the new row is still there to give up or retry
    rs.CancelUpdate();
    // The same value sent as a plain statement must fail with the same number as the recordset's
    // Update.
    EXPECT_EQ(errorNumberOf([&] { db.Execute(QStringLiteral("INSERT INTO Tasks (Note) VALUES (?)"), {big}); }),
              dao::err::kNotEnoughSpace);
    EXPECT_EQ(countRows(), 1);
}

TEST_F(DaoTest, ReadOnlyConnectionsNeverWrite) {
    addTask(1, QStringLiteral("a"));
    reopen(true);
    EXPECT_FALSE(db.Updatable());
    dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT * FROM Tasks"));
    EXPECT_EQ(rs.Value(u"Line").toString(), QStringLiteral("a"));
    // The first three must be refused by the call itself: no Update follows, so a recordset that
    // complained only on saving would give 0 here.
    const std::vector<std::function<void()>> writes = {
        [&] { rs.Edit(); },
        [&] { rs.AddNew(); },
        [&] { rs.Delete(); },
        [&] { db.Execute(QStringLiteral("DELETE FROM Tasks")); },
        [&] { db.TableDefs().Append(db.CreateTableDef(QStringLiteral("X"))); },
        [&] { db.TableDefs()[u"Tasks"].Fields().Append(db.TableDefs()[u"Tasks"].CreateField("Y", dao::dbLong)); },
    };
    for (const auto& write : writes)
        EXPECT_EQ(errorNumberOf(write), dao::err::kReadOnly);
    // Transactions still work (the program's passes run them in read-only mode too).
    workspace.BeginTrans();
    workspace.CommitTrans();
    EXPECT_EQ(countRows(), 1);
}

TEST_F(DaoTest, ReadWriteOpensFailWhereWritingWouldFail) {
    // Permission bits do not stop root, so the test makes the file, or its folder, immutable
    // when the file system allows it. A read-write open must fail (so the caller falls back to
    // read-only) instead of failing at the first write; a read-only open must still work.
    db.Close();
    const QString folder = QFileInfo(path).absolutePath();
    // The two targets block writing differently. An immutable file cannot be changed itself; an
    // immutable folder leaves the file writable but stops SQLite from creating its journal beside
    // it.
    for (const QString& target : {path, folder}) {
        SCOPED_TRACE(target.toStdString());
        // The result is also non-zero when the program cannot be started, so a system without
        // chattr skips the test as well.
        if (QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), target}) != 0)
            GTEST_SKIP() << "chattr +i is not available on this file system";
        // Both results are stored first and checked only once the flag is cleared, because an
        // immutable file or folder could not be removed with the temporary directory.
        const qint32 writable = errorNumberOf([&] { workspace.OpenDatabase(path); });
        const qint32 readOnly = errorNumberOf([&] { workspace.OpenDatabase(path, false, true).Close(); });
        QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), target});
        EXPECT_EQ(writable, dao::err::kCannotOpenFile);
        EXPECT_EQ(readOnly, 0);
    }
}

TEST_F(DaoTest, AFileHeldExclusivelyCannotBeOpenedElsewhere) {
    db.Close();
    // The second argument asks for exclusive use, the third for read-only.
    dao::Database holder = workspace.OpenDatabase(path, true, false);
    dao::Workspace other = dao::DBEngine::CreateWorkspace(QStringLiteral("other"), QStringLiteral("admin"), QString());
    const qint32 error = errorNumberOf([&] { other.OpenDatabase(path); });
    EXPECT_EQ(error, dao::err::kOpenedExclusively);
    holder.Close();
    // The same open now gives 0, which shows that Close gave up the exclusive hold and that
    // nothing else caused the refusal.
    EXPECT_EQ(errorNumberOf([&] { other.OpenDatabase(path).Close(); }), 0);
}

TEST_F(DaoTest, DescriptionsKeepTheUnderlyingMessage) {
    // errorNumberOf keeps only the number, so the error is caught here to look at its description
    // too.
    try {
        db.OpenRecordset(QStringLiteral("SELECT * FROM Nowhere"));
        FAIL() << "no error";
    } catch (const vb::VbError& error) {
        EXPECT_EQ(error.number(), dao::err::kTableNotFound);
        EXPECT_TRUE(error.description().contains(QStringLiteral("no such table: Nowhere"))) << error.what();
    }
}

}  // namespace

namespace {

TEST(DaoErrorMapping, SqliteAndSystemFailuresFallIntoTheCallersClasses) {
    using dao::detail::SqliteCall;
    struct Case {
        int rc;
        // Settles cases that share a code: the two CHECK rows differ only in the constraint's
        // name, and the SQLITE_ERROR rows only in their text, with kReserved for text that matches
        // nothing known.
        const char* message;
        // 0 where the system reported nothing. SQLITE_IOERR_WRITE gives three different numbers
        // for ENOSPC, EIO and EROFS.
        int systemErrno;
        // What was being done at the time: SQLITE_BUSY means kOpenedExclusively during Open or
        // Backup, but kLocked during a Statement.
        SqliteCall call;
        qint32 expected;
    };
    // Extended codes carry their primary code in the low byte, and cutting them down too early
    // loses a distinction. SQLITE_READONLY_DIRECTORY is 8 + 6 * 256 = 1544; reduced to 8 it would
    // be SQLITE_READONLY and give kReadOnly for a statement, where kCannotOpenFile is expected.
    const std::vector<Case> cases = {
        {SQLITE_NOTADB, "file is not a database", 0, SqliteCall::Open, dao::err::kUnrecognizedFormat},
        {SQLITE_CORRUPT, "database disk image is malformed", 0, SqliteCall::Statement, dao::err::kUnrecognizedFormat},
        {SQLITE_FULL, "database or disk is full", ENOSPC, SqliteCall::Statement, dao::err::kNotEnoughSpace},
        {SQLITE_IOERR_WRITE, "disk I/O error", ENOSPC, SqliteCall::Statement, dao::err::kNotEnoughSpace},
        {SQLITE_IOERR_WRITE, "disk I/O error", EIO, SqliteCall::Statement, dao::err::kDiskOrNetworkError},
        {SQLITE_IOERR_WRITE, "disk I/O error", EROFS, SqliteCall::Statement, dao::err::kCannotOpenFile},
        {SQLITE_CANTOPEN, "unable to open database file", ENOSPC, SqliteCall::Open, dao::err::kNoSpaceForTemporary},
        {SQLITE_CANTOPEN, "unable to open database file", EACCES, SqliteCall::Open, dao::err::kCannotOpenFile},
        {SQLITE_CANTOPEN, "unable to open database file", ENOENT, SqliteCall::Open, dao::err::kCouldNotFindFile},
        {SQLITE_BUSY, "database is locked", 0, SqliteCall::Open, dao::err::kOpenedExclusively},
        {SQLITE_BUSY, "database is locked", 0, SqliteCall::Statement, dao::err::kLocked},
        {SQLITE_LOCKED, "database table is locked", 0, SqliteCall::Backup, dao::err::kOpenedExclusively},
        {SQLITE_BUSY, "database is locked", 0, SqliteCall::Backup, dao::err::kOpenedExclusively},
        {SQLITE_READONLY, "attempt to write a readonly database", 0, SqliteCall::Statement, dao::err::kReadOnly},
        {SQLITE_READONLY_ROLLBACK, "attempt to write a readonly database", 0, SqliteCall::Open, dao::err::kCannotOpenFile},
        {SQLITE_READONLY_DIRECTORY, "attempt to write a readonly database", 0, SqliteCall::Statement, dao::err::kCannotOpenFile},
        {SQLITE_CONSTRAINT_CHECK, "CHECK constraint failed: qb_size", 0, SqliteCall::Statement, dao::err::kFieldTooSmall},
        {SQLITE_CONSTRAINT_CHECK, "CHECK constraint failed: qb_range", 0, SqliteCall::Statement, dao::err::kOverflow},
        {SQLITE_CONSTRAINT_PRIMARYKEY, "UNIQUE constraint failed: Tasks.ID", 0, SqliteCall::Statement, dao::err::kDuplicateValue},
        {SQLITE_ERROR, "no such table: AccessMode", 0, SqliteCall::Statement, dao::err::kTableNotFound},
        {SQLITE_ERROR, "table \"Tasks\" already exists", 0, SqliteCall::Statement, dao::err::kTableExists},
        {SQLITE_ERROR, "something else", 0, SqliteCall::Statement, dao::err::kReserved},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dao::detail::mapSqliteError(c.rc, QString::fromUtf8(c.message), c.systemErrno, c.call), c.expected)
            << c.message << " errno " << c.systemErrno;
}

TEST(DaoErrorMapping, FileErrorsCarryTheirNumberAndErrno) {
    // ENOSPC is kDiskFull here but kNotEnoughSpace when it comes with a failed statement, so plain
    // file work and database work report a full disk differently.
    const std::vector<std::pair<int, qint32>> cases = {
        {ENOSPC, dao::err::kDiskFull},          {EDQUOT, dao::err::kDiskFull},
        {EACCES, dao::err::kPermissionDenied},  {EPERM, dao::err::kPermissionDenied},
        {EROFS, dao::err::kPathFileAccessError}, {EBUSY, dao::err::kPathFileAccessError},
        {ENOENT, dao::err::kFileNotFound},      {EEXIST, dao::err::kFileAlreadyExists},
    };
    for (const auto& [errnoValue, number] : cases) {
        try {
            dao::raiseErrno(errnoValue, QStringLiteral("/some/file"));
            // Reached only if raiseErrno returns. ADD_FAILURE records that and lets the remaining
            // errno values run, where FAIL would end the test.
            ADD_FAILURE() << "no error for errno " << errnoValue;
        } catch (const vb::VbError& error) {
            EXPECT_EQ(error.number(), number) << errnoValue;
            // The raw errno travels with the error, so EACCES and EPERM can still be told apart
            // although they share a number.
            EXPECT_EQ(error.lastDllError(), static_cast<quint32>(errnoValue));
            EXPECT_TRUE(error.description().contains(QStringLiteral("/some/file")));
        }
    }
}

}  // namespace
