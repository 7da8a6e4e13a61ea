// The options window's preferences: every field from the window to the settings store and
// back, a number that cannot be stored changing nothing, stored codes brought into range,
// the number fields' rules, the login fields, OK, Apply, Cancel and the close box, the
// opening rules, the tray's switches, the password's store and the relabelling.

#include "OptionsWindowFixture.h"

#include "app/mStartUp.h"
#include "runtime/os/ProgramFolder.h"
#include "core/PreferenceState.h"
#include "core/ProgramState.h"
#include "runtime/controls/FieldOnShow.h"
#include "runtime/controls/Mnemonics.h"
#include "runtime/controls/OptionButtonArray.h"
#include "runtime/controls/VbComboBox.h"
#include "texts/InterfaceTexts.h"
#include "ui/options/OptionsMessages.h"

#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QTest>

namespace optionstest {
namespace {

/// What a control shows, as one text: check boxes and option buttons "1"/"0", lists their
/// index, the slider its position, fields their text.
QString valueOf(Form4& window, const QString& name) {
    // findChild searches the whole tree below the window by object name, so a table can name a
    // control in text, also one on a tab page or one button of an option array such as
    // "opPopupPosition(4)". An unknown name gives null, which fails each cast and falls through to
    // the last return.
    QObject* found = window.findChild<QObject*>(name);
    // QAbstractButton is the common base of check boxes and option buttons, so one cast serves
    // both; setValue has to tell them apart.
    if (auto* box = qobject_cast<QAbstractButton*>(found)) return box->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    if (auto* field = qobject_cast<QLineEdit*>(found)) return field->text();
    if (auto* list = qobject_cast<controls::VbComboBox*>(found)) return QString::number(list->listIndex());
    if (auto* slider = qobject_cast<QSlider*>(found)) return QString::number(slider->value());
    // No expected value in the tables looks like this, so a misspelt name fails the comparison and
    // the failure shows which control was meant.
    return QStringLiteral("<no control %1>").arg(name);
}

// The writing half of valueOf, taking the same texts. It sets properties directly instead of
// sending keys, so no key filter runs and a field does not report its editing finished: "0042"
// reaches the saving code just as written.
void setValue(Form4& window, const QString& name, const QString& value) {
    QObject* found = window.findChild<QObject*>(name);
    // The value is ignored for an option button. One of a group is turned off by choosing another,
    // so a row can only ask for a button to be chosen, and the table's option rows all carry "1".
    if (auto* option = qobject_cast<QRadioButton*>(found)) option->setChecked(true);
    else if (auto* box = qobject_cast<QCheckBox*>(found)) box->setChecked(value == QLatin1String("1"));
    else if (auto* field = qobject_cast<QLineEdit*>(found)) field->setText(value);
    else if (auto* list = qobject_cast<controls::VbComboBox*>(found)) list->setListIndex(value.toInt());
    else if (auto* slider = qobject_cast<QSlider*>(found)) slider->setValue(value.toInt());
    else ADD_FAILURE() << "no control " << name.toStdString();
}

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class OptionsPreferencesTest : public OptionsWindowTest {};

// One round trip for the whole window: all controls are set, OK saves them, the store is compared
// key by key, then the settings are read again and a new window is compared. Setting everything in
// one window also catches two fields that write to the same key. A new preference with a control
// needs just a row in this table.
TEST_F(OptionsPreferencesTest, EveryFieldGoesFromTheWindowToItsKeyAndBack) {
    const struct {
        const char* control;
        const char* typed;
        const char* key;      // nullptr: no key of its own
        // Differs from the typed text where saving converts it: slider position 8 is stored as
        // 200, "0042" as 42, an option button as the index in its name, and the password as a
        // reference to the secret store.
        const char* stored;
        const char* shown;    // after the settings were read again
    } fields[] = {
        {"chDeleteReminderWarning", "0", "DeleteReminderWarning", "0", "0"},
        {"chSaveWindowLocation", "0", "SaveWindowLocation", "0", "0"},
        {"chSaveWindowSize", "0", "SaveWindowSize", "0", "0"},
        {"chShowToolTip", "0", "ShowToolTip", "0", "0"},
        {"chShowToolText", "0", "ShowToolText", "0", "0"},
        {"chStatusbar", "0", "ShowStatusbar", "0", "0"},
        {"chWindowAnimation1", "0", "WindowAnimation1", "0", "0"},
        {"hscrAnimationSpeed", "8", "AnimationSpeed", "200", "8"},
        {"chStartUp", "0", nullptr, nullptr, "0"},
        {"fdBackupFolder", "/srv/copies", "BackupFolder", "/srv/copies", "/srv/copies"},
        {"fdBackupPeriod", "0042", "BackupPeriodValue", "42", "42"},
        {"cmbBackupPeriod", "0", "BackupPeriodType", "0", "0"},
        {"fdCopyNumber", "7", "BackupCopyNumber", "7", "7"},
        {"chEnableSound", "0", "EnableSound", "0", "0"},
        {"fdDefaultSound", "/srv/bell.wav", "DefaultSound", "/srv/bell.wav", "/srv/bell.wav"},
        {"chEnablePrivateProtection", "1", "EnablePrivateProtection", "1", "1"},
        {"txtServer", "smtp.example.org", "EmailSMTPServer", "smtp.example.org", "smtp.example.org"},
        {"txtFrom", "me@example.org", "EmailSenderEmail", "me@example.org", "me@example.org"},
        {"txtTo", "you@example.org;them@example.org", "EmailRecipientEmail", "you@example.org;them@example.org",
         "you@example.org;them@example.org"},
        {"txtPort", "587", "EmailPort", "587", "587"},
        {"cmbPriority", "2", "EmailPriority", "2", "2"},
        {"chAuthentication", "1", "EmailSMTPAuthentication", "1", "1"},
        {"txtUserName", "me", "EmailUsername", "me", "me"},
        {"txtPassword", "pa55 word", "EmailPassword", "secret-store:Preferences/EmailPassword", "pa55 word"},
        {"cmbMailFormat", "1", "EmailFormat", "1", "1"},
        {"cmbIconClickAction", "2", "IconClickAction", "2", "2"},
        {"opActionType(1)", "1", "IconActionType", "1", "1"},
        {"chSingleReminders", "0", "CheckSingleReminders", "0", "0"},
        {"chPeriodicReminders", "0", "CheckPeriodicReminders", "0", "0"},
        {"opPopupPosition(4)", "1", "PopupPosition", "4", "1"},
        {"opPopupAnimation(0)", "1", "PopupAnimation", "0", "1"},
    };
    gStartUp = true;
    // The autostart entry must exist first, otherwise its absence after OK would prove nothing
    // about clearing chStartUp. The assertion below checks that it was really made.
    mStartUp::SetStartUp();
    ASSERT_TRUE(mStartUp::WillRunAtStartup(os::executableName()));
    Form4& window = open();
    for (const auto& f : fields) setValue(window, QString::fromLatin1(f.control), QString::fromUtf8(f.typed));
    window.bnOK_Click();
    EXPECT_FALSE(gForm4) << "OK closes the window";
    // The password goes to a store of its own, and what arrived there is looked at only after this
    // call. The other password tests keep the same order.
    testsupport::settleSecrets();
    for (const auto& f : fields) {
        // The start-up box is the row without a key; its effect is checked below through gStartUp
        // and the autostart entry.
        if (f.key == nullptr) continue;
        // For "opPopupPosition(4)" the typed value is "1" but the stored one "4": the key holds
        // which button is chosen, not the state of a button.
        EXPECT_EQ(storedPreference(QString::fromLatin1(f.key)), QString::fromUtf8(f.stored)) << f.key;
    }
    EXPECT_EQ(secrets->secrets.value(mRegSettings::kEmailPasswordSecretKey), QStringLiteral("pa55 word"));
    EXPECT_FALSE(gStartUp);
    EXPECT_FALSE(mStartUp::WillRunAtStartup(os::executableName())) << "the autostart entry went";
    // Neither theme has a row in the table, so saving has to carry both through from the values
    // that were read.
    EXPECT_EQ(storedPreference(QStringLiteral("ToolbarTheme")), QStringLiteral("1")) << "written back as read";
    EXPECT_EQ(storedPreference(QStringLiteral("AppTheme")), QStringLiteral("0"));

    // Reading the settings again matters: without it the new window could show values OK had left
    // in memory, and a key that is written but not read back would go unnoticed.
    Form4& again = reopenAfterReading();
    for (const auto& f : fields)
        EXPECT_EQ(valueOf(again, QString::fromLatin1(f.control)), QString::fromUtf8(f.shown)) << f.control;
}

// Each case puts good changes beside one bad number and expects none of them to be kept, neither
// in memory nor on disk. A save that stored field by field until it met the bad one would fail
// here. The user must also be told which field it was and be taken to its page.
TEST_F(OptionsPreferencesTest, ANumberThatCannotBeStoredChangesNothing) {
    const struct {
        const char* field;
        const char* typed;
        const char* named;  // the label the message names
        int page;
    } cases[] = {
        {"fdBackupPeriod", "32768", "Make backup every", Form4::kBackupPage},
        {"fdCopyNumber", "99999999999999", "Number of copies", Form4::kBackupPage},
        {"txtPort", "65536", "Port", Form4::kEmailPage},
    };
    // The limits are tried from just outside where that is telling: 32768 is one more than a
    // signed 16-bit number holds, and 65536 is one more than the highest port, 65535. The fourteen
    // nines do not fit in 32 bits either.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        // This object is used only to learn the path of the INI file. The file is then compared
        // byte for byte, which also catches a write to a key no one thought to check. A file that
        // cannot be opened counts as empty, before and after alike.
        QSettings settings(QSettings::IniFormat, QSettings::UserScope, mRegSettings::kProgramTitle, mRegSettings::kProgramTitle);
        const QString fileBefore = settings.fileName();
        QFile before(fileBefore);
        const QByteArray contentBefore = before.open(QIODevice::ReadOnly) ? before.readAll() : QByteArray();
        before.close();
        const bool soundBefore = gEnableSound;
        // Any number but 0 would do: a restarted count is 0, as the Apply test below shows, so 17
        // still standing means no restart.
        gBackupMinuteCount = 17;
        Form4& window = open();
        window.chEnableSound->setChecked(!soundBefore);  // a change before the bad field
        window.cmbBackupPeriod->setListIndex(0);         // and one that would restart the count
        control<QLineEdit>(window, c.field)->setText(QString::fromLatin1(c.typed));
        // Messages add up over the cases, so the list is emptied for the count of one to mean this
        // case's message.
        boxes->shown.clear();
        window.bnOK_Click();
        // An assertion and not an expectation, because the lines below go on using the window,
        // which would be a dangling reference had OK closed it.
        ASSERT_TRUE(gForm4) << "the window stays open";
        ASSERT_EQ(boxes->shown.size(), 1);
        EXPECT_TRUE(boxes->shown.first().prompt.startsWith(QString::fromLatin1(c.named)))
            << boxes->shown.first().prompt.toStdString();
        EXPECT_EQ(window.TabControl1->currentIndex(), c.page);
        // The live value is checked as well as the file, since a refused OK must not leave the
        // running program with half of the changes.
        EXPECT_EQ(gEnableSound, soundBefore);
        EXPECT_EQ(gBackupMinuteCount, 17);
        QFile after(fileBefore);
        EXPECT_EQ(after.open(QIODevice::ReadOnly) ? after.readAll() : QByteArray(), contentBefore);
        // The refused window is still open, and it has to go before the next case can open a fresh
        // one.
        delete gForm4.data();
    }
}

// Codes outside their range are brought to the nearer end: position 9 becomes 4, action type 5
// becomes 1, mail format 8 becomes 1, animation -2 becomes 0. No error may be reported on the way,
// and the rest of the window must still load.
TEST_F(OptionsPreferencesTest, StoredCodesWithoutAControlLoadInRangeAndEveryControlLoads) {
    gPopupPosition = 9;
    gIconActionType = 5;
    gIconClickAction = 3;
    gEmailFormat = 8;
    gPopupAnimation = -2;
    gAppTheme = 12;
    gCheckPeriodicReminders = false;  // after the bad codes in the load's order
    gLaterMenuItems = QStringLiteral("10001|0|10071");
    Form4& window = open();
    EXPECT_TRUE(reports->reports.isEmpty()) << reports->reports.join('\n').toStdString();
    EXPECT_TRUE(window.opPopupPosition->value(4));
    EXPECT_TRUE(window.opActionType->value(1));
    EXPECT_EQ(window.cmbIconClickAction->listIndex(), 2);
    EXPECT_EQ(window.cmbMailFormat->listIndex(), 1);
    EXPECT_TRUE(window.opPopupAnimation->value(0));
    EXPECT_FALSE(window.chPeriodicReminders->isChecked());
    EXPECT_EQ(window.lstMenuWork->count(), 3);
    // OK writes the corrected codes, so the store is mended by the first save. The theme has no
    // control to show it, so its correction from 12 to 7 is seen only in the store.
    window.bnOK_Click();
    EXPECT_EQ(storedPreference(QStringLiteral("PopupPosition")), QStringLiteral("4"));
    EXPECT_EQ(storedPreference(QStringLiteral("AppTheme")), QStringLiteral("7"));
    EXPECT_EQ(storedPreference(QStringLiteral("CheckPeriodicReminders")), QStringLiteral("0"));
    EXPECT_EQ(storedPreference(QStringLiteral("LaterMenuItems")), QStringLiteral("10001|0|10071"));
}

TEST_F(OptionsPreferencesTest, NumberFieldsTakeDigitsAndShowTheirNumberWhenLeft) {
    Form4& window = open();
    window.TabControl1->setCurrentIndex(Form4::kBackupPage);
    window.fdCopyNumber->clear();
    // Real key presses, so that the filter on typing is what gets tested: the letter, the minus
    // sign and the space are dropped. The leading zero stays while the field is being edited.
    QTest::keyClicks(window.fdCopyNumber, QStringLiteral("0a4-2 "));
    EXPECT_EQ(window.fdCopyNumber->text(), QStringLiteral("042"));
    const struct {
        QLineEdit* field;
        const char* typed;
        const char* shown;
    } cases[] = {
        {window.fdCopyNumber, "0042", "42"},
        {window.fdBackupPeriod, "", "0"},
        {window.fdBackupPeriod, "12abc", "12"},  // pasted
        {window.txtPort, "", "25"},
        {window.txtPort, "0", "25"},
        {window.txtPort, "007", "7"},
    };
    // setText gets past the key filter as a paste can, and the signal is sent by hand in place of
    // moving the focus. On leaving, "12abc" keeps its leading digits, 12. An empty period becomes
    // 0, but an empty port or port 0 becomes 25, as 0 is no port to connect to.
    for (const auto& c : cases) {
        c.field->setText(QString::fromLatin1(c.typed));
        emit c.field->editingFinished();
        EXPECT_EQ(c.field->text(), QString::fromLatin1(c.shown)) << c.typed;
    }
}

// A window deleted while it shows (its owner closed, the program ending) loses the focus as it
// goes: the number field that held it says its editing finished, and nothing of the window may
// answer then. A sanitizer build fails on the member call; here the number left as typed shows it.
TEST_F(OptionsPreferencesTest, AWindowDeletedWithTheFocusInANumberFieldRunsNoCheckAsItGoes) {
    for (const char* name : {"fdBackupPeriod", "fdCopyNumber", "txtPort"}) {
        SCOPED_TRACE(name);
        Form4& window = open();
        window.activateWindow();
        // A field has the keyboard focus only in the active window, and activation may arrive
        // later through the event loop, so it is waited for.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        auto* field = control<QLineEdit>(window, name);
        controls::showAndFocusField(*field);
        // "007" is chosen because the check on leaving would shorten it to "7"; a text change
        // during the deletion is therefore the sign that the check ran.
        field->setText(QStringLiteral("007"));
        ASSERT_TRUE(field->hasFocus());
        QStringList texts;
        // The connection is made after setText, so only changes during the deletion are recorded.
        // The list is declared before the context object and so outlives the connection that
        // writes to it.
        QObject watching;
        QObject::connect(field, &QLineEdit::textChanged, &watching, [&texts](const QString& text) { texts << text; });
        delete gForm4.data();
        EXPECT_TRUE(texts.isEmpty()) << qPrintable(texts.join(QStringLiteral(", ")));
    }
    EXPECT_TRUE(reports->reports.isEmpty()) << reports->reports.join('\n').toStdString();
}

// The box decides only whether the login fields can be edited, not whether they are saved. A user
// who turns authentication off for a while does not lose the name.
TEST_F(OptionsPreferencesTest, TheLoginFieldsFollowTheirBoxAndAreSavedEitherWay) {
    gEmailSMTPAuthentication = false;
    gEmailUsername = QStringLiteral("kept");
    Form4& window = open();
    EXPECT_FALSE(window.txtUserName->isEnabled());
    EXPECT_FALSE(window.txtPassword->isEnabled());
    EXPECT_EQ(window.txtPassword->echoMode(), QLineEdit::Password);
    window.chAuthentication->click();
    EXPECT_TRUE(window.txtUserName->isEnabled());
    window.txtUserName->setText(QStringLiteral("typed"));
    // The box is off again before Apply, so the name is saved from a disabled field. The stored
    // "typed" in place of "kept" shows that the field was read all the same.
    window.chAuthentication->click();
    EXPECT_FALSE(window.txtUserName->isEnabled());
    window.bnApply_Click();
    EXPECT_EQ(storedPreference(QStringLiteral("EmailUsername")), QStringLiteral("typed"));
    EXPECT_EQ(storedPreference(QStringLiteral("EmailSMTPAuthentication")), QStringLiteral("0"));
}

TEST_F(OptionsPreferencesTest, ApplyKeepsTheWindowCancelUndoesNothingAndStoresNothing) {
    Form4& window = open();
    // Set after opening, so that only Apply can change it. The first Apply must leave 30 alone;
    // the second, with another unit chosen, starts the count again from 0. This relies on the unit
    // the window opens with not being entry 0.
    gBackupMinuteCount = 30;
    window.bnApply_Click();
    EXPECT_TRUE(gForm4);
    EXPECT_EQ(gBackupMinuteCount, 30) << "Apply with nothing changed";
    window.cmbBackupPeriod->setListIndex(0);
    window.bnApply_Click();
    EXPECT_EQ(gBackupMinuteCount, 0) << "only the unit changed";
    // Changed after the last Apply and so lost with Cancel, while the unit applied before stays
    // stored: Cancel drops what is pending and does not roll back.
    window.fdCopyNumber->setText(QStringLiteral("3"));
    window.bnCancel_Click();
    EXPECT_FALSE(gForm4);
    EXPECT_EQ(storedPreference(QStringLiteral("BackupPeriodType")), QStringLiteral("0")) << "Apply stays";
    EXPECT_NE(storedPreference(QStringLiteral("BackupCopyNumber")), QStringLiteral("3"));
}

TEST_F(OptionsPreferencesTest, EscCancelsAndStopsTheTestPopupsEnterPressesOKTheCloseBoxLeavesThem) {
    // A closing window may be deleted later by a posted event, and no event loop runs between
    // these lines. Delivering the pending deletions here makes gForm4 show whether the window has
    // really gone.
    const auto closed = [] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return gForm4.isNull();
    };
    QTest::keyClick(&open(), Qt::Key_Escape);
    EXPECT_EQ(popups->calls, QStringList{QStringLiteral("stop")});
    EXPECT_TRUE(closed()) << "Esc is Cancel";
    // The opposite of the present state, so that the change itself proves Enter went through OK
    // and did not merely close the window.
    const bool wanted = !gShowStatusbar;
    Form4& again = open();
    again.chStatusbar->setChecked(wanted);
    QTest::keyClick(&again, Qt::Key_Return);
    EXPECT_TRUE(closed()) << "Enter is OK";
    EXPECT_EQ(gShowStatusbar, wanted) << "and OK takes the choice";
    open().close();
    EXPECT_TRUE(closed());
    // Still the one "stop" from Esc: neither OK nor the close box has added another.
    EXPECT_EQ(popups->calls, QStringList{QStringLiteral("stop")});
}

