// The preferences: defaults of an empty store, the stored forms and their conversion, values
// that do not convert, the first-run decision, the mail password's secret store, and the
// procedures that reach the main and options windows.

#include "core/ErrTrap.h"
#include "core/ErrorReportHost.h"
#include "app/mRegSettings.h"
#include "runtime/os/AutostartEntry.h"
#include "runtime/os/ProgramFolder.h"
#include "runtime/os/Services.h"
#include "runtime/registry/Registry.h"
#include "runtime/vb/Settings.h"
#include "tests/support/FakeOsServices.h"
#include "tests/support/TempDir.h"
#include "storage/DeferredSecretWork.h"

#include <QCoreApplication>

#include <QDir>
#include <QFile>
#include <functional>
#include <gtest/gtest.h>
#include <variant>

namespace {

// The helpers below read and write the settings under this title. It must be the title
// mRegSettings uses, or the tests and the procedures would look at different stores.
const QString kTitle = QStringLiteral("Quillaby");

// Takes the place of the program's error window: it counts how often one would have been shown and
// gives the report a folder the test can read it from.
class CountingHost : public ErrTrap::ErrorReportHost {
public:
    explicit CountingHost(QString folder) : folder_(std::move(folder)) {}
    QString dataFolder() const override { return folder_; }
    void writeFacts(const LineWriter&) const override {}
    void showErrorWindow(bool) override { ++shown; }
    // An empty text means that there is no report file or that it cannot be opened, so a test
    // which finds no key in it fails instead of stopping.
    QString report() const {
        QFile file(folder_ + QStringLiteral("/ErrorReport.txt"));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    int shown = 0;

private:
    QString folder_;
};

// Gives each test its own temporary folder and fakes for the special folders, the secret store and
// the message boxes. The tests write settings, run IniPreferences and then look at the globals,
// the stored texts and the fake secret store.
class PreferencesTest : public testing::Test {
protected:
    void SetUp() override {
        ErrTrap::reset();
        registry::install<ErrTrap::ErrorReportHost>(host_);
        folders_->documentsFolder = dir_.file(QStringLiteral("Documents"));
        // The expected default sound and the path SaveVersion records are built from this folder.
        os::setProgramFolder(QStringLiteral("/opt/quillaby/share"));
    }
    // The host and the program folder are process-wide settings, so they are taken back here;
    // otherwise the next test would report into this test's folder.
    void TearDown() override {
        registry::install<ErrTrap::ErrorReportHost>(nullptr);
        os::setProgramFolder({});
    }
    static void store(const char* key, const char* text, const char* section = "Preferences") {
        vb::SaveSetting(kTitle, QString::fromLatin1(section), QString::fromLatin1(key), QString::fromUtf8(text));
    }
    static QString stored(const char* key, const char* section = "Preferences") {
        return vb::GetSetting(kTitle, QString::fromLatin1(section), QString::fromLatin1(key), QStringLiteral("<none>"));
    }
    /// Saves the preferences' password and waits for the secret store: whether it was kept.
    static bool saved(const QString& password) {
        // The answer comes through a callback, so the event loop is turned until it has arrived.
        // If the wait ends without one, the result counts as not kept.
        std::optional<bool> kept;
        mRegSettings::SaveEmailPassword(password, [&kept](bool answer) { kept = answer; });
        testsupport::turnUntil([&kept] { return kept.has_value(); });
        return kept.value_or(false);
    }

