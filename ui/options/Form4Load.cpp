// The options window's load, the preferences in and out of its controls, OK, Apply and Cancel,
// the database display and the language list.

#include "ui/options/Form4.h"

#include "ui/main/Form1.h"
#include "ui/main/mCommonWindows.h"
#include "ui/options/AccessOptionsEdit.h"
#include "ui/options/LanguageList.h"
#include "ui/options/NumberFields.h"
#include "ui/options/OptionsMessages.h"
#include "ui/options/RelabelOpenWindows.h"
#include "ui/options/TestPopups.h"

#include "app/WebPages.h"
#include "app/mCommon.h"
#include "app/mRegSettings.h"
#include "core/ErrTrap.h"
#include "core/PreferenceState.h"
#include "core/mMainFiles.h"
#include "runtime/controls/Mnemonics.h"
#include "runtime/controls/OptionButtonArray.h"
#include "runtime/controls/VbComboBox.h"
#include "runtime/os/MessageBoxes.h"
#include "runtime/os/QuestionTurns.h"
#include "runtime/os/SecretStore.h"
#include "storage/StorageMessages.h"
#include "runtime/os/Services.h"
#include "storage/StorageState.h"
#include "texts/InterfaceTexts.h"
#include "texts/mLanguageEng.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QFileInfo>
#include <QPointer>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QUrl>

namespace {

void setBold(QWidget* control, bool bold) {
    QFont font = control->font();
    font.setBold(bold);
    control->setFont(font);
}

/// The label of a number field, as a message names it ("&Port:" gives "Port").
QString fieldName(const QLabel* label) {
    QString name = controls::withoutMnemonic(label->text()).trimmed();
    if (name.endsWith(QLatin1Char(':'))) name.chop(1);
    return name;
}

}  // namespace

void Form4::Form_Load() {
    // Each step runs on its own: one that fails is reported, and the window still loads the
    // rest, so that no control is left in a state the next OK would store.
    const auto step = [](auto&& body) { ErrTrap::topLevel("Form4.Form_Load", {}, body); };
    step([&] { SetCaptions(); });
    step([&] { Ini(); });
    step([&] { ShowDatabase(); });
    step([&] { fitToWorkArea(); });
    step([&] { mRegSettings::GetWindowConfig(this); });
    step([&] { mCommon::SetFormFont(this); });
    step([&] {
        if (!pDatabaseCorrupted && !pDatabaseNotFound) return;
        // The start found no usable database: the message names the file, what is wrong with
        // it and what to do, on the page where it can be done.
        TabControl1->setCurrentIndex(kDatabasePage);
        os::MsgBox(storage::UnusableDatabaseMessage(gDatabasePath, pDatabaseCorrupted), os::msgbox::vbExclamation, {},
                   this);
    });
    step([&] { LoadLanguageList(); });
    step([&] {
        if (pLaterMenuCall) TabControl1->setCurrentIndex(kLaterMenuPage);
    });
    step([&] { mCommon::RORestrictions(this); });
    // Letters once every caption of the load is in place.
    step([&] { controls::assignMnemonics(*this); });
}

void Form4::Ini() {
    ErrTrap::passOn("Form4.Ini", {}, [&] {
        const options::PreferenceEntries entries = options::EntriesFromPreferences();
        oldToolbarTheme = entries.toolbarTheme;
        oldAppTheme = entries.appTheme;
        showEntries(entries);
        chAuthentication_Click();
        showPasswordStore(true);
        // A password the secret store has still to give fills the box when it comes, unless
        // the user has typed there meanwhile.
        if (mRegSettings::EmailPasswordUnknown()) {
            mRegSettings::WhenEmailPasswordRead(this, [this, shown = entries.password] {
                if (txtPassword->text() == shown) txtPassword->setText(gEmailPassword);
            });
        }
        LoadLaterMenu();
    });
}

