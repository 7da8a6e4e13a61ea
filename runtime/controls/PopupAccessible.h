#pragma once
// What screen readers see of a desktop popup: the popup window with its links and buttons,
// and the close button, as children that have a name (the item's tooltip, else its caption),
// a place on the screen and a press action. The popup draws its items itself, so without
// these they would be one nameless picture.

namespace controls {

/// Makes popup windows known to Qt's accessibility; safe to call again.
void installPopupAccessibility();

}  // namespace controls
