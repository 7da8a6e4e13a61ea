#include "runtime/os/WindowFrame.h"

#include "runtime/os/Screens.h"
#include "runtime/os/Services.h"

namespace os {

QSize sizeWithinWorkArea(const WindowFrame& frame, QSize contents) {
    const QMargins decorations = frame.decorations();
    const QSize frameSize(decorations.left() + decorations.right(), decorations.top() + decorations.bottom());
    const QRect owner = frame.ownerFrame();
    const QRect outer(owner.isNull() ? QPoint() : owner.topLeft(), contents + frameSize);
    return clampOntoScreens(outer, services().screens().screens()).size() - frameSize;
}

}  // namespace os
