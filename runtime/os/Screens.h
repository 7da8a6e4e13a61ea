#pragma once
// The screens of the desktop: their whole rectangles and work areas (without panels and docks),
// in pixels of the virtual desktop, and the twips-per-pixel factors of the primary screen.

#include <QList>
#include <QRect>

namespace os {

struct ScreenArea {
    QRect geometry;   // the whole screen
    QRect workArea;   // the part that panels and docks leave free
};

class Screens {
public:
    virtual ~Screens() = default;
    /// Every screen, the primary one first; never empty (a 1024 x 768 screen stands in when the
    /// platform reports none).
    virtual QList<ScreenArea> screens() const = 0;
    /// Twips per pixel of the primary screen: 1440 / logical dots per inch (15 at 96 dpi).
    virtual double twipsPerPixelX() const = 0;
    virtual double twipsPerPixelY() const = 0;
    /// Whether a window stands where the program puts it, and its place can be read back: not
    /// on a native Wayland desktop, where the compositor places every window itself.
    virtual bool placesWindows() const { return true; }

    ScreenArea primary() const { return screens().constFirst(); }
};

/// The screens that QGuiApplication knows.
class QtScreens : public Screens {
public:
    QList<ScreenArea> screens() const override;
    double twipsPerPixelX() const override;
    double twipsPerPixelY() const override;
    bool placesWindows() const override;
};

/// `rect` moved (and shrunk when larger) so that it lies inside the work area of the screen
/// it overlaps most, or of the primary screen when it overlaps none.
QRect clampOntoScreens(const QRect& rect, const QList<ScreenArea>& screens);

}  // namespace os
