/*
 * Puts the editor into a known world for each test and takes that world down again. SetUp installs
 * the fakes and the fixed clock, sets the program's global preferences and connection flags, and
 * creates a task database; open then builds an editor on top of them. TearDown goes the other way:
 * editors first, then the database, then the services, locale and clock. The globals are shared by
 * the whole process, so a test that needs another region has to set it before it opens an editor.
 */
#include "tests/ui/editor/EditorFixture.h"

#include "core/ErrTrap.h"
#include "core/PreferenceState.h"
#include "core/ProgramState.h"
#include "runtime/dao/Recordset.h"
#include "runtime/registry/Registry.h"
#include "scheduler/TaskLists.h"
#include "storage/StorageState.h"
#include "texts/mLanguageEng.h"

#include <QCoreApplication>

namespace editortest {

void RecordingReportHost::showErrorWindow(bool) {
    ++windowsShown;
    lastReport = ErrTrap::saved().reportText;
}

RegionalSettings usEnglish() { return {QLocale(QLocale::English, QLocale::UnitedStates), false, vb::vbSunday}; }
RegionalSettings german() { return {QLocale(QLocale::German, QLocale::Germany), true, vb::vbMonday}; }

vb::VbDate fixedNow() { return vb::DateTimeSerial(2026, 3, 10, 14, 7, 30); }

void EditorTest::SetUp() {
    mLanguageEng::lngEng();
    ErrTrap::reset();
    // The clock installed before is kept so that TearDown can put it back.
    previousClock_ = registry::install<vb::Clock>(clock);
    registry::install<ErrTrap::ErrorReportHost>(reports);
    os::services().setMessageBoxes(boxes);
    os::services().setLauncher(launcher);
    os::services().setSound(sound);
    os::services().setFileDialogs(dialogs);
    os::services().setSecrets(secrets);
    useRegion(usEnglish());
    gEmailSMTPServer = QStringLiteral("smtp.example.com");
    gEmailSenderEmail = QStringLiteral("me@example.com");
    gEmailRecipientEmail = QStringLiteral("you@example.com");
    gEmailPort = 587;
    gEmailPriority = 1;
    gEmailSMTPAuthentication = true;
    gEmailUsername = QStringLiteral("me");
    gEmailPassword = QStringLiteral("preference secret");
    gEmailFormat = 1;
    gDefaultSound = QStringLiteral("/opt/quillaby/Sounds/sound_01.mp3");
    gWindowAnimation1 = false;
    gSaveWindowLocation = true;
    gSaveWindowSize = true;
    gReadOnly = gAccessReadOnly = gDatabaseReadOnly = gNotConnected = false;
    db = std::make_unique<schedtest::TaskDatabase>();
    // Starts level with the fake clock, cut to the minute: 14:07 for 14:07:30.
    gCheckTime = fixedNow().toMinute();
}

void EditorTest::TearDown() {
    // An editor that is already gone has left a null QPointer, and deleting null does nothing.
    for (const QPointer<Form2>& editor : opened_) delete editor.data();
    // No event loop runs here, so pending deleteLater calls are carried out by hand, while the
    // database still exists.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    db.reset();
    os::services().reset();
    // The saved locale was default-constructed with the fixture, before SetUp ran, so it holds the
    // default locale of that time.
    QLocale::setDefault(previousLocale_);
    registry::install<ErrTrap::ErrorReportHost>(nullptr);
    registry::install<vb::Clock>(previousClock_);
}

void EditorTest::useRegion(const RegionalSettings& region) {
    // The locale service and Qt's default locale both, as on a machine set up that way.
    QLocale::setDefault(region.locale);
    os::services().setLocale(std::make_shared<os::QtLocaleInfo>(region.locale));
    gIs24Hour = region.is24Hour;
    gAMText = region.locale.amText();
    gPMText = region.locale.pmText();
    gFirstDayOfWeek = region.firstDayOfWeek;
}

Form2* EditorTest::open(qint32 id, bool copy, bool reactivate) {
    // A failed load can destroy the editor during this function. The QPointer then turns null, and
    // that null is what the caller gets.
    QPointer<Form2> editor = new Form2;
    // The task and mode are set before Show, because showing the editor is what loads the task.
    editor->pID = id;
    editor->pCopy = copy;
    editor->pReactivate = reactivate;
    editor->Show();
    opened_.append(editor);
    // Carries out a deletion that a failed load has only scheduled; without it a doomed editor
    // would be returned as a live one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The task's password comes from the secret store, later: the editor is looked at once
    // it came (unless the test holds the store's answers back).
    testsupport::settleSecrets();
    return editor.data();
}

// Takes the highest ID, which is the latest task as long as IDs grow. On an empty table MAX yields
// null, which becomes 0.
qint32 EditorTest::lastTaskId() const {
    dao::Recordset rs = db->database().OpenRecordset(QStringLiteral("SELECT MAX(ID) FROM Tasks"), dao::dbOpenSnapshot);
    const vb::Variant id = rs.Fields(0).Value();
    rs.Close();
    return id.isNull() ? 0 : id.toLong();
}

qint32 EditorTest::addHistoryRowOf(qint32 taskId) const {
    dao::Recordset task = db->database().OpenRecordset(QStringLiteral("SELECT * FROM Tasks WHERE ID = ?"),
                                                       dao::dbOpenSnapshot, {vb::Variant(taskId)});
    // No row is wanted from this query; it supplies the columns of TasksLog and a recordset to
    // append to.
    dao::Recordset log = db->database().OpenRecordset(QStringLiteral("SELECT * FROM TasksLog WHERE ID = 0"));
    log.AddNew();
    // The new row's ID is read before Update, while the added row is still the current one.
    const qint32 id = log.Value("ID").toLong();
    for (int index = 0; index < log.Fields().Count(); ++index) {
        const QString name = log.Fields(index).Name();
        if (name.compare(QStringLiteral("ID"), Qt::CaseInsensitive) == 0) continue;
        if (name.compare(QStringLiteral("TaskID"), Qt::CaseInsensitive) == 0) {
            log.Fields(index).setValue(taskId);
            continue;
        }
        // Fields are matched by name; a TasksLog column that Tasks lacks keeps what AddNew gave
        // it.
        dao::Field source = task.Fields().Contains(name) ? task.Fields(name) : dao::Field();
        if (!source.isNothing()) log.Fields(index).setValue(source.Value());
    }
    log.Update();
    log.Close();
    task.Close();
    return id;
}

}  // namespace editortest
