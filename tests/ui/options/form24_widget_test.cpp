// The login window on a real task database: the table of entries and ways of closing, the
// modes that are locked because their stored password cannot be checked, and the login as
// the start-up and a database switch show it.

#include "runtime/controls/Mnemonics.h"
#include "runtime/controls/VbComboBox.h"
#include "storage/mLogin.h"
#include "tests/support/access/AccessFixture.h"
#include "texts/InterfaceTexts.h"
#include "ui/options/AccessWindows.h"
#include "ui/options/Form24.h"
#include "ui/options/Form25.h"
#include "ui/options/OptionsHosts.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

using dbaccess::AccessOutcome;

namespace {

constexpr int kFull = 0;
constexpr int kReadOnly = 1;
constexpr int kAsPreset = -1;

enum class Confirm { OK, Enter, EnterInTheModeList, Esc, CloseBox, Cancel };
enum class Expect { AcceptedFull, AcceptedReadOnly, Refused, Cancelled };

/// Acts on the login window once the modal showing has started; cancels it if the test
/// could not (so a failing test never waits forever).
void whenLoginShows(std::function<void(Form24&)> act) {
    QTimer::singleShot(0, [act] {
        ASSERT_TRUE(gForm24) << "no login window is showing";
        act(*gForm24);
    });
    QTimer::singleShot(10000, [] {
        if (gForm24) gForm24->reject();
    });
}

/// Acts on the access-options window once it shows (it follows a login).
void whenAccessOptionsShow(std::function<void(Form25&)> act, int triesLeft = 500) {
    QTimer::singleShot(10, [act, triesLeft] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* window = qobject_cast<Form25*>(widget); window && window->isVisible()) return act(*window);
        if (triesLeft > 0) whenAccessOptionsShow(act, triesLeft - 1);
        else ADD_FAILURE() << "no access-options window showed";
    });
}

}  // namespace

class Form24Test : public accesstest::AccessTest {
protected:
    QString secret() const { return accesstest::verifierOf(QStringLiteral("Secret")); }
};

