// The file the connection has open is the one the watch compares the path with, also when the
// path changed between the opening and the note: the note looked at the path, and took a file
// renamed over it in that moment for the one connected.

#include "StorageFixture.h"

#include "storage/DatabaseFileWatch.h"

#include <QFile>
#include <cstdio>
#include <functional>

namespace storagetest {
namespace {

class FileWatchTest : public StorageTest {};

TEST_F(FileWatchTest, TheNoteIsOfTheOpenFileWhateverThePathHoldsByThen) {
    struct Case {
        const char* what;
        std::function<void()> change;
        storage::DatabaseFileState state;
    };
    const Case cases[] = {
        {"the path unchanged", [] {}, storage::DatabaseFileState::Same},
        {"another file renamed over it",
         [this] {
             QFile other(path("other.qlby"));
             ASSERT_TRUE(other.open(QIODevice::WriteOnly));
             other.close();
             ASSERT_EQ(std::rename(QFile::encodeName(path("other.qlby")).constData(),
                                   QFile::encodeName(path("tasks.qlby")).constData()),
                       0);
         },
         storage::DatabaseFileState::Replaced},
        {"removed", [this] { ASSERT_TRUE(QFile::remove(path("tasks.qlby"))); }, storage::DatabaseFileState::Gone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        resetConnectionState();
        QFile::remove(path("tasks.qlby"));
        connectNew();
        c.change();
        storage::NoteDatabaseFile();
        EXPECT_EQ(storage::CheckDatabaseFile(), c.state);
    }
}

}  // namespace
}  // namespace storagetest
