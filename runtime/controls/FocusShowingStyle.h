#pragma once
// The desktop's own style, wrapped so that every control that holds the focus shows it. Styles
// differ in what they leave unseen: one draws the focus of a list only around its current row
// and none around a read-only text box (no caret blinks there), or draws a default button with
// the focus as it draws it without; one marks the focused day of a calendar with a tint of its
// selection that nobody sees; another shows no focus on a toolbar's buttons. Where the wrapped
// style draws a control the same with the focus and without it, or so nearly the same that the
// eye finds no mark, the wrapper outlines the control (or the focused row or day) in a colour
// that stands out from it; everywhere else it leaves the style's drawing alone. It measures
// nothing differently, so no control grows or moves.
//
// Some styles show the focus only after the first Tab press in a window; with the wrapper
// installed, every window shows where its focus is from the moment it opens (a keyboard user
// who opens a window by its key sees at once where the keys go).

#include <QProxyStyle>

class QImage;

namespace controls {

class FocusShowingStyle : public QProxyStyle {
public:
    /// Takes ownership of `base`.
    explicit FocusShowingStyle(QStyle* base);

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;
};

/// Whether a control drawn with the focus (`focused`) and without it shows a mark the eye
/// finds: a short line's worth of pixels at least whose colour stands out (a tint of the
/// selection a few steps lighter or darker is none). Pictures of different sizes differ.
bool focusMarkShows(const QImage& focused, const QImage& unfocused);

/// Wraps the application's style (the one the desktop chose) once; a style that is wrapped
/// already, or one the style factory cannot make again, is left as it is. From then on every
/// window shows its focus as soon as it is shown.
void showFocusInTheApplicationStyle();

}  // namespace controls
