#pragma once
// The task editor on a real task database, with the clock, the locale, the message boxes, the
// launcher, the sound, the dialogs, the secret store and the mail service faked, and what the
// editor asks of the main window recorded.

#include "tests/runtime/controls/QtPrinting.h"
#include "tests/scheduler/support/TaskDatabase.h"
#include "tests/support/FakeOsServices.h"
#include "tests/support/ManualClock.h"
#include "tests/support/mail/FakeMailHandOver.h"
#include "tests/ui/editor/RecordingEditorHost.h"

#include "core/ErrorReportHost.h"
#include "runtime/os/Services.h"
#include "runtime/vb/Variant.h"
#include "ui/editor/Form2.h"

#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <gtest/gtest.h>
#include <memory>

namespace editortest {

/// Counts the program-error windows shown and keeps the text of the last report.
class RecordingReportHost : public ErrTrap::ErrorReportHost {
public:
    int windowsShown = 0;
    QString lastReport;
    void showErrorWindow(bool) override;
};

/// The user's regional settings of a test: a real locale and the clock facts the start
/// procedure reads from it.
struct RegionalSettings {
    QLocale locale;
    bool is24Hour;
    int firstDayOfWeek;  ///< 1 Sunday .. 7 Saturday
};
RegionalSettings usEnglish();   ///< en_US: 12-hour clock, weeks from Sunday
RegionalSettings german();      ///< de_DE: 24-hour clock, weeks from Monday

/// Tuesday 10 March 2026, 14:07:30.
vb::VbDate fixedNow();

class EditorTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    void useRegion(const RegionalSettings& region);

    /// An editor as the main window opens it: loaded and shown, its password read; null when
    /// its load failed.
    Form2* open(qint32 id = 0, bool copy = false, bool reactivate = false);
    /// Presses Save and lets the secret store answer and the editor finish the save.
    static void save(Form2* editor) {
        editor->bnSave->click();
        testsupport::settleSecrets();
    }
    /// The value of a field of a Tasks row (Empty when the row does not exist).
    vb::Variant taskValue(qint32 id, const char* field) const { return db->taskValue(id, QString::fromLatin1(field)); }
    qint32 taskCount() const { return db->count(QStringLiteral("Tasks")); }
    /// The ID of the task stored last.
    qint32 lastTaskId() const;
    /// Adds a TasksLog row copied from a Tasks row, as a firing records it; returns its ID.
    qint32 addHistoryRowOf(qint32 taskId) const;

    std::unique_ptr<schedtest::TaskDatabase> db;
    std::shared_ptr<testsupport::ManualClock> clock = std::make_shared<testsupport::ManualClock>(fixedNow());
    std::shared_ptr<testsupport::FakeMessageBoxes> boxes = std::make_shared<testsupport::FakeMessageBoxes>();
    std::shared_ptr<testsupport::FakeLauncher> launcher = std::make_shared<testsupport::FakeLauncher>();
    std::shared_ptr<testsupport::FakeSoundDevice> sound = std::make_shared<testsupport::FakeSoundDevice>();
    std::shared_ptr<testsupport::FakeFileDialogs> dialogs = std::make_shared<testsupport::FakeFileDialogs>();
    std::shared_ptr<testsupport::FakeSecretStore> secrets = std::make_shared<testsupport::FakeSecretStore>();
    std::shared_ptr<RecordingReportHost> reports = std::make_shared<RecordingReportHost>();
    RecordingEditorHost host;
    testsupport::FakeMailHandOver mail;

private:
    std::shared_ptr<vb::Clock> previousClock_;
    QLocale previousLocale_;
    QList<QPointer<Form2>> opened_;
};

}  // namespace editortest