void Form4::showEntries(const options::PreferenceEntries& e) {
    chDeleteReminderWarning->setChecked(e.deleteReminderWarning);
    chSaveWindowLocation->setChecked(e.saveWindowLocation);
    chSaveWindowSize->setChecked(e.saveWindowSize);
    chShowToolTip->setChecked(e.showToolTip);
    chShowToolText->setChecked(e.showToolText);
    chStatusbar->setChecked(e.showStatusbar);
    chWindowAnimation1->setChecked(e.windowAnimation1);
    hscrAnimationSpeed->setValue(e.animationPosition);
    chStartUp->setChecked(e.startUp);
    fdBackupFolder->setText(e.backupFolder);
    fdBackupPeriod->setText(e.backupPeriodText);
    cmbBackupPeriod->setListIndex(e.backupPeriodUnit);
    fdCopyNumber->setText(e.copyNumberText);
    chEnableSound->setChecked(e.enableSound);
    fdDefaultSound->setText(e.defaultSound);
    chEnablePrivateProtection->setChecked(e.enablePrivateProtection);
    txtServer->setText(e.server);
    txtFrom->setText(e.sender);
    txtTo->setText(e.recipient);
    txtPort->setText(e.portText);
    cmbPriority->setListIndex(e.priority);
    chAuthentication->setChecked(e.authentication);
    txtUserName->setText(e.userName);
    txtPassword->setText(e.password);
    cmbMailFormat->setListIndex(e.mailFormat);
    cmbIconClickAction->setListIndex(e.iconClickAction);
    opActionType->setValue(e.iconActionType);
    opPopupPosition->setValue(e.popupPosition);
    opPopupAnimation->setValue(e.popupAnimation);
    chSingleReminders->setChecked(e.checkSingleReminders);
    chPeriodicReminders->setChecked(e.checkPeriodicReminders);
}

options::PreferenceEntries Form4::entriesShown() const {
    options::PreferenceEntries e;
    e.deleteReminderWarning = chDeleteReminderWarning->isChecked();
    e.saveWindowLocation = chSaveWindowLocation->isChecked();
    e.saveWindowSize = chSaveWindowSize->isChecked();
    e.toolbarTheme = oldToolbarTheme;
    e.appTheme = oldAppTheme;
    e.showToolTip = chShowToolTip->isChecked();
    e.showToolText = chShowToolText->isChecked();
    e.showStatusbar = chStatusbar->isChecked();
    e.windowAnimation1 = chWindowAnimation1->isChecked();
    e.animationPosition = hscrAnimationSpeed->value();
    e.startUp = chStartUp->isChecked();
    e.backupFolder = fdBackupFolder->text();
    e.backupPeriodText = fdBackupPeriod->text();
    e.backupPeriodUnit = cmbBackupPeriod->listIndex();
    e.copyNumberText = fdCopyNumber->text();
    e.enableSound = chEnableSound->isChecked();
    e.defaultSound = fdDefaultSound->text();
    e.enablePrivateProtection = chEnablePrivateProtection->isChecked();
    e.server = txtServer->text();
    e.sender = txtFrom->text();
    e.recipient = txtTo->text();
    e.portText = txtPort->text();
    e.priority = cmbPriority->listIndex();
    e.authentication = chAuthentication->isChecked();
    e.userName = txtUserName->text();
    e.password = txtPassword->text();
    e.mailFormat = cmbMailFormat->listIndex();
    e.iconClickAction = cmbIconClickAction->listIndex();
    e.iconActionType = opActionType->value(0) ? 0 : 1;
    // An option group without a chosen option keeps the preference as it is.
    e.popupPosition = opPopupPosition->chosen() >= 1 ? opPopupPosition->chosen() : gPopupPosition;
    e.popupAnimation = opPopupAnimation->chosen() >= 0 ? opPopupAnimation->chosen() : gPopupAnimation;
    e.checkSingleReminders = chSingleReminders->isChecked();
    e.checkPeriodicReminders = chPeriodicReminders->isChecked();
    return e;
}

bool Form4::SavePreferences() {
    return ErrTrap::passOn("Form4.SavePreferences", {}, [&] {
        const options::PreferenceEntries entries = entriesShown();
        // Every field is checked before anything is copied: a refused number changes nothing.
        if (const std::optional<options::NumberProblem> problem = options::FirstNumberProblem(entries)) {
            showNumberProblem(*problem);
            return false;
        }
        options::StorePreferences(entries, [window = QPointer<Form4>(this)](bool passwordKept) {
            if (window != nullptr) window->showPasswordStore(passwordKept);
            // The answer comes from the event loop, the window may have closed (OK): a password
            // that was not stored is told in words all the same, in its turn.
            if (!passwordKept) {
                os::QuestionTurns::instance().ask(nullptr, [window] {
                    os::MsgBox(lggPasswordNotStored, os::msgbox::vbExclamation, {}, window.data());
                });
            }
        });
        SaveLaterMenu();
        SaveLanguage();
        return true;
    });
}

