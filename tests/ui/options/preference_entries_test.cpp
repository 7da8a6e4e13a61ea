// The preferences between the variables and the options window's entries, without widgets:
// stored codes brought into their controls' ranges, the number check before anything is
// copied, and what a save stores.

#include "ui/options/PreferenceEntries.h"

#include "app/mRegSettings.h"
#include "core/PreferenceState.h"
#include "core/ProgramState.h"
#include "runtime/os/Services.h"
#include "runtime/vb/Settings.h"
#include "tests/support/FakeOsServices.h"
#include "texts/mLanguageEng.h"

#include <gtest/gtest.h>

namespace {

// Follows preferences from the global variables into a PreferenceEntries value, through the number
// check, and out again by StorePreferences to the variables, the settings and the secret store.
// Each test sets the variables it needs, takes entries from them, edits the entries as a user
// would, and then looks at the result. The settings are read back directly, with "<missing>" for a
// key that was never written, so that an absent value can't pass for an empty one. The secret
// store is a fake, and its answer to a save arrives through a callback that has to be waited for.
QString stored(const char* key) {
    return vb::GetSetting(mRegSettings::kProgramTitle, mRegSettings::kPreferencesSection, QString::fromLatin1(key),
                          QStringLiteral("<missing>"));
}

class PreferenceEntriesTest : public ::testing::Test {
protected:
    // Preferences are loaded afresh before each test, because the tests overwrite the global
    // variables.
    void SetUp() override {
        mLanguageEng::lngEng();
        mRegSettings::IniPreferences();
    }
    /// Stores the entries and waits for the secret store's answer: whether the password was kept.
    static bool storedWithPassword(const options::PreferenceEntries& e) {
        // Empty means that no answer has come yet, which a plain bool couldn't tell from a
        // refusal. If the wait ends without an answer, the result counts as not kept.
        std::optional<bool> kept;
        options::StorePreferences(e, [&kept](bool answer) { kept = answer; });
        testsupport::turnUntil([&kept] { return kept.has_value(); });
        return kept.value_or(false);
    }

