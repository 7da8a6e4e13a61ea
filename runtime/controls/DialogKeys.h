#pragma once
// Enter and Esc in a window.
//
// - makeDefaultButton: a dialog's default button. Enter presses it wherever the focus is in the
//   dialog, except in a field that uses Enter itself (a text of several lines, an open drop-down
//   list); no other push button takes Enter, the one with the focus included (Space presses
//   that one), so that Enter never runs a side command ("Check All") in place of the dialog's
//   own. The button shows as default where the style shows it.
// - addDialogKeys: the same for a window that is no QDialog (a notice, a status window):
//   anywhere in the window Enter presses its default button and Esc its cancel button. A button
//   that is disabled is not pressed; neither carries a letter of its own.

class QDialog;
class QPushButton;
class QWidget;

namespace controls {

/// Makes `button` the default of `dialog` and every other push button of the dialog one that
/// Enter leaves alone; call once the dialog's buttons are built.
void makeDefaultButton(QDialog& dialog, QPushButton& button);

void addDialogKeys(QWidget& window, QPushButton& defaultButton, QPushButton& cancelButton);

}  // namespace controls