TEST_F(OptionsPreferencesTest, OneWindowAtATimeOnThePageItsOpenerAsksFor) {
    Form4& window = open(true);
    EXPECT_EQ(window.TabControl1->currentIndex(), Form4::kLaterMenuPage);
    // Moved away from the page it was opened on, so that a command which opened or turned the page
    // again would be noticed. Neither command below may replace the window or change its page.
    window.TabControl1->setCurrentIndex(Form4::kSoundPage);
    gForm1->executeCommand(10071);  // the remind-later menu's "customize" while it is open
    gForm1->executeCommand(1007);
    EXPECT_EQ(gForm4.data(), &window);
    EXPECT_EQ(window.TabControl1->currentIndex(), Form4::kSoundPage);
    delete gForm4.data();
    Form4& plain = open();
    EXPECT_EQ(plain.TabControl1->currentIndex(), Form4::kGeneralPage);
}

// Three reasons to ask for a database, each with its message: a file that is there but cannot be
// used, a file that is missing, and a folder under the file's name. The buttons follow: moving
// needs a file that exists, while Command1 stays enabled for the missing file.
TEST_F(OptionsPreferencesTest, TheStartOpensItOnTheDatabasePageWithItsMessage) {
    load();
    options::OptionsDatabaseChoice choice;
    choice.askForDatabase(true);
    ASSERT_TRUE(gForm4);
    EXPECT_EQ(gForm4->TabControl1->currentIndex(), Form4::kDatabasePage);
    const QString paragraph = QStringLiteral("\r\n\r\n");
    EXPECT_EQ(shownMessages(),
              QStringList{lggDatabaseNotReminders + paragraph + gDatabasePath + paragraph + lggChooseOtherDatabase});
    EXPECT_TRUE(gForm4->bnMoveDatabase->isEnabled()) << "the damaged file exists";
    delete gForm4.data();

    boxes->shown.clear();
    // This file is never created, so the path itself is what is missing.
    gDatabasePath = documents.file(QStringLiteral("gone.qlby"));
    choice.askForDatabase(false);
    ASSERT_TRUE(gForm4);
    EXPECT_EQ(shownMessages(), QStringList{lggDatabaseNotFound + paragraph + gDatabasePath});
    EXPECT_EQ(gForm4->fdSize->text(), lggNoDatabase);
    EXPECT_TRUE(gForm4->fdSize->font().bold());
    EXPECT_TRUE(gForm4->fdDatabasePath->font().bold());
    EXPECT_FALSE(gForm4->bnMoveDatabase->isEnabled());
    EXPECT_FALSE(gForm4->bnClearDatabase->isEnabled());
    EXPECT_TRUE(gForm4->Command1->isEnabled());
    delete gForm4.data();

    // A folder in place of the file: named as a folder, and nothing offered to move or clear.
    boxes->shown.clear();
    gDatabasePath = documents.file(QStringLiteral("folder.qlby"));
    ASSERT_TRUE(QDir().mkpath(gDatabasePath));
    // The same argument as for the missing file, yet another message is expected: the folder is
    // recognised by looking at the path, not by what the caller says.
    choice.askForDatabase(false);
    ASSERT_TRUE(gForm4);
    EXPECT_EQ(gForm4->TabControl1->currentIndex(), Form4::kDatabasePage);
    EXPECT_EQ(shownMessages(),
              QStringList{lggDatabaseIsFolder + paragraph + gDatabasePath + paragraph + lggChooseOtherDatabase});
    EXPECT_EQ(gForm4->fdSize->text(), lggNoDatabase);
    EXPECT_FALSE(gForm4->bnMoveDatabase->isEnabled());
    EXPECT_FALSE(gForm4->bnClearDatabase->isEnabled());
}

