#include "runtime/controls/DialogKeys.h"

#include "runtime/controls/Mnemonics.h"

#include <QDialog>
#include <QKeySequence>
#include <QPushButton>
#include <QShortcut>

namespace controls {

void makeDefaultButton(QDialog& dialog, QPushButton& button) {
    // In a dialog every push button is an automatic default: the one with the focus would take
    // Enter, and the first of them the dialog met would, wherever the focus is.
    for (QPushButton* other : dialog.findChildren<QPushButton*>()) {
        other->setAutoDefault(false);
        other->setDefault(false);
    }
    button.setDefault(true);
}

void addDialogKeys(QWidget& window, QPushButton& defaultButton, QPushButton& cancelButton) {
    defaultButton.setDefault(true);
    // Enter and Esc reach the buttons; letters would only take those of the other controls.
    for (QPushButton* button : {&defaultButton, &cancelButton}) button->setProperty(kNoMnemonic, true);
    for (const QKeySequence& keys : {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)})
        QObject::connect(new QShortcut(keys, &window), &QShortcut::activated, &defaultButton, &QPushButton::click);
    QObject::connect(new QShortcut(QKeySequence(Qt::Key_Escape), &window), &QShortcut::activated, &cancelButton,
                     &QPushButton::click);
}

}  // namespace controls
