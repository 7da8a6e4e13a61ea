#pragma once
// Shared fixture of the access-control tests: a new task database connected read-write in a
// private folder, English texts, recording message boxes and a recording error-report host,
// and helpers that write the AccessMode row as another program (or an older one) might have.
// Header only: the tests that include it link app and storage.

#include "app/mMainAccess.h"
#include "core/ErrTrap.h"
#include "core/ErrorReportHost.h"
#include "core/PasswordVerifier.h"
#include "runtime/dao/Recordset.h"
#include "runtime/os/Services.h"
#include "runtime/registry/Registry.h"
#include "runtime/vb/Variant.h"
#include "storage/StorageState.h"
#include "storage/mLogin.h"
#include "tests/support/FakeOsServices.h"
#include "tests/support/TempDir.h"
#include "texts/mLanguageEng.h"

#include <QMap>
#include <gtest/gtest.h>
#include <memory>

namespace accesstest {

/// Counts the program-error windows the error framework would have shown.
class RecordingReportHost final : public ErrTrap::ErrorReportHost {
public:
    int windowsShown = 0;
    void showErrorWindow(bool) override { ++windowsShown; }
};

/// A verifier of `password`, made once per test program (each costs a slow derivation).
inline QString verifierOf(const QString& password) {
    static QMap<QString, QString> made;
    if (!made.contains(password)) made.insert(password, passwords::makeVerifier(password));
    return made.value(password);
}

/// What Blowfish-enciphered access passwords looked like: hexadecimal byte pairs.
inline const QString kReversibleForm = QStringLiteral(
    "3F 0A 91 C4 7B 22 E0 5D 18 6C A3 FF 04 B9 72 D1 5E 0C 88 2A 61 F7 3B 90");

inline void resetAccessState() {
    storage::closeConnection();
    gDatabasePath.clear();
    gDatabaseReadOnly = gAccessReadOnly = gReadOnly = gNotConnected = gDatabaseDamaged = false;
    gLoginAccepted = false;
}

class AccessTest : public ::testing::Test {
protected:
    void SetUp() override {
        mLanguageEng::lngEng();
        ErrTrap::reset();
        resetAccessState();
        gDatabasePath = dir.file(QStringLiteral("tasks.qlby"));
        ASSERT_TRUE(mLogin::LoginCnn(false));
    }
    void TearDown() override {
        resetAccessState();
        ErrTrap::reset();
    }

    /// Writes the row directly (values as given: Null, texts, anything).
    static void setRow(const vb::Variant& fullPW, const vb::Variant& readOnlyPW, const vb::Variant& defaultIsFull) {
        gDatabase.Execute(QStringLiteral("UPDATE AccessMode SET FullPW = ?, ReadOnlyPW = ?, DefaultIsFull = ?"),
                          {fullPW, readOnlyPW, defaultIsFull});
    }
    /// One field of the row as stored.
    static vb::Variant field(const char* name) {
        dao::Recordset row = gDatabase.OpenRecordset(QStringLiteral("SELECT * FROM AccessMode"), dao::dbOpenSnapshot);
        return row.Value(name);
    }
    static vb::Variant null() { return vb::Variant::Null(); }
    /// The row is gone: nothing can be read.
    static void deleteRow() { gDatabase.Execute(QStringLiteral("DELETE FROM AccessMode")); }

    testsupport::TempDir dir;
    std::shared_ptr<testsupport::FakeMessageBoxes> boxes = std::make_shared<testsupport::FakeMessageBoxes>();
    std::shared_ptr<RecordingReportHost> reports = std::make_shared<RecordingReportHost>();

private:
    os::ScopedService<os::MessageBoxes, &os::Services::setMessageBoxes> boxesInstalled_{boxes};
    registry::Scoped<ErrTrap::ErrorReportHost> reportsInstalled_{reports};
};

}  // namespace accesstest
