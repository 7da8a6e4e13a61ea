#pragma once
// Gives the keyboard focus back to the control that had it, for as long as a chooser or other
// modal window of the desktop is open: when such a window closes, the desktop activates the
// window it was given as owner (often the main window behind the modal one), and the keys
// would go nowhere until a click. Made before the chooser opens, it restores the focus when it
// goes out of scope (the control's window activated again); a control deleted meanwhile is
// left alone.

#include <QPointer>

class QObject;

namespace os {

class FocusReturn {
public:
    FocusReturn();
    ~FocusReturn();
    FocusReturn(const FocusReturn&) = delete;
    FocusReturn& operator=(const FocusReturn&) = delete;

private:
    QPointer<QObject> control_;
};

}  // namespace os
