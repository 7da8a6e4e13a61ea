/*
 * Builds the dialog that edits two stored passwords and the default access mode, and turns the
 * entries back into one settings record. Each password travels in a PasswordField: showStored
 * fills it and sets its masked flag, fdPW_Change clears the flag at the first edit, and
 * confirmedEdit reads flag and text when OK is pressed. The constructor ends with Form_Load, whose
 * loaded_ flag gates every save. OK, Cancel, Esc and the close box all leave through done, which
 * runs Form_Unload once.
 */
#include "ui/options/Form25.h"

#include "app/mRegSettings.h"
#include "core/ErrTrap.h"
#include "runtime/controls/DialogKeys.h"
#include "runtime/controls/Mnemonics.h"
#include "runtime/os/MessageBoxes.h"
#include "storage/StorageState.h"
#include "texts/InterfaceTexts.h"
#include "ui/options/AccessOptionsEdit.h"
#include "ui/options/AccessWindowParts.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <utility>

// full_ and readOnly_ copy the field pointers, so they must stay declared after the fields in the
// class: members are initialised in declaration order, not in the order of this list.
Form25::Form25(QWidget* owner)
    : QDialog(owner),
      Picture1(options::makeBand(this)),
      Label2(new QLabel(Picture1)),
      Line1(options::makeSeparator(this)),
      Frame1(new QGroupBox(this)),
      Label1(new QLabel(Frame1)),
      Option1{new QRadioButton(Frame1), new QRadioButton(Frame1)},
      fdFullPW(new QLineEdit(Frame1)),
      fdReadOnlyPW(new QLineEdit(Frame1)),
      Label3(new QLabel(Frame1)),
      fdFullPWRepeat(new QLineEdit(Frame1)),
      fdReadOnlyPWRepeat(new QLineEdit(Frame1)),
      bnOK(new QPushButton(this)),
      bnCancel(new QPushButton(this)),
      full_{fdFullPW, fdFullPWRepeat},
      readOnly_{fdReadOnlyPW, fdReadOnlyPWRepeat} {
    setObjectName(QStringLiteral("Form25"));
    options::nameControls({{Label2, "Label2"}, {Frame1, "Frame1"}, {Label1, "Label1"},
                           {Option1[0], "Option1_0"}, {Option1[1], "Option1_1"},
                           {fdFullPW, "fdFullPW"}, {fdReadOnlyPW, "fdReadOnlyPW"}, {Label3, "Label3"},
                           {fdFullPWRepeat, "fdFullPWRepeat"}, {fdReadOnlyPWRepeat, "fdReadOnlyPWRepeat"},
                           {bnOK, "bnOK"}, {bnCancel, "bnCancel"}});
    options::makeFixedDialog(this);
    options::fillBand(Picture1, Label2, new QLabel(Picture1));
    controls::makeDefaultButton(*this, *bnOK);  // Enter; Esc is Cancel
    // Both marks are set before Form_Load runs, because it calls assignMnemonics.
    bnOK->setProperty(controls::kNoMnemonic, true);
    bnCancel->setProperty(controls::kSpareMnemonic, true);
    // Each column's heading names the field of its first row.
    controls::nameField(*Label1, *fdFullPW);
    controls::nameField(*Label3, *fdFullPWRepeat);
    for (QLineEdit* field : {fdFullPW, fdReadOnlyPW, fdFullPWRepeat, fdReadOnlyPWRepeat})
        field->setEchoMode(QLineEdit::Password);

    // Row 0 holds the headings; row n + 1 belongs to Option1[n], with its password in column 1 and
    // the repetition in column 2.
    auto* modes = new QGridLayout(Frame1);
    modes->addWidget(Label1, 0, 1);
    modes->addWidget(Label3, 0, 2);
    modes->addWidget(Option1[0], 1, 0);
    modes->addWidget(fdFullPW, 1, 1);
    modes->addWidget(fdFullPWRepeat, 1, 2);
    modes->addWidget(Option1[1], 2, 0);
    modes->addWidget(fdReadOnlyPW, 2, 1);
    modes->addWidget(fdReadOnlyPWRepeat, 2, 2);
    modes->setColumnStretch(1, 1);
    modes->setColumnStretch(2, 1);
    // Each mode's password is followed by its repetition.
    QWidget* previous = Option1[0];
    // exchange hands over the old previous while storing next, so the calls chain: Option1[0] to
    // fdFullPW, fdFullPW to fdFullPWRepeat, and so on. In creation order Tab would visit both
    // option buttons first.
    for (QWidget* next : {static_cast<QWidget*>(fdFullPW), static_cast<QWidget*>(fdFullPWRepeat),
                          static_cast<QWidget*>(Option1[1]), static_cast<QWidget*>(fdReadOnlyPW),
                          static_cast<QWidget*>(fdReadOnlyPWRepeat)})
        setTabOrder(std::exchange(previous, next), next);
    auto* layout = options::bandedLayout(this, Picture1, Line1);
    layout->addWidget(Frame1);
    layout->addLayout(options::buttonRow(bnOK, bnCancel));

    connect(bnOK, &QPushButton::clicked, this, &Form25::bnOK_Click);
    connect(bnCancel, &QPushButton::clicked, this, &Form25::bnCancel_Click);
    // textEdited fires for the user's edits but not for setText, so neither showStored nor the
    // setText inside fdPW_Change triggers this handler. The repetitions never hold a mask and need
    // no handler.
    connect(fdFullPW, &QLineEdit::textEdited, this, [this](const QString& text) { fdPW_Change(full_, text); });
    connect(fdReadOnlyPW, &QLineEdit::textEdited, this,
            [this](const QString& text) { fdPW_Change(readOnly_, text); });
    Form_Load();
}

