// A window's binding to the task database it was opened on: the database stays its own across
// a reconnection of the same file (moved by the program, or cleared and compacted), and any other
// file is another database, also one at the same path or a copy of the file.

#include "ImmutableFile.h"
#include "StorageFixture.h"

#include "storage/DatabaseBinding.h"
#include "storage/DatabaseIdentity.h"
#include "storage/DatabaseMove.h"

#include <QFile>
#include <functional>

namespace storagetest {
namespace {

class BindingTest : public StorageTest {
protected:
    void reconnect(const QString& file) {
        storage::closeConnection();
        gDatabasePath = file;
        ASSERT_TRUE(mLogin::LoginCnn(false));
    }
    /// The program moves a.qlby to moved.qlby by `move` (a rename, or the copy of a move to
    /// another file system) and connects it there.
    void moveByProgram(void (*move)(const QString&, const QString&)) {
        storage::closeConnection();
        move(path("a.qlby"), path("moved.qlby"));
        storage::NoteDatabaseMoved(path("a.qlby"), path("moved.qlby"));
        reconnect(path("moved.qlby"));
    }
};

TEST_F(BindingTest, TheDatabaseStaysTheWindowsOwnOnlyWhileItIsTheSameFile) {
    struct Case {
        const char* what;
        std::function<void()> change;
        bool holds;
    };
    const Case cases[] = {
        {"the same connection", [] {}, true},
        {"the file connected again", [this] { reconnect(path("a.qlby")); }, true},
        {"the file moved by the program", [this] { moveByProgram(storage::MoveDatabaseFile); }, true},
        {"the file moved by the program to another file system (a copy there)",
         [this] { moveByProgram(storage::MoveDatabaseFileByCopy); }, true},
        {"another database", [this] { reconnect(path("b.qlby")); }, false},
        {"another database, then the window's own again",
         [this] {
             reconnect(path("b.qlby"));
             reconnect(path("a.qlby"));
         },
         true},
        {"a new database created at the same path",
         [this] {
             storage::closeConnection();
             QFile::remove(path("a.qlby"));
             reconnect(path("a.qlby"));
         },
         false},
        {"a copy of the file",
         [this] {
             storage::closeConnection();
             QFile::copy(path("a.qlby"), path("copy.qlby"));
             reconnect(path("copy.qlby"));
         },
         false},
        {"no database connected", [] { storage::closeConnection(); }, false},
        {"the lists not connected", [] { gNotConnected = true; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        resetConnectionState();
        QFile::remove(path("a.qlby"));
        QFile::remove(path("moved.qlby"));
        QFile::remove(path("copy.qlby"));
        connectNew("a.qlby");
        const storage::DatabaseBinding binding;
        c.change();
        EXPECT_EQ(binding.holdsDatabaseInUse(), c.holds);
    }
}

TEST_F(BindingTest, AFileOnlyEverOpenedReadOnlyIsKnownByItsPath) {
    connectNew("a.qlby");
    gDatabase.Execute("DROP TABLE DatabaseIdentity");
    storage::closeConnection();
    ImmutableFile locked(path("a.qlby"));
    if (!locked.active()) GTEST_SKIP() << "the file system cannot make a file unwritable here";
    reconnect(path("a.qlby"));
    ASSERT_TRUE(gDatabaseReadOnly);
    EXPECT_TRUE(storage::connectedDatabase().identity.isEmpty());
    const storage::DatabaseBinding binding;
    reconnect(path("a.qlby"));
    EXPECT_TRUE(binding.holdsDatabaseInUse());
    reconnect(path("b.qlby"));
    EXPECT_FALSE(binding.holdsDatabaseInUse());
}

}  // namespace
}  // namespace storagetest
