#include "platform/mNoWindowResize.h"

#include "runtime/os/Screens.h"
#include "runtime/os/Services.h"
#include "runtime/os/WindowFrame.h"

#include <cmath>

namespace mNoWindowResize {
namespace {

int wholeTwipsPerPixel(double factor) { return std::max(1, int(std::lround(factor))); }

}  // namespace

SizeLimits NoResizeLimits() {
    const os::Screens& screens = os::services().screens();
    const int perPixelX = wholeTwipsPerPixel(screens.twipsPerPixelX());
    const int perPixelY = wholeTwipsPerPixel(screens.twipsPerPixelY());
    const QRect screen = screens.primary().geometry;
    // The screen's size in twips divided by the same factors is the screen's size in pixels.
    return {QSize(kMinimumTwips / perPixelX, kMinimumTwips / perPixelY), screen.size()};
}

void Install(os::WindowFrame& frm) {
    const SizeLimits limits = NoResizeLimits();
    frm.setSizeLimits(limits.minimum, limits.maximum);
}

void Install(QWidget* frm) {
    if (auto frame = os::frameOf(frm)) Install(*frame);
}

}  // namespace mNoWindowResize