// The window has loaded its boxes before the tray commands run. If they did not reach the open
// window, its old boxes would be saved by OK and undo both switches.
TEST_F(OptionsPreferencesTest, TheTraysSwitchesShowInTheOpenWindowAndOkKeepsThem) {
    gEnableSound = true;
    gEnablePrivateProtection = false;
    Form4& window = open();
    gForm1->executeCommand(10111);  // sound off from the tray
    gForm1->executeCommand(10112);  // private protection on
    EXPECT_FALSE(window.chEnableSound->isChecked());
    EXPECT_TRUE(window.chEnablePrivateProtection->isChecked());
    window.bnOK_Click();
    EXPECT_FALSE(gEnableSound);
    EXPECT_TRUE(gEnablePrivateProtection);
    EXPECT_EQ(tray->imageKey, QStringLiteral("Privacy"));
}

TEST_F(OptionsPreferencesTest, TheTrayIconShowsPrivateProtectionChangedHere) {
    gEnablePrivateProtection = false;
    Form4& window = open();
    window.chEnablePrivateProtection->setChecked(true);
    // The opposite direction to the test above: the choice is made in the window, and Apply must
    // pass it on to the tray icon at once, without closing or a restart.
    window.bnApply_Click();
    EXPECT_EQ(tray->imageKey, QStringLiteral("Privacy"));
}

