#pragma once
// The options window over the main window on a real task database, offscreen, with the file
// and folder dialogs, the secret store, the mail hand-over and the test popups replaced by
// recorders; the options hosts (the real window opener, the clear command's host) installed.

#include "tests/support/FakeOsServices.h"
#include "tests/support/mail/FakeMailHandOver.h"
#include "tests/ui/main/MainWindowFixture.h"

#include "ui/main/ProgramMessages.h"

#include "ui/options/Form4.h"
#include "ui/options/OptionsHosts.h"
#include "ui/options/TestPopups.h"

#include "core/PreferenceState.h"
#include "runtime/vb/Settings.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>

namespace optionstest {

/// Records what the popup page asked of the test popups.
class RecordingTestPopups final : public options::TestPopups {
public:
    QStringList calls;
    void showTestPopups(qint16 position, qint16 animation) override {
        calls << QStringLiteral("show %1 %2").arg(position).arg(animation);
    }
    void stopTestPopups() override { calls << QStringLiteral("stop"); }
};

/// A preference as stored in section Preferences ("<missing>" when it is not).
inline QString storedPreference(const QString& key) {
    return vb::GetSetting(mRegSettings::kProgramTitle, mRegSettings::kPreferencesSection, key, QStringLiteral("<missing>"));
}

class OptionsWindowTest : public maintest::MainWindowTest {
protected:
    OptionsWindowTest() {
        gWindowAnimation1 = false;  // no closing fade to wait for
        gAccessReadOnly = false;
    }
    ~OptionsWindowTest() override {
        if (gForm4) delete gForm4.data();
    }

    /// Loads the main window (once) and opens the options window through its host.
    Form4& open(bool laterMenuCall = false) {
        if (gForm1 == nullptr) load();
        opener->openOptionsWindow(laterMenuCall);
        EXPECT_TRUE(gForm4) << "no options window";
        testsupport::settleSecrets();  // the password the secret store has still to give
        return *gForm4;
    }
    /// Closes the window as OK does, and opens it again (the settings re-read first).
    Form4& reopenAfterReading() {
        if (gForm4) delete gForm4.data();
        // A program that ran before: the first run's defaults (start with the desktop) stay out.
        vb::SaveSetting(mRegSettings::kProgramTitle, QStringLiteral("Version"), QStringLiteral("Major"), QStringLiteral("1"));
        mRegSettings::IniPreferences();
        gWindowAnimation1 = false;
        return open();
    }

    template <class Control = QWidget>
    static Control* control(Form4& window, const char* name) {
        auto* found = window.findChild<Control*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QStringList shownMessages() const {
        QStringList texts;
        for (const auto& shown : boxes->shown) texts << shown.prompt;
        return texts;
    }

    std::shared_ptr<options::OptionsWindowOpener> opener = std::make_shared<options::OptionsWindowOpener>();
    registry::Scoped<mRegSettings::OptionsWindowHost> openerInstalled{std::shared_ptr<mRegSettings::OptionsWindowHost>(opener)};
    std::shared_ptr<testsupport::FakeFileDialogs> dialogs = std::make_shared<testsupport::FakeFileDialogs>();
    os::ScopedService<os::FileDialogs, &os::Services::setFileDialogs> dialogsInstalled{dialogs};
    std::shared_ptr<testsupport::FakeSecretStore> secrets = std::make_shared<testsupport::FakeSecretStore>();
    os::ScopedService<os::SecretStore, &os::Services::setSecrets> secretsInstalled{secrets};
    std::shared_ptr<RecordingTestPopups> popups = std::make_shared<RecordingTestPopups>();
    registry::Scoped<options::TestPopups> popupsInstalled{std::shared_ptr<options::TestPopups>(popups)};
    std::shared_ptr<options::ClearCommandWindows> clearHost = std::make_shared<options::ClearCommandWindows>();
    registry::Scoped<storage::ClearCommandHost> clearHostInstalled{std::shared_ptr<storage::ClearCommandHost>(clearHost)};
    registry::Scoped<storage::UserMessages> messagesInstalled{
        std::shared_ptr<storage::UserMessages>(std::make_shared<mainwindow::ProgramMessages>())};
    testsupport::FakeMailHandOver mail;
};

}  // namespace optionstest
