#pragma once
// Enter and Esc for a window that is no QDialog (a notice, a status window): anywhere in the
// window Enter presses its default button and Esc its cancel button, as in a dialog. A button
// that is disabled is not pressed. The default button shows as default where the style shows it;
// neither carries a letter of its own.

class QPushButton;
class QWidget;

namespace controls {

void addDialogKeys(QWidget& window, QPushButton& defaultButton, QPushButton& cancelButton);

}  // namespace controls
