#pragma once
// Drives an editor as a user would: through its controls, in whichever clock form the window
// shows; and describes what it shows for comparisons.

#include "ui/editor/Form2.h"

#include <QString>

namespace editortest {

/// Chooses hour 0..23 in a time group: the 24-hour list, or the 12-hour list and AM/PM.
enum class Clock { O, P, W, M, Y, Start, End };
void chooseHour(Form2* editor, Clock clock, int hour);
/// Ticks or clears the box of hour 0..23 on the daily page, in the form the window shows.
void clickHourBox(Form2* editor, int hour);

/// The settings of the shown kind that the task row keeps, as text: what a stored task must
/// show again when it is opened.
QString describeKind(const Form2* editor);
/// The action page's settings as text.
QString describeAction(const Form2* editor);

}  // namespace editortest
