// The options window's life: opening, the keys it reacts to, and closing.

#include "ui/options/Form4.h"

#include "ui/main/Form1.h"
#include "ui/options/AccessWindowParts.h"

#include "core/ErrTrap.h"
#include "runtime/controls/WindowTeardown.h"
#include "runtime/os/WindowFrame.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>

QPointer<Form4> gForm4;

Form4::Form4(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("Form4"));
    setAttribute(Qt::WA_DeleteOnClose);
    options::makeFixedDialog(this);
    buildPages();
    connectHandlers();
    if (gForm1 != nullptr) connect(gForm1, &Form1::traySwitchesChanged, this, &Form4::traySwitchesChanged);
}

Form4::~Form4() {
    // The number fields' checks must not run as the window goes.
    controls::disconnectChildren(*this);
    if (gForm4 == this) gForm4 = nullptr;
}

void Form4::Show() {
    if (!loaded_) {
        loaded_ = true;
        Form_Load();
    }
    show();
}

bool Form4::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress &&
        (watched == fdBackupPeriod || watched == fdCopyNumber || watched == txtPort)) {
        const QString typed = static_cast<QKeyEvent*>(event)->text();
        if (!typed.isEmpty() && !NumberField_KeyPress(typed.front())) return true;  // dropped
    }
    return QDialog::eventFilter(watched, event);
}

void Form4::keyPressEvent(QKeyEvent* event) {
    // Esc presses Cancel, which also closes the test popups; Enter presses the default button
    // (OK, or the button that has the focus).
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        bnCancel_Click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void Form4::closeEvent(QCloseEvent* event) {
    Form_Unload();
    QDialog::closeEvent(event);
}

void Form4::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // Grown while open (a page's longer texts): it stays within the work area.
    if (isVisible()) os::keepWithinWorkArea(*os::frameOf(this));
}

void Form4::reject() {
    Form_Unload();
    QDialog::reject();
}

void Form4::Unload() { close(); }

void Form4::Form_Unload() {
    if (unloaded_) return;
    unloaded_ = true;
    ErrTrap::topLevel("Form4.Form_Unload(Cancel)", {}, [&] { options::savePlacementAndFade(this); });
    if (gForm4 == this) gForm4 = nullptr;
}
