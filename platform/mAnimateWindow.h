#pragma once
// The fade of a closing window, while the window-animation preference is on.

class QWidget;
namespace os {
class WindowFrame;
}

namespace mAnimateWindow {

/// Fades the window out over gAnimationSpeed milliseconds when gWindowAnimation1 is on and the
/// window is in its normal state: the window is hidden at once and its picture fades, so the
/// caller never waits for it. A speed of 0 or less means no fade.
void AnimClose(os::WindowFrame& frm);
void AnimClose(QWidget* frm);

}  // namespace mAnimateWindow