void Form4::showNumberProblem(const options::NumberProblem& problem) {
    QLabel* label = lblPort;
    QLineEdit* field = txtPort;
    Page where = kEmailPage;
    if (problem.field == options::NumberField::BackupPeriod) {
        label = Label2;
        field = fdBackupPeriod;
        where = kBackupPage;
    } else if (problem.field == options::NumberField::CopyNumber) {
        label = Label3;
        field = fdCopyNumber;
        where = kBackupPage;
    }
    TabControl1->setCurrentIndex(where);
    os::MsgBox(lggNumberOutOfRange.arg(fieldName(label)).arg(problem.lowest).arg(problem.highest),
               os::msgbox::vbExclamation, {}, this);
    field->setFocus();
}

void Form4::bnOK_Click() {
    ErrTrap::topLevel("Form4.bnOK_Click", {}, [&] {
        if (!SavePreferences()) return;
        mRegSettings::ApplyPreferences(false, oldToolbarTheme, oldAppTheme);
        if (gForm1 != nullptr && gForm1->isLoaded()) gForm1->ModifyIcon();
        Unload();
    });
}

void Form4::bnApply_Click() {
    ErrTrap::topLevel("Form4.bnApply_Click", {}, [&] {
        if (!SavePreferences()) return;
        mRegSettings::ApplyPreferences(false, oldToolbarTheme, oldAppTheme);
        if (gForm1 != nullptr && gForm1->isLoaded()) gForm1->ModifyIcon();
        oldToolbarTheme = gToolbarTheme;
        oldAppTheme = gAppTheme;
    });
}

void Form4::bnCancel_Click() {
    ErrTrap::topLevel("Form4.bnCancel_Click", {}, [&] {
        bnPopupStopTest_Click();
        Unload();
    });
}

void Form4::ShowDatabase() {
    fdDatabasePath->setPlainText(gDatabasePath);
    // A folder at the path is no database to size, move or clear.
    const bool found = mMain::FileExist(gDatabasePath) && !QFileInfo(gDatabasePath).isDir();
    setBold(fdDatabasePath, !found);
    setBold(fdSize, !found);
    fdSize->setText(found ? mCommon::GetFileDBSize(true) : lggNoDatabase);
    bnClearDatabase->setEnabled(found);
    bnMoveDatabase->setEnabled(found);
    bnAccessOptions->setEnabled(options::AccessOptionsAllowed());
}

void Form4::showPasswordStore(bool passwordKept) {
    const bool inFile = os::services().secrets().keepsSecretsInFile();
    const QString note = !passwordKept ? lggPasswordNotStored
                         : inFile      ? lggPasswordInFile
                                       : QString();
    lblPasswordStore->setText(note);
    lblPasswordStore->setVisible(!note.isEmpty());
}

void Form4::LoadLanguageList() {
    ErrTrap::passOn("Form4.LoadLanguageList", {}, [&] {
        QList<options::LanguageChoice> rows;
        // A stored choice that names no language selects none (the next save stores English).
        std::optional<qint16> stored;
        try {
            stored = options::StoredLanguageId();
        } catch (const vb::VbError&) {
        }
        const auto show = [&] {
            lstLanguage->clear();
            for (const options::LanguageChoice& row : rows) {
                auto* item = new QListWidgetItem(row.name, lstLanguage);
                item->setData(Qt::UserRole, row.id);
                // The current item too: the keyboard's focus starts from the choice.
                if (stored && row.id == *stored) lstLanguage->setCurrentItem(item);
            }
        };
        try {
            options::ReadLanguageChoices(rows);
        } catch (const vb::VbError&) {
            show();  // the rows read before the failure stay
            throw;
        }
        show();
    });
}

void Form4::SaveLanguage() {
    ErrTrap::passOn("Form4.SaveLanguage", {}, [&] {
        if (lstLanguage->count() == 0) return;
        qint32 chosen = 0;
        for (int i = 0; i < lstLanguage->count(); ++i)
            if (lstLanguage->item(i)->isSelected()) chosen = lstLanguage->item(i)->data(Qt::UserRole).toInt();
        options::StoreLanguageId(chosen);
        // English first, so that a text the chosen translation lacks is never left in the
        // previous translation's words.
        mLanguageEng::lngEng();
        if (chosen != 0) mLanguageEng::LoadLanguage();
        options::RelabelOpenWindows();
    });
}

void Form4::bnNewLanguage_Click() {
    ErrTrap::topLevel("Form4.bnNewLanguage_Click", {}, [&] {
        webpages::OpenWebPage(QUrl(options::kTranslationPage), this);
    });
}