Form25::~Form25() = default;

void Form25::Form_Load() {
    ErrTrap::topLevel("Form25.Form_Load", {}, [&] {
        setWindowTitle(lggF23Caption);
        Label2->setText(lggCurrentCatalogAccessOptions);
        Frame1->setTitle(lggDefaultAccessMode);
        Option1[0]->setText(lggFullAccess);
        Option1[1]->setText(lggReadOnlyAccess);
        Label1->setText(lggPasswordColon);
        Label3->setText(lggRepeatPasswordColon);
        bnOK->setText(lggOK);
        bnCancel->setText(lggCancel);
        controls::assignMnemonics(*this);
        // loaded_ is set only after the read has returned; if it throws, the flag stays false and
        // the code below the trap locks the window.
        stored_ = dbaccess::ReadAccessMode(gDatabase);
        loaded_ = true;
        showStored(full_, stored_.full);
        showStored(readOnly_, stored_.readOnly);
        Option1[stored_.defaultIsFull ? 0 : 1]->setChecked(true);
        mRegSettings::GetWindowConfig(this);
    });
    // Read-only restrictions: nothing can be saved without full access to a writable database,
    // nor over settings that were not read (saving them would drop the protection).
    const bool canSave = loaded_ && options::AccessOptionsAllowed();
    // Disabling Frame1 disables the fields and option buttons inside it; Cancel lies outside and
    // stays usable.
    bnOK->setEnabled(canSave);
    Frame1->setEnabled(canSave);
    // Unread settings also make canSave false, so this case is tested first to show the more exact
    // message.
    if (!loaded_) Label2->setText(lggAccessOptionsUnreadable);
    else if (!canSave) Label2->setText(lggAccessOptionsReadOnly);
}

void Form25::showStored(PasswordField& shown, const dbaccess::StoredPassword& stored) {
    shown.masked = stored.isSet();
    shown.field->setText(shown.masked ? options::kPasswordMask : QString());
}

void Form25::fdPW_Change(PasswordField& edited, const QString& text) {
    if (!edited.masked) return;
    // The first edit leaves only what the user typed: the mask never becomes part of a password.
    edited.masked = false;
    // setText also clears the field's undo history, so Undo cannot bring the mask back.
    edited.field->setText(options::typedOverMask(text));
}

void Form25::bnOK_Click() {
    ErrTrap::topLevel("Form25.bnOK_Click", {}, [&] {
        // The right to save is asked again here, as it may have changed since Form_Load enabled
        // the button.
        if (!loaded_ || !options::AccessOptionsAllowed()) return;
        const std::optional<options::PasswordEdit> full = confirmedEdit(full_);
        if (!full) return;
        const std::optional<options::PasswordEdit> readOnly = confirmedEdit(readOnly_);
        if (!readOnly) return;
        // Created after both confirmations, so their message boxes appear under the normal cursor.
        const options::WaitCursor busy;
        const dbaccess::AccessSettings next = options::editedSettings(stored_, *full, *readOnly, Option1[0]->isChecked());
        dbaccess::WriteAccessMode(gDatabase, next);
        // Reached only when the write did not throw; otherwise the window stays open with its
        // entries.
        QDialog::accept();
    });
}

std::optional<options::PasswordEdit> Form25::confirmedEdit(const PasswordField& shown) {
    const options::PasswordEdit edit = options::passwordEditOf(shown.masked, shown.field->text());
    if (options::repeatedAsTyped(edit, shown.repetition->text())) return edit;
    os::MsgBox(lggPasswordsDiffer, os::msgbox::vbExclamation | os::msgbox::vbOKOnly, {}, this);
    // The focus moves after the modal box has closed, ready for retyping over the selection.
    shown.repetition->setFocus();
    shown.repetition->selectAll();
    return std::nullopt;
}

// The qualified call matters: a plain reject() would come back here through the override without
// end.
void Form25::bnCancel_Click() { QDialog::reject(); }

void Form25::reject() { bnCancel_Click(); }

void Form25::done(int result) {
    // Runs before QDialog::done hides the window, while its placement can still be taken from the
    // screen.
    Form_Unload();
    QDialog::done(result);
}

void Form25::Form_Unload() {
    if (unloaded_) return;
    // Set before the saving, so a second call does nothing even if the saving failed.
    unloaded_ = true;
    ErrTrap::topLevel("Form25.Form_Unload(Cancel)", {}, [&] { options::savePlacementAndFade(this); });
}