TEST_F(Form24Test, TheLoginTable) {
    const struct {
        const char* name;
        vb::Variant full, readOnly;
        bool defaultIsFull;
        int mode;
        const char* entry;
        Confirm confirm;
        Expect expected;
    } cases[] = {
        {"right password", secret(), null(), true, kAsPreset, "Secret", Confirm::OK, Expect::AcceptedFull},
        {"Enter in the password field", secret(), null(), true, kAsPreset, "Secret", Confirm::Enter, Expect::AcceptedFull},
        {"Enter in the mode list", secret(), null(), true, kAsPreset, "Secret", Confirm::EnterInTheModeList, Expect::AcceptedFull},
        {"Enter in the mode list, wrong", secret(), null(), true, kAsPreset, "Secrets", Confirm::EnterInTheModeList, Expect::Refused},
        {"wrong password", secret(), null(), true, kAsPreset, "Secrets", Confirm::OK, Expect::Refused},
        {"another case", secret(), null(), true, kAsPreset, "secret", Confirm::OK, Expect::Refused},
        {"a trailing blank", secret(), null(), true, kAsPreset, "Secret ", Confirm::Enter, Expect::Refused},
        {"empty for a mode with a password", secret(), null(), true, kAsPreset, "", Confirm::OK, Expect::Refused},
        {"mode without a password, empty", secret(), null(), true, kReadOnly, "", Confirm::OK, Expect::AcceptedReadOnly},
        {"mode without a password, text", secret(), null(), true, kReadOnly, "x", Confirm::OK, Expect::Refused},
        {"read-only password preset", null(), secret(), false, kAsPreset, "Secret", Confirm::OK, Expect::AcceptedReadOnly},
        {"the other mode's password", secret(), null(), true, kReadOnly, "Secret", Confirm::OK, Expect::Refused},
        {"Esc", secret(), null(), true, kAsPreset, "Secret", Confirm::Esc, Expect::Cancelled},
        {"the close box", secret(), null(), true, kAsPreset, "Secret", Confirm::CloseBox, Expect::Cancelled},
        {"Cancel", secret(), null(), true, kAsPreset, "Secret", Confirm::Cancel, Expect::Cancelled},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setRow(c.full, c.readOnly, c.defaultIsFull);
        boxes->shown.clear();
        gLoginAccepted = true;  // left by an earlier login
        gAccessReadOnly = true;
        Form24 window;
        EXPECT_FALSE(gLoginAccepted);  // reset before the window shows
        window.show();
        EXPECT_EQ(window.cmbMode->listIndex(), c.defaultIsFull ? kFull : kReadOnly);
        EXPECT_EQ(window.fdPW->echoMode(), QLineEdit::Password);
        if (c.mode != kAsPreset) window.cmbMode->userChoose(c.mode);
        QTest::keyClicks(window.fdPW, QString::fromUtf8(c.entry));
        switch (c.confirm) {
        case Confirm::OK: window.bnOK->click(); break;
        case Confirm::Enter: QTest::keyClick(window.fdPW, Qt::Key_Return); break;
        case Confirm::EnterInTheModeList: QTest::keyClick(window.cmbMode->comboBox(), Qt::Key_Return); break;
        case Confirm::Esc: QTest::keyClick(window.fdPW, Qt::Key_Escape); break;
        case Confirm::CloseBox: window.close(); break;
        case Confirm::Cancel: window.bnCancel->click(); break;
        }
        switch (c.expected) {
        case Expect::AcceptedFull:
        case Expect::AcceptedReadOnly:
            EXPECT_TRUE(gLoginAccepted);
            EXPECT_EQ(gAccessReadOnly, c.expected == Expect::AcceptedReadOnly);
            EXPECT_FALSE(window.isVisible());
            EXPECT_TRUE(boxes->shown.isEmpty());
            break;
        case Expect::Refused:
            // The message, and the window waits with the entry kept, selected (the next try
            // replaces it) and the focus on it.
            EXPECT_FALSE(gLoginAccepted);
            EXPECT_TRUE(gAccessReadOnly);
            EXPECT_TRUE(window.isVisible());
            ASSERT_EQ(boxes->shown.size(), 1);
            EXPECT_EQ(boxes->shown[0].prompt, lggMsgF22);
            EXPECT_EQ(os::msgbox::icon(boxes->shown[0].style), os::msgbox::vbCritical);
            EXPECT_EQ(window.fdPW->text(), QString::fromUtf8(c.entry));
            EXPECT_EQ(window.fdPW->selectedText(), QString::fromUtf8(c.entry));
            EXPECT_EQ(window.focusWidget(), window.fdPW);
            break;
        case Expect::Cancelled:
            EXPECT_FALSE(gLoginAccepted);
            EXPECT_TRUE(gAccessReadOnly);  // kept as it was
            EXPECT_FALSE(window.isVisible());
            EXPECT_TRUE(boxes->shown.isEmpty());
            break;
        }
    }
}

TEST_F(Form24Test, AWrongPasswordCanBeFollowedByTheRightOne) {
    setRow(secret(), null(), true);
    Form24 window;
    window.show();
    for (int attempt = 0; attempt < 3; ++attempt) {
        QTest::keyClicks(window.fdPW, QStringLiteral("guess"));  // typed over the last try
        window.bnOK->click();
    }
    EXPECT_EQ(boxes->shown.size(), 3);
    QTest::keyClicks(window.fdPW, QStringLiteral("Secret"));
    EXPECT_EQ(window.fdPW->text(), QStringLiteral("Secret"));
    window.bnOK->click();
    EXPECT_TRUE(gLoginAccepted);
    EXPECT_FALSE(gAccessReadOnly);
}

TEST_F(Form24Test, AnUnreadableRowLeavesOnlyCancel) {
    deleteRow();
    Form24 window;
    window.show();
    EXPECT_EQ(reports->windowsShown, 1);  // the load's failure is reported
    for (int mode : {kFull, kReadOnly}) {
        SCOPED_TRACE(mode);
        window.cmbMode->userChoose(mode);
        EXPECT_FALSE(window.bnOK->isEnabled());
        EXPECT_FALSE(window.fdPW->isEnabled());
        EXPECT_EQ(window.Label3->text(), lggSettingsUnreadable);
        // Even a confirmation that reached the handler accepts nothing, empty entry included.
        window.bnOK_Click();
        EXPECT_FALSE(gLoginAccepted);
        ASSERT_FALSE(boxes->shown.isEmpty());
        EXPECT_EQ(boxes->shown.last().prompt, lggSettingsUnreadable);
    }
    EXPECT_TRUE(window.bnCancel->isEnabled());
    window.bnCancel->click();
    EXPECT_FALSE(gLoginAccepted);
    EXPECT_FALSE(window.isVisible());
}

