#pragma once
// The mouse wheel over a window's value fields: a drop-down list, a spin, date or time box, a
// slider or a month calendar changes its value on the wheel only while it has the keyboard
// focus. Without the focus the wheel goes on to what lies around the field, so that a page that
// scrolls goes on scrolling when the pointer passes over a field, and no value changes unseen.
// The wheel gives such a field no focus either (Qt's lists and boxes take it on the wheel).

class QWidget;

namespace controls {

/// Applies the rule to every value field of `window` as it stands now (its pages included,
/// shown or not); call once its controls are built.
void wheelChangesOnlyFocusedFields(QWidget& window);

}  // namespace controls
