#pragma once
// A window deleted while it shows (its owner closed, the program ending) is hidden by QDialog's
// and QWidget's destructors, which run after the window's own: the field that held the focus
// loses it then and says its editing finished, and a handler connected to it would run on a
// window whose members are gone.

class QObject;

namespace controls {

/// Cuts every connection from `window`'s children to `window`, lambdas with it as their context
/// included. The first statement of the destructor of a window whose handlers listen to its
/// fields.
void disconnectChildren(QObject& window);

}  // namespace controls