TEST_F(Form24Test, AMalformedStoredValueLocksItsModeOnly) {
    // The full-access password in a form that is no verifier (here: the reversible cipher
    // text); read-only access has no password.
    setRow(accesstest::kReversibleForm, null(), true);
    Form24 window;
    window.show();
    EXPECT_EQ(window.cmbMode->listIndex(), kFull);
    EXPECT_FALSE(window.bnOK->isEnabled());
    EXPECT_FALSE(window.fdPW->isEnabled());
    EXPECT_EQ(window.Label3->text(), lggModeLocked);
    window.bnOK_Click();
    EXPECT_FALSE(gLoginAccepted);
    ASSERT_EQ(boxes->shown.size(), 1);
    EXPECT_EQ(boxes->shown[0].prompt, lggModeLocked);

    window.cmbMode->userChoose(kReadOnly);
    EXPECT_TRUE(window.bnOK->isEnabled());
    EXPECT_EQ(window.Label3->text(), lggLogin);
    window.bnOK->click();
    EXPECT_TRUE(gLoginAccepted);
    EXPECT_TRUE(gAccessReadOnly);
    EXPECT_EQ(reports->windowsShown, 0);
}

TEST_F(Form24Test, TheCaptionsAndTheOrderOfTheControls) {
    setRow(secret(), null(), true);
    Form24 window;
    EXPECT_EQ(window.objectName(), QStringLiteral("Form24"));
    EXPECT_EQ(window.windowTitle(), lggF22Caption);
    EXPECT_EQ(controls::withoutMnemonic(window.Label2->text()), lggAccessModeColon);
    EXPECT_EQ(controls::withoutMnemonic(window.Label1->text()), lggPasswordColon);
    EXPECT_EQ(window.Label3->text(), lggLogin);
    EXPECT_EQ(window.bnOK->text(), lggOK);
    EXPECT_EQ(window.bnCancel->text(), lggCancel);
    ASSERT_EQ(window.cmbMode->listCount(), 2);
    EXPECT_EQ(window.cmbMode->list(0), lggFullAccess);
    EXPECT_EQ(window.cmbMode->list(1), lggReadOnlyAccess);
    EXPECT_TRUE(window.bnOK->isDefault()) << "Enter presses OK";
    EXPECT_FALSE(window.bnOK->autoDefault() || window.bnCancel->isDefault() || window.bnCancel->autoDefault());
    // Tab order: the password first, then the mode, Cancel and OK.
    QList<QWidget*> tabOrder;
    for (QWidget* w = window.fdPW; tabOrder.size() < 4; w = w->nextInFocusChain())
        if (w->focusPolicy() & Qt::TabFocus) tabOrder.append(w);
    EXPECT_EQ(tabOrder, (QList<QWidget*>{window.fdPW, window.cmbMode->comboBox(), window.bnCancel, window.bnOK}));
}

// The band across the top of the login and access-options windows has the desktop's colours of
// a field, light or dark, and its prompt the text colour that goes with them.
TEST_F(Form24Test, TheBandsOfTheLoginAndAccessOptionsWindowsTakeTheDesktopsColours) {
    setRow(secret(), null(), true);
    const QPalette desktop = QApplication::palette();
    QPalette dark = desktop;
    for (const auto role : {QPalette::Window, QPalette::Button}) dark.setColor(role, QColor(53, 53, 53));
    dark.setColor(QPalette::Base, QColor(45, 45, 45));
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) dark.setColor(role, QColor(238, 238, 236));
    for (const QPalette& colours : {desktop, dark}) {
        QApplication::setPalette(colours);
        Form24 login;
        Form25 access;
        for (QDialog* window : {static_cast<QDialog*>(&login), static_cast<QDialog*>(&access)}) {
            SCOPED_TRACE(window->objectName().toStdString() + (&colours == &dark ? " dark" : " light"));
            window->show();
            auto* band = window->findChild<QWidget*>(QStringLiteral("Picture1"));
            ASSERT_NE(band, nullptr);
            EXPECT_EQ(band->grab().toImage().pixelColor(1, 1), colours.color(QPalette::Base));
            int prompts = 0;
            for (const QLabel* label : band->findChildren<QLabel*>()) {
                if (label->text().isEmpty()) continue;  // the picture
                ++prompts;
                EXPECT_EQ(label->palette().color(label->foregroundRole()), colours.color(QPalette::Text));
            }
            EXPECT_EQ(prompts, 1);
        }
    }
    QApplication::setPalette(desktop);
}

