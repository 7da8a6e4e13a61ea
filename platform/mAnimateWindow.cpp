#include "platform/mAnimateWindow.h"

#include "core/ErrTrap.h"
#include "core/PreferenceState.h"
#include "runtime/os/WindowFrame.h"

namespace mAnimateWindow {

void AnimClose(os::WindowFrame& frm) {
    const ErrTrap::ReportValue window = ErrTrap::ReportValue::object(frm.name());
    ErrTrap::passOn("mAnimateWindow.AnimClose(frm)", ErrTrap::args(window), [&] {
        if (!gWindowAnimation1 || frm.state() != os::WindowFrame::State::Normal) return;
        // A stored speed of 0 or less would ask for an endless fade: no fade then.
        if (gAnimationSpeed <= 0) return;
        frm.fadeOut(gAnimationSpeed);
    });
}

void AnimClose(QWidget* frm) {
    if (auto frame = os::frameOf(frm)) AnimClose(*frame);
}

}  // namespace mAnimateWindow
