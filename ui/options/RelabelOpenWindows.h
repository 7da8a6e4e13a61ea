#pragma once
// After a change of the interface language (the options window's OK or Apply), every open
// window takes the texts now in use, in a fixed order, without a value of any window changing.

namespace options {

/// Relabels the open windows in this order, each only when a window of that name is loaded:
/// the main window (and its lists), every task editor, the reminder windows (closed), the
/// options window, the close notice, the About window, the program-error window, the
/// mail-sending window and the notice window. A failing step passes its error on; the windows of the later steps
/// then keep their texts until the next OK or Apply.
void RelabelOpenWindows();

}  // namespace options
