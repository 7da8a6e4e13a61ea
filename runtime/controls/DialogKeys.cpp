#include "runtime/controls/DialogKeys.h"

#include "runtime/controls/Mnemonics.h"

#include <QKeySequence>
#include <QPushButton>
#include <QShortcut>

namespace controls {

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
