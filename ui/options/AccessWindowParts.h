#pragma once
// The parts the login, access-options and About windows share: fixed-size dialogs with no
// default button, the band across the top in a field's colours with its etched separator, the
// button row at the bottom right, and the busy pointer while a password is being checked.

#include <QStringList>
#include <initializer_list>
#include <utility>

class QBoxLayout;
class QDialog;
class QFrame;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace options {

/// Gives each control its design name (the name tests and placement find it by).
void nameControls(std::initializer_list<std::pair<QWidget*, const char*>> controls);
/// A fixed single border, no minimize, maximize or help button.
void makeFixedDialog(QDialog* window);
/// Enter presses no button: only the handlers that say so confirm.
void makeNoDefaultButtons(std::initializer_list<QPushButton*> buttons);
/// The band across the top ("Picture1"), in the colours of a field, and its etched separator
/// ("Line1").
QFrame* makeBand(QWidget* window);
QFrame* makeSeparator(QWidget* window);
/// Lays out the band: the prompt on the left, the image on the right.
void fillBand(QFrame* band, QLabel* prompt, QLabel* image);
/// Lays the window out with the band and the separator on top; returns the layout below
/// them, to which the caller adds the rest.
QVBoxLayout* bandedLayout(QWidget* window, QFrame* band, QFrame* separator);
/// OK and Cancel side by side at the bottom right, OK on the left.
QHBoxLayout* buttonRow(QPushButton* ok, QPushButton* cancel);

/// What every closing window does: saves its placement, then fades out (when the window
/// animation is on and the window shows).
void savePlacementAndFade(QWidget* window);

/// The busy pointer for as long as it lives.
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace options