TEST_F(OptionsPreferencesTest, ThePageSaysWhereThePasswordIsKeptWithoutAKeyring) {
    Form4& window = open();
    // isHidden tells the label's own state. isVisible would also be false while another tab page
    // is in front.
    EXPECT_TRUE(window.lblPasswordStore->isHidden());
    secrets->inFile = true;
    window.txtPassword->setText(QStringLiteral("pw"));
    window.bnApply_Click();
    testsupport::settleSecrets();
    EXPECT_FALSE(window.lblPasswordStore->isHidden());
    EXPECT_EQ(window.lblPasswordStore->text(), lggPasswordInFile);
    secrets->available = false;
    // A different password is needed to make Apply write at all, because an unchanged one is left
    // alone, as the next test shows.
    window.txtPassword->setText(QStringLiteral("pw2"));
    window.bnApply_Click();
    testsupport::settleSecrets();
    EXPECT_EQ(window.lblPasswordStore->text(), lggPasswordNotStored);
    EXPECT_EQ(shownMessages(), QStringList{lggPasswordNotStored}) << "told in words, also when OK closes the page";
    // The refused password is never written in clear, and the one stored before stays.
    EXPECT_EQ(storedPreference(QStringLiteral("EmailPassword")), mRegSettings::kEmailPasswordReference);
    // The store keeps "pw" while the running program uses "pw2", so the newer password is gone
    // after a restart; that is why the user has to be told.
    EXPECT_EQ(secrets->secrets.value(mRegSettings::kEmailPasswordSecretKey), QStringLiteral("pw"));
    EXPECT_EQ(gEmailPassword, QStringLiteral("pw2")) << "used for this run";
}

