#pragma once
// The desktop's own style, wrapped so that every control that holds the focus shows it. Styles
// differ in what they leave unseen: one draws the focus of a list only around its current row
// and none around a read-only text box (no caret blinks there), or draws a default button with
// the focus as it draws it without; another shows no focus on a toolbar's buttons. Where the
// wrapped style draws a control the same with the focus and without it, the wrapper outlines
// the control in the highlight colour; everywhere else it leaves the style's drawing alone. It
// measures nothing differently, so no control grows or moves.

#include <QProxyStyle>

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

/// Wraps the application's style (the one the desktop chose) once; a style that is wrapped
/// already, or one the style factory cannot make again, is left as it is.
void showFocusInTheApplicationStyle();

}  // namespace controls
