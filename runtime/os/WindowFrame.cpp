/*
 * Keeps windows within the screens by clamping their outer rectangle, for which the desktop's
 * frame is added to the contents' size.
 */
#include "runtime/os/WindowFrame.h"

#include "runtime/os/Screens.h"
#include "runtime/os/Services.h"

namespace os {

namespace {

QSize sizeOf(const QMargins& decorations) {
    return QSize(decorations.left() + decorations.right(), decorations.top() + decorations.bottom());
}

}  // namespace

QSize sizeWithinWorkArea(const WindowFrame& frame, QSize contents) {
    const QSize frameSize = sizeOf(frame.decorations());
    const QRect owner = frame.ownerFrame();
    // Without an owner the rectangle starts at (0, 0). Only the clamped size is returned, less the
    // frame added here.
    const QRect outer(owner.isNull() ? QPoint() : owner.topLeft(), contents + frameSize);
    return clampOntoScreens(outer, services().screens().screens()).size() - frameSize;
}

void keepWithinWorkArea(WindowFrame& frame) {
    const QRect placed = frame.frameGeometry();
    const QRect outer(placed.topLeft(), placed.size() + sizeOf(frame.decorations()));
    const QPoint within = clampOntoScreens(outer, services().screens().screens()).topLeft();
    // Only the corner is taken over, so the window keeps its size.
    if (within != placed.topLeft()) frame.moveFrameTo(within);
}

}  // namespace os
