#pragma once
// The drop-down menu of a toolbar button opens with QMenu::popup(), below the button, by a
// click or a key (Space, Enter, Down): Qt's tool button opens its menu with exec(), an event
// loop nested in the press, where the timers' work would run inside the user's click.

class QMenu;
class QToolButton;

namespace controls {

/// The menu the button opens: its own, or its action's (a toolbar's button); nullptr for none.
QMenu* menuOf(const QToolButton& button);

/// Takes over the opening of `button`'s menu for as long as the button lives.
void openMenuWithoutWaiting(QToolButton& button);

/// Opens the button's menu below it and returns at once; nothing for a button without a menu.
void openMenuBelow(QToolButton& button);

}  // namespace controls
