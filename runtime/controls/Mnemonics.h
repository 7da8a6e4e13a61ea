#pragma once
// Mnemonics for a window in any language: each button, check box, option button, tab and label
// with a buddy gets a letter of its own text (Alt and the letter reach it), chosen when the
// captions are set, so that texts of every language get them without marks in the text tables.
//
// Contract:
// - A letter is taken at most once where its controls show together (case does not count): in
//   the window itself and on each page of a tab widget or other stack (or a widget with the
//   property kOwnPage), whose pages never show together and so may share letters. The window's own controls choose first, then those on
//   pages; push buttons before tabs, check and option buttons and labels with a buddy; then by
//   the controls' names. A control's letter is the first free one of: its first letter, the
//   first letters of its other words, its other letters (A-Z, a-z and digits only). A control
//   left without a free letter takes one of its letters whose holders can each move to another
//   free letter of their own (so a crowded page still reaches its labels' fields); one that
//   finds none, a text without a letter, toolbar buttons, hidden rows of tabs and controls with
//   the property kNoMnemonic get none. A control with the property kSpareMnemonic (a Cancel
//   button, which Esc reaches too) chooses after every other control, among the letters they
//   leave or can leave by moving to other letters of theirs (controls on pages only); it gives
//   way where another control needs its letter.
// - Marks are "&" before the letter; "&&" stays a written "&". Every call chooses all letters
//   anew from the texts as they stand (marks of an earlier call included), so a window whose
//   captions were set anew in another language gets the letters it would get when loaded.

#include <QString>

class QLabel;
class QWidget;

namespace controls {

/// A control's property that keeps it out (a grid of day or month boxes).
inline constexpr const char* kNoMnemonic = "noMnemonic";
/// A control's property that gives it a letter only where the others leave one (see above).
inline constexpr const char* kSpareMnemonic = "spareMnemonic";
/// A widget's property that makes it a page of its own: one of several that share a place and
/// show one at a time without a stack (the panes of a choice), so their controls may share
/// letters as the pages of a stack do.
inline constexpr const char* kOwnPage = "mnemonicPage";

void assignMnemonics(QWidget& window);

/// Makes the label name the field, so that its letter takes the focus there (to the control
/// inside a list or date box, which takes it for the box).
void nameField(QLabel& label, QWidget& field);

/// The text as shown, without its mark ("&&" is one "&").
QString withoutMnemonic(const QString& text);

}  // namespace controls
