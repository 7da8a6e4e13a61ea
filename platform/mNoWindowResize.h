#pragma once
// Keeps the main window from being made smaller than 5000 twips in either direction or larger
// than the screen.

#include <QSize>

class QWidget;
namespace os {
class WindowFrame;
}

namespace mNoWindowResize {

inline constexpr int kMinimumTwips = 5000;

struct SizeLimits {
    QSize minimum;
    QSize maximum;
};

/// The limits in pixels: 5000 twips integer-divided by the twips-per-pixel factors rounded to
/// whole numbers (333 pixels at 15 twips per pixel, 416 at 12), and the primary screen's size.
SizeLimits NoResizeLimits();
/// Applies the limits to the window.
void Install(os::WindowFrame& frm);
void Install(QWidget* frm);

}  // namespace mNoWindowResize
