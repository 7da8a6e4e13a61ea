/*
 * Asks for an access mode and its password and checks the entry against the settings read from the
 * database. Form_Load reads them and selects the start-up mode, askForMode can change that before
 * the window shows, and cmbMode_Click fits the prompt and controls to the selection. bnOK_Click
 * alone grants access, leaving the result in gAccessReadOnly and gLoginAccepted. Accepting and
 * cancelling both pass through done, which runs Form_Unload.
 */
#include "ui/options/Form24.h"

#include "app/mMainAccess.h"
#include "app/mRegSettings.h"
#include "core/ErrTrap.h"
#include "runtime/controls/DialogKeys.h"
#include "runtime/controls/Mnemonics.h"
#include "runtime/controls/VbComboBox.h"
#include "runtime/os/MessageBoxes.h"
#include "storage/StorageState.h"
#include "texts/InterfaceTexts.h"
#include "ui/options/AccessWindowParts.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

QPointer<Form24> gForm24;

namespace {
constexpr int kFullAccessIndex = 0;
constexpr int kReadOnlyAccessIndex = 1;
}  // namespace

Form24::Form24(QWidget* owner)
    : QDialog(owner),
      Picture1(options::makeBand(this)),
      Label3(new QLabel(Picture1)),
      Image1(new QLabel(Picture1)),
      Line1(options::makeSeparator(this)),
      Label2(new QLabel(this)),
      cmbMode(new controls::VbComboBox(this)),
      Label1(new QLabel(this)),
      fdPW(new QLineEdit(this)),
      bnOK(new QPushButton(this)),
      bnCancel(new QPushButton(this)) {
    setObjectName(QStringLiteral("Form24"));
    options::nameControls({{Label3, "Label3"}, {Image1, "Image1"}, {Label2, "Label2"},
                           {cmbMode, "cmbMode"}, {Label1, "Label1"}, {fdPW, "fdPW"},
                           {bnOK, "bnOK"}, {bnCancel, "bnCancel"}});
    options::makeFixedDialog(this);
    options::fillBand(Picture1, Label3, Image1);
    fdPW->setEchoMode(QLineEdit::Password);
    controls::makeDefaultButton(*this, *bnOK);  // Enter in any field; Esc is Cancel
    bnOK->setProperty(controls::kNoMnemonic, true);
    bnCancel->setProperty(controls::kSpareMnemonic, true);
    controls::nameField(*Label2, *cmbMode);
    controls::nameField(*Label1, *fdPW);

    auto* fields = new QGridLayout;
    fields->addWidget(Label2, 0, 0);
    fields->addWidget(cmbMode, 0, 1);
    fields->addWidget(Label1, 1, 0);
    fields->addWidget(fdPW, 1, 1);
    fields->setColumnStretch(1, 1);
    auto* layout = options::bandedLayout(this, Picture1, Line1);
    layout->addLayout(fields);
    layout->addLayout(options::buttonRow(bnOK, bnCancel));
    // Tab starts at the password and goes through the combo box inside cmbMode; Cancel comes
    // before OK although OK stands on the left.
    setTabOrder(fdPW, cmbMode->comboBox());
    setTabOrder(cmbMode->comboBox(), bnCancel);
    setTabOrder(bnCancel, bnOK);

    connect(bnOK, &QPushButton::clicked, this, &Form24::bnOK_Click);
    connect(bnCancel, &QPushButton::clicked, this, &Form24::bnCancel_Click);
    connect(cmbMode, &controls::VbComboBox::click, this, &Form24::cmbMode_Click);
    Form_Load();
}

Form24::~Form24() = default;