// Saving compares the password with the one loaded and leaves the store alone when they agree.
// Otherwise changing any other option could bring up a keyring prompt or a message about a
// password nobody touched.
TEST_F(OptionsPreferencesTest, OkAndApplyLeaveAnUnchangedPasswordAsStored) {
    mRegSettings::SaveEmailPassword(QStringLiteral("kept"));
    testsupport::settleSecrets();
    Form4& window = reopenAfterReading();
    EXPECT_EQ(window.txtPassword->text(), QStringLiteral("kept"));
    // A keyring that refuses writes now (an unlock prompt dismissed) is not asked to write.
    secrets->refuseWrites = true;
    // Both ways of saving are tried. A write that was refused would show a message, as in the test
    // above, so the empty message list shows that none was attempted.
    window.bnApply_Click();
    window.bnOK_Click();
    testsupport::settleSecrets();
    EXPECT_TRUE(shownMessages().isEmpty());
    EXPECT_EQ(storedPreference(QStringLiteral("EmailPassword")), mRegSettings::kEmailPasswordReference);
    EXPECT_EQ(secrets->secrets.value(mRegSettings::kEmailPasswordSecretKey), QStringLiteral("kept"));
}

// Relabelling puts new texts in lists that are already filled, which can easily lose the chosen
// entry. The test makes choices in several kinds of control, changes some texts as another
// language would, and expects only the texts to differ afterwards.
TEST_F(OptionsPreferencesTest, SetCaptionsKeepsEveryValueAndTheChosenEntries) {
    Form4& window = open();
    window.cmbPriority->setListIndex(2);
    // -1 means that no entry is chosen. It must survive too, and not turn into the first entry.
    window.cmbIconClickAction->setListIndex(-1);
    window.txtServer->setText(QStringLiteral("typed"));
    window.TabControl1->setCurrentIndex(Form4::kTrayPage);
    window.lstMenuWork->setCurrentRow(3);
    const int rows = window.lstMenuWork->count();
    lggHigh = QStringLiteral("Hoch");
    lggGeneral = QStringLiteral("Allgemein");
    lggMessagesPage = QStringLiteral("Meldungen");
    lggStopTest = QStringLiteral("Test beenden");
    lggUpperLeftCorner = QStringLiteral("Ecke oben links");
    window.SetCaptions();
    EXPECT_EQ(window.cmbPriority->listIndex(), 2);
    EXPECT_EQ(window.cmbPriority->list(1), QStringLiteral("Hoch"));
    EXPECT_EQ(window.cmbIconClickAction->listIndex(), -1);
    EXPECT_EQ(window.txtServer->text(), QStringLiteral("typed"));
    EXPECT_EQ(window.TabControl1->tabText(Form4::kGeneralPage), QStringLiteral("Allgemein"));
    EXPECT_EQ(window.TabControl1->tabText(Form4::kPopupPage), QStringLiteral("Meldungen"));
    // Labels can carry the mark of an access key, so it is taken off before the comparison and
    // only the words count.
    EXPECT_EQ(controls::withoutMnemonic(window.bnPopupStopTest->text()), QStringLiteral("Test beenden"));
    EXPECT_EQ(controls::withoutMnemonic(window.opPopupPosition->button(4)->text()), QStringLiteral("Ecke oben links"));
    EXPECT_EQ(window.TabControl1->currentIndex(), Form4::kTrayPage);
    // The count shows that the list of choices was not filled a second time on top of the first.
    EXPECT_EQ(window.lstMenuSet->count(), 76);
    EXPECT_EQ(window.lstMenuWork->count(), rows);
    EXPECT_EQ(window.lstMenuWork->currentRow(), 3);
}

