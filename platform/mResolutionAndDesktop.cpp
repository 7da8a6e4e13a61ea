/*
 * Compares the primary screen's work area with its full geometry, both read from the os services,
 * to infer which edge the panel takes. Nothing is kept here between calls.
 */
#include "platform/mResolutionAndDesktop.h"

#include "core/ErrTrap.h"
#include "runtime/os/Screens.h"
#include "runtime/os/Services.h"

namespace mResolutionAndDesktop {

void GetWorkArea(qint32& waLeft, qint32& waTop, qint32& waWidth, qint32& waHeight) {
    ErrTrap::passOn("mResolutionAndDesktop.GetWorkArea(waLeft,waTop,waWidth,waHeight)",
                    ErrTrap::args(waLeft, waTop, waWidth, waHeight), [&] {
        const QRect area = os::services().screens().primary().workArea;
        waLeft = area.left();
        waTop = area.top();
        waWidth = area.width();
        waHeight = area.height();
    });
}

void GetScreenSize(qint32& width, qint32& height) {
    const QRect screen = os::services().screens().primary().geometry;
    width = screen.width();
    height = screen.height();
}

qint16 GetTaskbarEdge() {
    qint32 left = 0, top = 0, width = 0, height = 0, screenWidth = 0, screenHeight = 0;
    GetWorkArea(left, top, width, height);
    GetScreenSize(screenWidth, screenHeight);
    // Relative to the primary screen's own origin, which need not be 0 on several screens.
    const QRect screen = os::services().screens().primary().geometry;
    // After this, left and top are offsets within the screen: on one that starts at x 1920, a work
    // area at 1920 gives 0.
    left -= screen.left();
    top -= screen.top();
    const bool fullWidth = width == screenWidth;
    const bool fullHeight = height == screenHeight;
    // On a 1920x1080 screen, a 1920x1040 work area gives EdgeTop at top 40 and EdgeBottom at top
    // 0.
    if (fullWidth && !fullHeight) return top > 0 ? EdgeTop : EdgeBottom;
    if (!fullWidth && fullHeight) return left > 0 ? EdgeLeft : EdgeRight;
    return EdgeNone;
}

}  // namespace mResolutionAndDesktop
