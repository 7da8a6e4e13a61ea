// The file at the task database's path, looked at each minute. A connection stays on the file
// it opened: when another file is renamed over it (file sync tools do so, and so does a
// restore by hand) or it is deleted, whatever the program records goes to a file nobody
// reaches. The connection is let go, and the file now at the path is taken into use when it
// is a task database.

#include "ui/main/Form1.h"

#include "ui/main/mCommonWindows.h"
#include "ui/main/mMainWindow.h"

#include "core/ErrTrap.h"
#include "storage/DatabaseFileWatch.h"
#include "storage/StorageState.h"
#include "texts/InterfaceTexts.h"

#include <QScopeGuard>
#include <QTabBar>

bool Form1::watchDatabaseFile() {
    // A login window of the new file keeps the ticks meanwhile from starting another look.
    if (watchingDatabaseFile_) return true;
    watchingDatabaseFile_ = true;
    const auto done = qScopeGuard([this] { watchingDatabaseFile_ = false; });
    bool changed = false;
    ErrTrap::topLevel("Form1.watchDatabaseFile", {}, [&] {
        if (!databaseFileLost_) {
            if (gNotConnected || storage::CheckDatabaseFile() == storage::DatabaseFileState::Same) return;
            changed = true;
            databaseFileLost_ = true;
            databaseFileToldMissing_ = false;
            mCommon::Disconnect();
            mCommon::NotConnected(true);
        }
        switch (storage::KindOfFile(gDatabasePath)) {
        case storage::FileKind::TaskDatabase:
            changed = true;
            takeReplacedFileIntoUse();
            return;
        case storage::FileKind::Other:
            if (databaseFileToldMissing_) return;
            databaseFileToldMissing_ = true;
            tellDatabaseTrouble(lggDatabaseNotTaskFile.arg(gDatabasePath));
            return;
        case storage::FileKind::Unreadable:
            return;  // busy or not readable at this moment: the next minute looks again
        }
    });
    return changed;
}

void Form1::takeReplacedFileIntoUse() {
    databaseFileLost_ = false;
    showStatusNotice({});
    gDatabaseDamaged = false;
    // Not usable after all (damaged, or gone again): looked at again next minute.
    if (!connectWithLogin()) databaseFileLost_ = true;
    UpdateTabs(TabControl1->currentIndex());
}
