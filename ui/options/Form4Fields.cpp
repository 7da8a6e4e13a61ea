// The rules of the options window's fields: digits only in the three number fields and their
// text normalised when the focus leaves them, the SMTP login fields following their check
// box, and the tray's two switches shown while the window is open.

#include "ui/options/Form4.h"

#include "ui/options/NumberFields.h"

#include "core/ErrTrap.h"
#include "core/PreferenceState.h"
#include "runtime/controls/StatePalette.h"

#include <QCheckBox>
#include <QLineEdit>

namespace {

void normalise(QLineEdit* field, const QString& replacement) {
    const QString normalised = options::NormalisedNumberText(field->text(), replacement);
    if (normalised != field->text()) field->setText(normalised);
}

}  // namespace

bool Form4::NumberField_KeyPress(QChar typed) { return options::PassesDigitFilter(typed); }

void Form4::fdBackupPeriod_Validate() {
    ErrTrap::topLevel("Form4.fdBackupPeriod_Validate(Cancel)", {}, [&] { normalise(fdBackupPeriod, options::kZeroNumberText); });
}

void Form4::fdCopyNumber_Validate() {
    ErrTrap::topLevel("Form4.fdCopyNumber_Validate(Cancel)", {}, [&] { normalise(fdCopyNumber, options::kZeroNumberText); });
}

void Form4::txtPort_Validate() {
    ErrTrap::topLevel("Form4.txtPort_Validate(Cancel)", {}, [&] { normalise(txtPort, options::kDefaultPortText); });
}

void Form4::chAuthentication_Click() {
    ErrTrap::topLevel("Form4.chAuthentication_Click", {}, [&] {
        // The texts stay, and are saved, whichever way the box is set.
        const bool login = chAuthentication->isChecked();
        const QColor back = login ? txtServer->palette().color(QPalette::Active, QPalette::Base)
                                  : palette().color(QPalette::Active, QPalette::Window);
        for (QLineEdit* field : {txtUserName, txtPassword}) {
            field->setEnabled(login);
            controls::setEnabledFace(*field, back);
        }
    });
}

void Form4::traySwitchesChanged() {
    chEnableSound->setChecked(gEnableSound);
    chEnablePrivateProtection->setChecked(gEnablePrivateProtection);
}
