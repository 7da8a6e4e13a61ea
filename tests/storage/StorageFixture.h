#pragma once
// Shared fixture of the task database tests: a private folder, a fixed clock, English texts,
// a recorder of everything shown to the user, and a clean connection state.

#include "tests/support/ManualClock.h"
#include "core/ProgramState.h"
#include "runtime/dao/DBEngine.h"
#include "runtime/dao/Recordset.h"
#include "runtime/vb/Clock.h"
#include "runtime/vb/VbError.h"
#include "storage/mAccess.h"
#include "storage/ClearCommandHost.h"
#include "storage/StorageFiles.h"
#include "tests/storage/MaintenanceStepHook.h"
#include "storage/StorageState.h"
#include "storage/UserMessages.h"
#include "storage/mLogin.h"
#include "texts/mLanguageEng.h"
#include "tests/support/TempDir.h"

#include <QDir>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace storagetest {

/// Records every message, balloon and report; answers questions as told.
class RecordingMessages final : public storage::UserMessages {
public:
    struct Message {
        QString text;
        Icon icon;
    };
    std::vector<Message> messages;
    QStringList questions;
    QStringList balloons;  // "title|text|icon"
    QStringList skippedData;
    // Rises by one for busy and falls by one for not busy, so 0 at the end means the calls were
    // balanced; busyShown counts only the rises.
    int busyDepth = 0;
    int busyShown = 0;
    // Answers every question alike until a test changes it.
    bool answerYes = true;

    void showMessage(const QString& text, Icon icon) override { messages.push_back({text, icon}); }
    bool askYesNo(const QString& text) override {
        questions << text;
        return answerYes;
    }
    void showBalloon(const QString& title, const QString& text, int iconIndex) override {
        // A title "A", text "B" and icon 2 are recorded as "A|B|2".
        balloons << title + QLatin1Char('|') + text + QLatin1Char('|') + QString::number(iconIndex);
    }
    void setBusyPointer(bool busy) override {
        busyDepth += busy ? 1 : -1;
        if (busy) ++busyShown;
    }
    QString freeSpaceText(const QString&) override { return QStringLiteral("1.50 GB"); }
    void reportSkippedData(const QString& text) override { skippedData << text; }

    QStringList texts() const {
        QStringList all;
        for (const auto& m : messages) all << m.text;
        return all;
    }
};

/// Records the clear command's calls on the main window, in order.
class RecordingHost final : public storage::ClearCommandHost {
public:
    QStringList calls;
    // Sets the global as well as logging the call, so code that reads gNotConnected afterwards
    // sees the new mode; the other calls are only logged.
    void NotConnected(bool mode) override {
        gNotConnected = mode;
        calls << QStringLiteral("NotConnected(%1)").arg(mode ? "True" : "False");
    }
    void emptyLists() override { calls << QStringLiteral("emptyLists"); }
    void closePopups() override { calls << QStringLiteral("closePopups"); }
    void unloadReminderWindows() override { calls << QStringLiteral("unloadReminderWindows"); }
    void closeTaskEditors() override { calls << QStringLiteral("closeTaskEditors"); }
    void updateSelectedTab() override { calls << QStringLiteral("updateSelectedTab"); }
    void unloadMainWindow() override { calls << QStringLiteral("unloadMainWindow"); }
};

// Used both before and after a test, because these globals outlive the fixture and would carry one
// test's path and flags into the next.
inline void resetConnectionState() {
    storage::closeConnection();
    gDatabasePath.clear();
    gDatabaseReadOnly = gAccessReadOnly = gReadOnly = gNotConnected = gDatabaseDamaged = false;
}

/// 3 March 2024 09:05:30, a Sunday.
inline vb::VbDate fixedNow() { return vb::DateTimeSerial(2024, 3, 3, 9, 5, 30); }

class StorageTest : public ::testing::Test {
protected:
    void SetUp() override {
        mLanguageEng::lngEng();
        // The clock replaced here is kept so that TearDown can put it back.
        previousClock_ = registry::install<vb::Clock>(clock);
        // Messages and host are members that the registry only borrows, so TearDown has to
        // uninstall them before the fixture is destroyed.
        registry::install<storage::UserMessages>(registry::borrowed<storage::UserMessages>(messages));
        registry::install<storage::ClearCommandHost>(registry::borrowed<storage::ClearCommandHost>(host));
        resetConnectionState();
        gFirstDayOfWeek = 1;
    }
    void TearDown() override {
        // Closed first, while the recorders, the step hook and the manual clock are still in
        // place.
        resetConnectionState();
        storagetest::setStepHook({});
        registry::install<storage::ClearCommandHost>(nullptr);
        registry::install<storage::UserMessages>(nullptr);
        registry::install<vb::Clock>(previousClock_);
    }

    QString path(const QString& name) const { return dir.file(name); }

    /// A new task database at `name`, connected read-write.
    void connectNew(const QString& name = QStringLiteral("tasks.qlby")) {
        // LoginCnn takes no path, so the global must be set beforehand. A failed ASSERT_TRUE
        // leaves only this helper; the calling test records the failure and runs on.
        gDatabasePath = path(name);
        ASSERT_TRUE(mLogin::LoginCnn(false));
    }

    /// One value of a query's first row.
    static vb::Variant scalar(const QString& sql, const dao::Params& params = {}) {
        // There is no check for an empty result, so the query must return a row, as SELECT
        // COUNT(*) does even for an empty table.
        dao::Recordset rs = gDatabase.OpenRecordset(sql, dao::dbOpenSnapshot, params);
        return rs.Fields(0).Value();
    }
    static qint32 count(const QString& table) {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toLong();
    }

    // Declared first and therefore destroyed last, after the clock, messages and host.
    testsupport::TempDir dir;
    std::shared_ptr<testsupport::ManualClock> clock = std::make_shared<testsupport::ManualClock>(fixedNow());
    RecordingMessages messages;
    RecordingHost host;

private:
    std::shared_ptr<vb::Clock> previousClock_;
};

}  // namespace storagetest