/// The IDs of a remind-later list's rows, joined as the setting stores them.
QString idsOf(const QListWidget* list) {
    QStringList ids;
    // The ID is kept as data beside the visible text, so the result does not depend on the
    // language. A row with ID 0 is written out like the others, as in "10001|0|10022".
    for (int row = 0; row < list->count(); ++row) ids << QString::number(list->item(row)->data(Qt::UserRole).toInt());
    return ids.join(QLatin1Char('|'));
}

/// Selects exactly the rows whose choice IDs are given.
void selectIds(QListWidget* list, std::initializer_list<int> ids) {
    // Earlier selections are dropped first, so calls do not add up. An ID with no row is passed
    // over silently, which a test would notice only through its later comparison.
    list->clearSelection();
    for (int row = 0; row < list->count(); ++row)
        for (int id : ids)
            if (list->item(row)->data(Qt::UserRole).toInt() == id) list->item(row)->setSelected(true);
}

TEST_F(OptionsPreferencesTest, TheRemindLaterMenuIsEditedStoredByOkAndShownAgain) {
    gLaterMenuItems = QStringLiteral("10001|0|10022");
    Form4& window = open(true);
    ASSERT_EQ(idsOf(window.lstMenuWork), QStringLiteral("10001|0|10022"));
    // Given in the opposite order to the one they are added in, so that the order of the result
    // cannot come from the selection.
    selectIds(window.lstMenuSet, {10071, 10003});
    window.bnToLeft_Click();
    EXPECT_EQ(idsOf(window.lstMenuWork), QStringLiteral("10001|0|10022|10003|10071")) << "in the order of all choices";
    selectIds(window.lstMenuWork, {10003});
    // The row stays selected as it moves, so a second press carries it on: 10003 starts behind
    // 10022, then stands behind 0, then behind 10001.
    window.bnMultiUp_Click();
    window.bnMultiUp_Click();
    EXPECT_EQ(idsOf(window.lstMenuWork), QStringLiteral("10001|10003|0|10022|10071"));
    selectIds(window.lstMenuWork, {10022});
    window.bnRemove_Click();
    EXPECT_EQ(storedPreference(QStringLiteral("LaterMenuItems")), QStringLiteral("<missing>")) << "only OK stores";
    window.bnOK_Click();
    EXPECT_EQ(storedPreference(QStringLiteral("LaterMenuItems")), QStringLiteral("10001|10003|0|10071"));
    EXPECT_EQ(gLaterMenuItems, QStringLiteral("10001|10003|0|10071"));

    Form4& again = reopenAfterReading();
    EXPECT_EQ(idsOf(again.lstMenuWork), QStringLiteral("10001|10003|0|10071"));
    // Every row removed: an empty menu is not stored, the live one stays.
    again.lstMenuWork->selectAll();
    // An empty list reaches Apply here, and the stored value must still be the one from the first
    // OK.
    again.bnRemove_Click();
    EXPECT_EQ(again.lstMenuWork->count(), 0);
    again.bnApply_Click();
    EXPECT_EQ(storedPreference(QStringLiteral("LaterMenuItems")), QStringLiteral("10001|10003|0|10071"));
    // The defaults come back at once and are stored by the next Apply.
    again.bnRestoreDefaults_Click();
    // Compared before Apply, to show that the button fills the list by itself; the store is
    // checked only after the next Apply.
    EXPECT_EQ(idsOf(again.lstMenuWork), mRegSettings::kDefaultLaterMenuItems);
    again.bnApply_Click();
    EXPECT_EQ(storedPreference(QStringLiteral("LaterMenuItems")), mRegSettings::kDefaultLaterMenuItems);
}

TEST_F(OptionsPreferencesTest, TheLanguageListOffersEnglishAndStoresTheChoice) {
    vb::SaveSetting(mRegSettings::kProgramTitle, mRegSettings::kPreferencesSection, QStringLiteral("Language"),
                    QStringLiteral("0"));
    Form4& window = open();
    ASSERT_GE(window.lstLanguage->count(), 1);
    EXPECT_EQ(window.lstLanguage->item(0)->text(), QStringLiteral("English"));
    EXPECT_TRUE(window.lstLanguage->item(0)->isSelected());
    // With no language selected there is nothing to store, so Apply must leave the stored choice
    // as it was and not write an empty one.
    window.lstLanguage->clearSelection();
    window.bnApply_Click();
    EXPECT_EQ(storedPreference(QStringLiteral("Language")), QStringLiteral("0"));
    window.bnNewLanguage_Click();
    ASSERT_EQ(launcher->openedUrls.size(), 1);
    EXPECT_EQ(launcher->openedUrls.first(), QUrl(options::kTranslationPage));
}

}  // namespace
}  // namespace optionstest
