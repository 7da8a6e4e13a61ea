#pragma once
// Takes the user to a field: after a check refused what a window holds ("Please specify the
// SMTP server"), the field to mend shows and holds the focus, wherever it lies.

class QWidget;

namespace controls {

/// Shows the page of every tab widget or stack that holds `field` (outermost first), scrolls a
/// page that scrolls until the field is in view, and gives the field the focus.
void showAndFocusField(QWidget& field);

}  // namespace controls