    // Comes first because host_ takes its folder from it, and members are built in order of
    // declaration. For the same reason the installed services below follow the fakes they install.
    testsupport::TempDir dir_;
    std::shared_ptr<CountingHost> host_ = std::make_shared<CountingHost>(dir_.file(QStringLiteral("data")));
    std::shared_ptr<testsupport::FakeSpecialFolders> folders_ = std::make_shared<testsupport::FakeSpecialFolders>();
    std::shared_ptr<testsupport::FakeSecretStore> secrets_ = std::make_shared<testsupport::FakeSecretStore>();
    std::shared_ptr<testsupport::FakeMessageBoxes> boxes_ = std::make_shared<testsupport::FakeMessageBoxes>();
    os::ScopedService<os::SpecialFolders, &os::Services::setSpecialFolders> foldersInstalled_{folders_};
    os::ScopedService<os::SecretStore, &os::Services::setSecrets> secretsInstalled_{secrets_};
    os::ScopedService<os::MessageBoxes, &os::Services::setMessageBoxes> boxesInstalled_{boxes_};
};

using Value = std::variant<bool, qint16, qint32, QString>;
// One row of a table: a key, a function that reads the global belonging to it, and the expected
// value. The function puts off the reading until the row is checked.
struct Expected {
    const char* key;
    std::function<Value()> variable;
    Value value;
};

// Two variants are equal only if they hold the same type, so a row checks the global's type as
// well as its value: qint32(25) does not equal qint16(25). A failed row does not stop the ones
// after it.
void expectValues(const std::vector<Expected>& table) {
    for (const Expected& e : table) EXPECT_TRUE(e.variable() == e.value) << e.key;
}

// Nothing is stored, not even a version, so this is also a first start: besides giving each key
// its default, IniPreferences writes the autostart entry and sets gStartUp.
TEST_F(PreferencesTest, AnEmptyStoreGivesEveryDefaultAndTurnsAutostartOn) {
    mRegSettings::IniPreferences();
    const QString documents = folders_->documentsFolder;
    expectValues({
        {"DeleteReminderWarning", [] { return gDeleteReminderWarning; }, true},
        {"SaveWindowLocation", [] { return gSaveWindowLocation; }, true},
        {"SaveWindowSize", [] { return gSaveWindowSize; }, true},
        {"ToolbarTheme", [] { return gToolbarTheme; }, qint16(1)},
        {"AppTheme", [] { return gAppTheme; }, qint16(0)},
        {"ShowToolTip", [] { return gShowToolTip; }, true},
        {"ShowToolText", [] { return gShowToolText; }, true},
        {"ShowStatusbar", [] { return gShowStatusbar; }, true},
        {"WindowAnimation1", [] { return gWindowAnimation1; }, true},
        {"AnimationSpeed", [] { return gAnimationSpeed; }, qint16(300)},
        {"BackupFolder", [] { return gBackupFolder; }, documents + QStringLiteral("/Quillaby/Backup")},
        {"BackupPeriodValue", [] { return gBackupPeriodValue; }, qint16(1)},
        {"BackupPeriodType", [] { return gBackupPeriodType; }, qint16(1)},
        {"BackupCopyNumber", [] { return gBackupCopyNumber; }, qint16(24)},
        {"EnableSound", [] { return gEnableSound; }, true},
        {"DefaultSound", [] { return gDefaultSound; }, QStringLiteral("/opt/quillaby/share/Sounds/sound_01.mp3")},
        {"EnablePrivateProtection", [] { return gEnablePrivateProtection; }, false},
        {"EmailSMTPServer", [] { return gEmailSMTPServer; }, QString()},
        {"EmailSenderEmail", [] { return gEmailSenderEmail; }, QString()},
        {"EmailRecipientEmail", [] { return gEmailRecipientEmail; }, QString()},
        {"EmailPort", [] { return gEmailPort; }, qint32(25)},
        {"EmailPriority", [] { return gEmailPriority; }, qint16(0)},
        {"EmailSMTPAuthentication", [] { return gEmailSMTPAuthentication; }, false},
        {"EmailUsername", [] { return gEmailUsername; }, QString()},
        {"EmailPassword", [] { return gEmailPassword; }, QString()},
        {"EmailFormat", [] { return gEmailFormat; }, qint16(0)},
        {"IconClickAction", [] { return gIconClickAction; }, qint16(0)},
        {"IconActionType", [] { return gIconActionType; }, qint16(0)},
        {"CheckSingleReminders", [] { return gCheckSingleReminders; }, true},
        {"CheckPeriodicReminders", [] { return gCheckPeriodicReminders; }, true},
        {"PopupPosition", [] { return gPopupPosition; }, qint16(1)},
        {"PopupAnimation", [] { return gPopupAnimation; }, qint16(2)},
        {"HistoryShowMode", [] { return gHistoryShowMode; }, qint16(1)},
        {"LaterMenuItems", [] { return gLaterMenuItems; }, mRegSettings::kDefaultLaterMenuItems},
    });
    // Counts the parts between the separators, so an entry lost from the default list is noticed
    // although the row above compares the list with itself.
    EXPECT_EQ(gLaterMenuItems.split(QLatin1Char('|')).size(), 28);
    EXPECT_TRUE(gStartUp);
    EXPECT_TRUE(os::autostartEntryExists(os::executableName()));
    EXPECT_EQ(host_->shown, 0);
    EXPECT_EQ(stored("EnableSound"), QStringLiteral("<none>")) << "reading writes no preference";
}

// For a Boolean, 0 is false and other numbers are true, so 2 and -1 both turn a preference on, and
// blanks around a number are ignored. Numbers are held to the range of their type and not to a
// sensible one: -5 and 7 pass as they are.
TEST_F(PreferencesTest, StoredTextsConvertToTheirKeysTypes) {
    store("DeleteReminderWarning", "0");
    store("SaveWindowLocation", "2");
    store("SaveWindowSize", "-1");
    store("ShowToolTip", " 1 ");
    store("AnimationSpeed", "-5");
    // More than the 32767 a 16-bit value can hold; the port is a 32-bit value, so it passes.
    store("EmailPort", "70000");
    store("PopupPosition", "7");  // out of its code set, kept as read
    store("BackupFolder", "/srv/backup");
    store("EmailSMTPServer", "smtp.example.org");
    store("LaterMenuItems", "10001|0|10071");
    // A stored version marks an earlier completed start, which keeps IniPreferences from writing
    // an autostart entry in this test.
    store("Major", "1", "Version");
    mRegSettings::IniPreferences();
    expectValues({
        {"DeleteReminderWarning", [] { return gDeleteReminderWarning; }, false},
        {"SaveWindowLocation", [] { return gSaveWindowLocation; }, true},
        {"SaveWindowSize", [] { return gSaveWindowSize; }, true},
        {"ShowToolTip", [] { return gShowToolTip; }, true},
        {"AnimationSpeed", [] { return gAnimationSpeed; }, qint16(-5)},
        {"EmailPort", [] { return gEmailPort; }, qint32(70000)},
        {"PopupPosition", [] { return gPopupPosition; }, qint16(7)},
        {"BackupFolder", [] { return gBackupFolder; }, QStringLiteral("/srv/backup")},
        {"EmailSMTPServer", [] { return gEmailSMTPServer; }, QStringLiteral("smtp.example.org")},
        {"LaterMenuItems", [] { return gLaterMenuItems; }, QStringLiteral("10001|0|10071")},
    });
    EXPECT_EQ(host_->shown, 0);
}

// Four keys fail to convert, each for a different reason: a word, a number above 32767, one above
// 2147483647 and an empty text. Each takes its own default while the reading goes on, and a single
// error window covers them all.
TEST_F(PreferencesTest, UnconvertibleValuesTakeTheirDefaultsAndAreReportedOnce) {
    store("ToolbarTheme", "dark");
    store("AnimationSpeed", "40000");          // beyond 16 bits
    store("BackupCopyNumber", "7");            // read although earlier keys failed
    store("EmailPort", "3000000000");          // beyond 32 bits
    store("EnableSound", "");                  // an empty Boolean
    store("Major", "1", "Version");
    mRegSettings::IniPreferences();
    EXPECT_EQ(gToolbarTheme, 1);
    EXPECT_EQ(gAnimationSpeed, 300);
    // The stored 7 and not the default of 24, so the failures before it did not end the reading.
    EXPECT_EQ(gBackupCopyNumber, 7);
    EXPECT_EQ(gEmailPort, 25);
    EXPECT_TRUE(gEnableSound);
    EXPECT_EQ(gLaterMenuItems, mRegSettings::kDefaultLaterMenuItems);
    EXPECT_EQ(host_->shown, 1);
    const QString report = host_->report();
    // There is one report for the four failures, so it has to name each key, or the user could not
    // tell which settings were dropped.
    for (const char* key : {"ToolbarTheme", "AnimationSpeed", "EmailPort", "EnableSound"})
        EXPECT_TRUE(report.contains(QString::fromLatin1(key))) << key << "\n" << report.toStdString();
    EXPECT_EQ(stored("AnimationSpeed"), QStringLiteral("40000")) << "the stored text is left for the user";
}

// The version's Major key decides: once it holds a value, gStartUp only reflects whether an entry
// exists. Without that rule, a user who had turned autostart off would find it on again after the
// next start.
TEST_F(PreferencesTest, AutostartIsTurnedOnOnlyBeforeTheFirstCompletedStart) {
    const QString name = os::executableName();
    store("Major", "1", "Version");
    mRegSettings::IniPreferences();
    EXPECT_FALSE(gStartUp);
    EXPECT_FALSE(os::autostartEntryExists(name)) << "a later start never writes the entry itself";

    // The entry is looked up by the executable's name alone; the path it runs plays no part.
    ASSERT_TRUE(os::writeAutostartEntry(name, kTitle, QStringLiteral("/elsewhere/quillaby")).ok());
    mRegSettings::IniPreferences();
    EXPECT_TRUE(gStartUp) << "an entry running another copy still counts";

    store("Major", "", "Version");  // empty text counts as missing
    // The entry written above has to go first, so that finding one afterwards proves that
    // IniPreferences wrote it.
    os::removeAutostartEntry(name);
    mRegSettings::IniPreferences();
    EXPECT_TRUE(gStartUp);
    EXPECT_TRUE(os::autostartEntryExists(name));
}

// Follows one password through its stored forms: clear text, a reference to the secret store, an
// empty text after clearing, and clear text again while the secret store is unavailable. The
// settings key never gives up a readable password before the secret store has taken it.
TEST_F(PreferencesTest, TheMailPasswordLivesInTheSecretStore) {
    store("Major", "1", "Version");
    store("EmailPassword", "old clear text");  // written by an earlier version
    mRegSettings::IniPreferences();
    // Clear text is at hand in the settings, so it serves before the secret store has answered;
    // settling then lets the move finish.
    EXPECT_EQ(gEmailPassword, QStringLiteral("old clear text"));
    testsupport::settleSecrets();
    EXPECT_EQ(stored("EmailPassword"), mRegSettings::kEmailPasswordReference) << "moved out of the settings";
    EXPECT_EQ(secrets_->secrets.value(mRegSettings::kEmailPasswordSecretKey), QStringLiteral("old clear text"));

    // Emptied so that the value found later can only come from the secret store. The first check
    // runs before the event loop turns and therefore still sees nothing.
    gEmailPassword.clear();
    mRegSettings::IniPreferences();
    EXPECT_TRUE(gEmailPassword.isEmpty()) << "the secret store answers later";
    testsupport::settleSecrets();
    EXPECT_EQ(gEmailPassword, QStringLiteral("old clear text")) << "read back through the reference";

    // Saving an empty password counts as kept. It empties the settings key and removes the secret,
    // so no reference to a deleted entry stays behind.
    EXPECT_TRUE(saved(QString()));
    testsupport::settleSecrets();
    EXPECT_EQ(stored("EmailPassword"), QString());
    EXPECT_TRUE(secrets_->secrets.isEmpty());

    secrets_->available = false;  // neither keyring nor file: an old clear text stays put
    store("EmailPassword", "older clear text");
    mRegSettings::IniPreferences();
    EXPECT_EQ(gEmailPassword, QStringLiteral("older clear text"));
    testsupport::settleSecrets();
    EXPECT_EQ(stored("EmailPassword"), QStringLiteral("older clear text")) << "not lost";
    // and a new password is never written in clear

    EXPECT_FALSE(saved(QStringLiteral("s3cret")));
    EXPECT_EQ(gEmailPassword, QStringLiteral("s3cret"));
    EXPECT_EQ(stored("EmailPassword"), QStringLiteral("older clear text")) << "the key keeps what it held";
}

// The read and the write overlap: the old password is asked for, a new one is saved before the
// answer comes, and then both answers arrive. The late answer must not overwrite what the user has
// typed since.
TEST_F(PreferencesTest, APasswordSavedWhileTheStoredOneIsStillBeingReadStands) {
    store("Major", "1", "Version");
    secrets_->secrets.insert(mRegSettings::kEmailPasswordSecretKey, QStringLiteral("stored before"));
    store("EmailPassword", "secret-store:Preferences/EmailPassword");
    secrets_->holdAnswers = true;  // the keyring's prompt is open
    mRegSettings::IniPreferences();
    // True from the moment a read is pending, so that an empty gEmailPassword is not mistaken for
    // "no password set".
    EXPECT_TRUE(mRegSettings::EmailPasswordUnknown());
    std::optional<bool> kept;
    mRegSettings::SaveEmailPassword(QStringLiteral("typed now"), [&kept](bool answer) { kept = answer; });
    EXPECT_EQ(gEmailPassword, QStringLiteral("typed now")) << "serves at once";
    secrets_->holdAnswers = false;
    // The held requests are answered in the order they were asked, which is the hard case: the old
    // password arrives while the new one is not yet written.
    secrets_->answerHeld();  // the read first, then the write
    testsupport::settleSecrets();
    ASSERT_TRUE(kept.has_value());
    EXPECT_TRUE(*kept);
    EXPECT_EQ(gEmailPassword, QStringLiteral("typed now")) << "the late read does not bring the old one back";
    EXPECT_EQ(secrets_->secrets.value(mRegSettings::kEmailPasswordSecretKey), QStringLiteral("typed now"));
    EXPECT_FALSE(mRegSettings::EmailPasswordUnknown());
}

// Work for the secret store can be held back during the start and released later. The first half
// lets the release do the read and the move; the second has a window ask while the work is still
// held.
TEST_F(PreferencesTest, WhileTheStartHoldsSecretWorkBackThePasswordIsReadWhenFirstNeeded) {
    store("Major", "1", "Version");
    store("EmailPassword", "old clear text");  // an earlier version's, not moved yet
    // Has to come before IniPreferences, which would otherwise queue its read at once. Even a
    // clear text in the settings is then left alone until the release.
    storage::HoldSecretWork();
    mRegSettings::IniPreferences();
    EXPECT_TRUE(gEmailPassword.isEmpty()) << "the start asks the secret store nothing";
    EXPECT_EQ(stored("EmailPassword"), QStringLiteral("old clear text"));
    storage::ReleaseSecretWork();
    testsupport::settleSecrets();
    EXPECT_EQ(gEmailPassword, QStringLiteral("old clear text"));
    EXPECT_EQ(stored("EmailPassword"), mRegSettings::kEmailPasswordReference);

    // A window that needs the password before the work ran asks for it at once, and learns it
    // when the secret store answers.
    storage::HoldSecretWork();
    mRegSettings::IniPreferences();
    const QObject window;
    bool told = false;
    mRegSettings::WhenEmailPasswordRead(&window, [&told] { told = true; });
    // The request has gone out although the hold is still on: asking for the password overrides
    // the hold.
    EXPECT_EQ(secrets_->asked.last(), QStringLiteral("read ") + mRegSettings::kEmailPasswordSecretKey);
    testsupport::settleSecrets();
    EXPECT_TRUE(told);
    EXPECT_EQ(gEmailPassword, QStringLiteral("old clear text"));
    // The number of requests before the release. The held read now finds the password already
    // known and must not ask again, since a second request could open another keyring prompt.
    const qsizetype asked = secrets_->asked.size();
    storage::ReleaseSecretWork();
    testsupport::settleSecrets();
    EXPECT_EQ(gEmailPassword, QStringLiteral("old clear text"));
    EXPECT_EQ(secrets_->asked.size(), asked) << "read once";
}

// Each case breaks one store after IniPreferences has queued its work and before the release, so
// that the failure strikes the deferred step. Then the store is mended and the password asked for
// again, which must finish what was left undone.
TEST_F(PreferencesTest, ADeferredReadThatFailsIsReportedAndTheStoredPasswordReadAgainLater) {
    store("Major", "1", "Version");
    struct Case {
        const char* why;
        QString stored;
        std::function<void()> breakIt;
        std::function<void()> mendIt;
        // What gEmailPassword holds between the failure and the repair: nothing when the secret
        // could not be read, the clear text when only the move failed.
        QString passwordMeanwhile;
    };
    const QString settingsFile = vb::settingsFilePath(kTitle);
    const Case cases[] = {
        {"the keyring is locked: the reference stays to be read", mRegSettings::kEmailPasswordReference,
         [&] { secrets_->available = false; }, [&] { secrets_->available = true; }, QString()},
        // The clear text moves into the secret store, but the settings file cannot be written:
        // the password serves, and the move is tried again.
        {"the settings file cannot be written", QStringLiteral("old clear text"),
         [&] {
             // Moves the settings file aside and puts a folder of the same name in its place, so
             // that opening the path as a file fails.
             QFile::rename(settingsFile, settingsFile + QStringLiteral(".aside"));
             QDir().mkpath(settingsFile);
         },
         [&] {
             // The folder must go first, because QFile::rename does not replace something that
             // already exists. The file then comes back with its former contents.
             QDir(settingsFile).removeRecursively();
             QFile::rename(settingsFile + QStringLiteral(".aside"), settingsFile);
         },
         QStringLiteral("old clear text")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        secrets_->secrets.insert(mRegSettings::kEmailPasswordSecretKey, QStringLiteral("old clear text"));
        vb::SaveSetting(kTitle, QStringLiteral("Preferences"), QStringLiteral("EmailPassword"), c.stored);
        storage::HoldSecretWork();
        mRegSettings::IniPreferences();
        c.breakIt();
        storage::ReleaseSecretWork();
        testsupport::settleSecrets();  // nothing escapes into the event loop
        EXPECT_EQ(gEmailPassword, c.passwordMeanwhile);
        c.mendIt();
        // Called for its effect: it starts another try at the read that failed. The result arrives
        // only once the secret store has settled.
        mRegSettings::EmailPassword();
        testsupport::settleSecrets();
        EXPECT_EQ(gEmailPassword, QStringLiteral("old clear text")) << "read again once possible";
        EXPECT_EQ(stored("EmailPassword"), mRegSettings::kEmailPasswordReference);
    }
    // Counted over both cases: the locked keyring brings up no error window, the settings file
    // that cannot be written brings up one.
    EXPECT_EQ(host_->shown, 1) << "the failed settings write is reported";
}

// Writes each call into one list, with 1 or 0 for the flag, so that a test can check the order as
// well as the values.
class RecordingView : public mRegSettings::PreferencesView {
public:
    QStringList calls;
    void setCommandBarToolTipsShown(bool on) override { calls.append(QStringLiteral("tips %1").arg(on)); }
    void setToolbarCaptionsShown(bool on) override { calls.append(QStringLiteral("captions %1").arg(on)); }
    void setStatusBarShown(bool on) override { calls.append(QStringLiteral("statusbar %1").arg(on)); }
    void recalcLayout() override { calls.append(QStringLiteral("layout")); }
};

TEST_F(PreferencesTest, ApplyPreferencesNeedsTheMainWindowAndSetsItsBarsInOrder) {
    // No view is registered yet, so there is no main window to apply the preferences to, and the
    // call raises an error instead of doing nothing.
    EXPECT_THROW(mRegSettings::ApplyPreferences(true, -1, -1), vb::VbError);
    RecordingView view;
    {
        // Registered for this block only; the view itself lives outside it, so that its calls can
        // still be read afterwards.
        registry::Scoped<mRegSettings::PreferencesView> installed(view);
        gShowToolTip = true;
        gShowToolText = false;
        gShowStatusbar = false;
        gToolbarTheme = 1;
        mRegSettings::ApplyPreferences(false, 0, 3);
    }
    // The layout is recalculated once and last, after tips, captions and status bar are set; done
    // earlier, it would measure bars that are about to change.
    EXPECT_EQ(view.calls, (QStringList{QStringLiteral("tips 1"), QStringLiteral("captions 0"),
                                       QStringLiteral("statusbar 0"), QStringLiteral("layout")}));
    // The call was given 0 and 3, and the theme in force is still the 1 set before it.
    EXPECT_EQ(gToolbarTheme, 1);
}

// Opening marks the window as loaded, as a real one would be, so that a second request meets an
// open window.
class RecordingOptionsHost : public mRegSettings::OptionsWindowHost {
public:
    bool loaded = false;
    QList<bool> opened;
    bool isOptionsWindowLoaded() const override { return loaded; }
    void openOptionsWindow(bool laterMenuCall) override {
        opened.append(laterMenuCall);
        loaded = true;
    }
};

// Of two requests in a row only the first opens the window, and its flag is passed on unchanged.
// The second finds the window loaded and does nothing, so its false never reaches the list.
TEST_F(PreferencesTest, PreferencesOpensTheOptionsWindowOnlyWhenItIsClosed) {
    RecordingOptionsHost host;
    {
        registry::Scoped<mRegSettings::OptionsWindowHost> installed(host);
        mRegSettings::Preferences(true);
        mRegSettings::Preferences(false);
    }
    EXPECT_EQ(host.opened, QList<bool>{true});
}

// A Major that is not empty is also what IniPreferences takes as the sign of a completed start, so
// after this call autostart is no longer turned on by itself. The path is the program folder set
// in SetUp.
TEST_F(PreferencesTest, SaveVersionRecordsTheVersionAndTheProgramFolder) {
    mRegSettings::SaveVersion();
    EXPECT_EQ(stored("Major", "Version"), QStringLiteral("1"));
    EXPECT_EQ(stored("Minor", "Version"), QStringLiteral("0"));
    EXPECT_EQ(stored("Revision", "Version"), QStringLiteral("0"));
    EXPECT_EQ(stored("AppPath", "Path"), QStringLiteral("/opt/quillaby/share"));
}

}  // namespace
