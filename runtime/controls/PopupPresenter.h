#pragma once
// Shows a popup bar as a menu and says which control the user chose. CommandBars asks it from
// CommandBar::showPopup(); the default shows a modal QMenu. Tests install a presenter that
// answers without a screen (tests/support/ScriptedPopupPresenter.h).
//
// Contract: present() returns only when the menu has closed; it returns the chosen control of
// `bar` (a control of the bar or of one of its sub-bars) or nullptr when the menu was
// dismissed. It does not run the command: showPopup() does that after present() returns, and
// only for an enabled control that is not a sub-menu.

#include <QPoint>

namespace controls {

class CommandBar;
class CommandBarControl;

/// Show flags of popup bars.
namespace popupflags {
/// The menu's right edge at the position (the menu opens to the left of the pointer).
inline constexpr int kAlignRight = 8;
}  // namespace popupflags

class PopupPresenter {
public:
    virtual ~PopupPresenter() = default;
    virtual const CommandBarControl* present(const CommandBar& bar, QPoint globalPos, int flags) = 0;
};

/// A modal QMenu at the position.
class MenuPopupPresenter : public PopupPresenter {
public:
    const CommandBarControl* present(const CommandBar& bar, QPoint globalPos, int flags) override;
};

}  // namespace controls