    // Declared before the member that installs it, since members are initialised in the order of
    // declaration. The test keeps this pointer to look into the store and to switch it off.
    std::shared_ptr<testsupport::FakeSecretStore> secrets = std::make_shared<testsupport::FakeSecretStore>();
    os::ScopedService<os::SecretStore, &os::Services::setSecrets> secretsInstalled{secrets};
};

TEST_F(PreferenceEntriesTest, StoredCodesOutsideTheirControlsAreBroughtIntoRange) {
    gToolbarTheme = 5;
    gAppTheme = -3;
    gBackupPeriodType = 9;
    gEmailPriority = -7;
    gEmailFormat = 2;
    gIconClickAction = 3;
    gIconActionType = 4;
    gPopupPosition = 0;
    gPopupAnimation = 12;
    gAnimationSpeed = 5000;
    gCheckPeriodicReminders = true;  // a control after the bad ones still shows its value
    // Each code goes to the nearest end of its control's range: toolbar theme 5 becomes 1, app
    // theme -3 becomes 0. Not every range starts at 0: popup position 0 rises to 1, and priority
    // -7 stops at -1. Speed 5000 ends at slider position 0, the fast-number end of the scale.
    const options::PreferenceEntries e = options::EntriesFromPreferences();
    EXPECT_EQ(e.toolbarTheme, 1);
    EXPECT_EQ(e.appTheme, 0);
    EXPECT_EQ(e.backupPeriodUnit, 1);
    EXPECT_EQ(e.priority, -1);
    EXPECT_EQ(e.mailFormat, 1);
    EXPECT_EQ(e.iconClickAction, 2);
    EXPECT_EQ(e.iconActionType, 1);
    EXPECT_EQ(e.popupPosition, 1);
    EXPECT_EQ(e.popupAnimation, 3);
    EXPECT_EQ(e.animationPosition, 0);
    EXPECT_TRUE(e.checkPeriodicReminders);
}

// The fields are checked in the order period, copies, port, and only the first failure is
// reported, so three bad numbers name the backup period. Empty fields pass because their fallbacks
// are put in before the range test.
TEST_F(PreferenceEntriesTest, TheFirstNumberOutOfRangeIsNamed) {
    const struct {
        const char* period;
        const char* copies;
        const char* port;
        std::optional<options::NumberField> expected;
    } cases[] = {
        {"32767", "0", "65535", std::nullopt},
        {"", "", "", std::nullopt},  // empty: 0, 0 and port 25
        {"32768", "0", "25", options::NumberField::BackupPeriod},
        {"1", "40000", "25", options::NumberField::CopyNumber},
        {"1", "1", "65536", options::NumberField::Port},
        {"1", "1", "99999999999999", options::NumberField::Port},
        {"99999", "99999", "99999", options::NumberField::BackupPeriod},
    };
    for (const auto& c : cases) {
        options::PreferenceEntries e = options::EntriesFromPreferences();
        e.backupPeriodText = QString::fromLatin1(c.period);
        e.copyNumberText = QString::fromLatin1(c.copies);
        e.portText = QString::fromLatin1(c.port);
        const std::optional<options::NumberProblem> problem = options::FirstNumberProblem(e);
        // Stops the test on a mismatch, because the expected field is read below whenever a
        // problem was found and must then have a value.
        ASSERT_EQ(problem.has_value(), c.expected.has_value()) << c.period << " " << c.copies << " " << c.port;
        if (problem) {
            EXPECT_EQ(problem->field, *c.expected);
        }
    }
}

// The period is compared as a number together with its unit, not as typed text: "001" equals the
// stored 1, so the count stays at 42. A different value or unit sets it to 0.
TEST_F(PreferenceEntriesTest, TheBackupCountStartsAgainOnlyWhenThePeriodChanges) {
    const struct {
        const char* name;
        const char* period;
        int unit;
        bool restarted;
    } cases[] = {
        {"nothing changed", "1", 1, false},
        {"the unit", "1", 0, true},
        {"the value", "2", 1, true},
        {"the same value typed with zeros", "001", 1, false},
    };
    for (const auto& c : cases) {
        // A save writes the new period into these variables, so they are set again for each case;
        // otherwise the unit changed by one case would be the starting point of the next.
        gBackupPeriodValue = 1;
        gBackupPeriodType = 1;
        gBackupMinuteCount = 42;
        options::PreferenceEntries e = options::EntriesFromPreferences();
        e.backupPeriodText = QString::fromLatin1(c.period);
        e.backupPeriodUnit = c.unit;
        // No callback is passed, as the count is already settled when the call returns and doesn't
        // depend on the secret store's answer.
        options::StorePreferences(e);
        EXPECT_EQ(gBackupMinuteCount, c.restarted ? 0 : 42) << c.name;
    }
}

TEST_F(PreferenceEntriesTest, TheSaveWritesTheThemesBackAndThePasswordOnlyToTheSecretStore) {
    gToolbarTheme = 0;
    gAppTheme = 6;
    options::PreferenceEntries e = options::EntriesFromPreferences();
    e.password = QStringLiteral("s3cret");
    // The leading zero shows that the number is stored, not the typed text: both the setting and
    // the variable get 587.
    e.portText = QStringLiteral("0587");
    EXPECT_TRUE(storedWithPassword(e));
    EXPECT_EQ(stored("ToolbarTheme"), QStringLiteral("0"));
    EXPECT_EQ(stored("AppTheme"), QStringLiteral("6"));
    EXPECT_EQ(stored("EmailPort"), QStringLiteral("587"));
    EXPECT_EQ(gEmailPort, 587);
    // The settings get only a fixed reference in place of the password; the password itself is
    // found in the secret store under its own key.
    EXPECT_EQ(stored("EmailPassword"), mRegSettings::kEmailPasswordReference);
    EXPECT_EQ(secrets->secrets.value(mRegSettings::kEmailPasswordSecretKey), QStringLiteral("s3cret"));

    // Refused: the reference and the secret stored before stay; the new one serves this run.
    secrets->available = false;
    e.password = QStringLiteral("other");
    // With the store unavailable the save still runs to its end, and the callback's false is the
    // only sign of the refusal.
    EXPECT_FALSE(storedWithPassword(e));
    EXPECT_EQ(stored("EmailPassword"), mRegSettings::kEmailPasswordReference);
    EXPECT_EQ(secrets->secrets.value(mRegSettings::kEmailPasswordSecretKey), QStringLiteral("s3cret"));
    EXPECT_EQ(gEmailPassword, QStringLiteral("other"));
}

}  // namespace
