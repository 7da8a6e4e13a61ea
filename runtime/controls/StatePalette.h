#pragma once
// The desktop's colours with the states of a control told apart. Some styles (Adwaita) give
// text in a window without the focus the same grey as disabled text, and Qt draws every list
// without the focus in those colours, so an unfocused list looked disabled and, beside it, a
// disabled field no different from an enabled one; and they give a disabled field the face of
// an enabled one. Here text keeps its colours where the focus is elsewhere, and a disabled
// field lies on the window's face (as the program's own style draws it); the style itself stays.

#include <QPalette>

class QColor;
class QWidget;

namespace controls {

/// `palette` with the colours of the states told apart as above.
QPalette withDistinctStates(QPalette palette);

/// Gives the application the desktop's colours so (once, at start).
void useDistinctStatesInTheApplicationPalette();

/// Lays `field` on `face` while it is enabled; disabled (by itself or with the group it lies
/// in) it keeps the desktop's disabled face, so that it looks disabled.
void setEnabledFace(QWidget& field, const QColor& face);

}  // namespace controls