TEST_F(Form24Test, ADatabaseSwitchAfterAnAcceptedLoginAsksAgain) {
    // Start-up: the first database has no passwords, so no window shows.
    setRow(null(), null(), true);
    EXPECT_EQ(options::EstablishAccess(nullptr), AccessOutcome::Full);
    gLoginAccepted = true;  // as an earlier accepted login leaves it

    // Switch to a protected database; its login window is closed by the close box.
    storage::closeConnection();
    gDatabasePath = dir.file(QStringLiteral("other.qlby"));
    ASSERT_TRUE(mLogin::LoginCnn(false));
    setRow(secret(), null(), true);
    whenLoginShows([](Form24& login) { login.close(); });
    EXPECT_EQ(options::EstablishAccess(nullptr), AccessOutcome::Refused);
    EXPECT_FALSE(gLoginAccepted);
    EXPECT_FALSE(gForm24);
    EXPECT_TRUE(gNotConnected);  // until the caller disconnects it

    // The same switch again, with the right password typed and Enter.
    whenLoginShows([](Form24& login) {
        QTest::keyClicks(login.fdPW, QStringLiteral("Secret"));
        QTest::keyClick(login.fdPW, Qt::Key_Return);
    });
    EXPECT_EQ(options::EstablishAccess(nullptr), AccessOutcome::Full);
    EXPECT_TRUE(gLoginAccepted);
    EXPECT_TRUE(gDatabase.Updatable());
}

// Full access with a password, read-only access without one and read-only as the start-up
// mode: the program started read-only without a login, and every command that could lead to
// full access was refused. Such a command now asks the login for full access.
TEST_F(Form24Test, ReadOnlyAccessGetsFullAccessThroughTheLoginOfACommand) {
    const registry::Scoped<mainwindow::AccessWindows> loginWindows{std::make_shared<options::OptionsAccessWindows>()};
    setRow(secret(), null(), false);
    EXPECT_EQ(options::EstablishAccess(nullptr), AccessOutcome::ReadOnly);
    EXPECT_FALSE(gDatabase.Updatable());

    // Cancelled, or a wrong password given up: still read-only, and the command says why.
    whenLoginShows([](Form24& login) {
        EXPECT_EQ(login.cmbMode->listIndex(), kFull);
        EXPECT_EQ(login.Label3->text(), lggLoginForFullAccess);
        QTest::keyClicks(login.fdPW, QStringLiteral("Guess"));
        login.bnOK->click();
        login.bnCancel->click();
    });
    EXPECT_FALSE(options::OpenAccessOptions(nullptr));
    EXPECT_TRUE(gAccessReadOnly);
    EXPECT_FALSE(gDatabase.Updatable());
    ASSERT_EQ(boxes->shown.size(), 2);
    EXPECT_EQ(boxes->shown[1].prompt, lggFullAccessNeeded);

    // The full-access password: the access options open on a database that can be written.
    whenLoginShows([](Form24& login) {
        QTest::keyClicks(login.fdPW, QStringLiteral("Secret"));
        login.bnOK->click();
        whenAccessOptionsShow([](Form25& options) {
            EXPECT_TRUE(options.bnOK->isEnabled());
            options.bnCancel->click();
        });
    });
    EXPECT_TRUE(options::OpenAccessOptions(nullptr));
    EXPECT_FALSE(gAccessReadOnly);
    EXPECT_TRUE(gDatabase.Updatable());
}