void Form24::Form_Load() {
    // Cleared at the start, so a window closed in any way but by an accepted entry leaves it
    // false.
    gLoginAccepted = false;
    ErrTrap::topLevel("Form24.Form_Load", {}, [&] {
        setWindowTitle(lggF22Caption);
        Label2->setText(lggAccessModeColon);
        Label1->setText(lggPasswordColon);
        Label3->setText(lggLogin);
        bnOK->setText(lggOK);
        bnCancel->setText(lggCancel);
        cmbMode->addItem(lggFullAccess);
        cmbMode->addItem(lggReadOnlyAccess);
        controls::assignMnemonics(*this);
        settings_ = dbaccess::ReadAccessMode(gDatabase);
        // Stays false when the read above throws; the texts shown later use it to tell unreadable
        // settings from a locked mode.
        settingsRead_ = true;
        mRegSettings::GetWindowConfig(this);
    });
    // The list starts at the start-up mode (full access when the settings were not read).
    const bool full = !settingsRead_ || settings_.defaultIsFull;
    // With fewer than two entries, after a failure above, the index might not exist; the handler
    // is then called directly so that the controls still get their state.
    if (cmbMode->listCount() == 2) cmbMode->setListIndex(full ? kFullAccessIndex : kReadOnlyAccessIndex);
    else cmbMode_Click();
    fdPW->setFocus();
}

dbaccess::Mode Form24::chosenMode() const {
    // Any index but 0 counts as read-only, so full access needs an exact match.
    return cmbMode->listIndex() == kFullAccessIndex ? dbaccess::Mode::Full : dbaccess::Mode::ReadOnly;
}

void Form24::askForMode(dbaccess::Mode mode) {
    // Both flags are set before the selection, because cmbMode_Click reads them to choose the
    // prompt.
    pModeFromMenu = true;
    pFullMode = mode == dbaccess::Mode::Full;
    if (cmbMode->listCount() == 2) cmbMode->setListIndex(pFullMode ? kFullAccessIndex : kReadOnlyAccessIndex);
    else cmbMode_Click();
}

void Form24::cmbMode_Click() {
    // If full access has an unusable password and read-only access does not, choosing full access
    // disables the field and OK and tells why; choosing read-only enables them again and restores
    // the login prompt.
    const bool locked = settings_.password(chosenMode()).state == dbaccess::StoredPassword::State::Unusable;
    fdPW->setEnabled(!locked);
    bnOK->setEnabled(!locked);
    if (!locked) Label3->setText(pModeFromMenu && pFullMode ? lggLoginForFullAccess : lggLogin);
    else Label3->setText(settingsRead_ ? lggModeLocked : lggSettingsUnreadable);
}

void Form24::bnOK_Click() {
    ErrTrap::topLevel("Form24.bnOK_Click", {}, [&] {
        // Read once, so the password checked and the access granted belong to the same mode.
        const dbaccess::Mode mode = chosenMode();
        const options::WaitCursor busy;
        const dbaccess::LoginAnswer answer = dbaccess::CheckEntry(settings_.password(mode), fdPW->text());
        switch (answer) {
        case dbaccess::LoginAnswer::Accepted:
            gAccessReadOnly = mode == dbaccess::Mode::ReadOnly;
            gLoginAccepted = true;
            QDialog::accept();
            return;
        case dbaccess::LoginAnswer::WrongPassword:
            os::MsgBox(lggMsgF22, os::msgbox::vbCritical | os::msgbox::vbOKOnly, {}, this);
            break;
        case dbaccess::LoginAnswer::ModeLocked:
            // cmbMode_Click disables OK for an unusable password; this covers the same finding by
            // CheckEntry, with the same two texts.
            os::MsgBox(settingsRead_ ? lggModeLocked : lggSettingsUnreadable,
                       os::msgbox::vbCritical | os::msgbox::vbOKOnly, {}, this);
            break;
        }
        fdPW->setFocus();
        // The next try replaces the wrong entry instead of adding to it.
        if (answer == dbaccess::LoginAnswer::WrongPassword) fdPW->selectAll();
    });
}

void Form24::bnCancel_Click() {
    ErrTrap::topLevel("Form24.bnCancel_Click", {}, [&] { gLoginAccepted = false; });
    // Stands outside the trapped block, so closing does not depend on it; unqualified, the call
    // would come back here through Form24::reject.
    QDialog::reject();
}

void Form24::reject() { bnCancel_Click(); }

void Form24::done(int result) {
    // Saves and fades while the window still shows; QDialog::done then hides it and ends exec.
    Form_Unload();
    QDialog::done(result);
}

void Form24::Form_Unload() {
    if (unloaded_) return;
    unloaded_ = true;
    ErrTrap::topLevel("Form24.Form_Unload(Cancel)", {}, [&] { options::savePlacementAndFade(this); });
}
