#pragma once
// Shows a popup bar as a menu and says which control the user chose. CommandBars asks it from
// CommandBars::showPopup(); the default shows a QMenu with popup(). Tests install a presenter
// that answers without a screen (tests/support/ScriptedPopupPresenter.h).
//
// Contract:
// - present() shows the menu and returns without waiting for the user: it runs no event loop
//   of its own, so the timers' work never runs inside the handler that opened a menu, and the
//   lists may change while a menu is open.
// - Once the menu has closed, `answer` is called once with the chosen control of `bar` (a
//   control of the bar or of one of its sub-bars), or nullptr when the menu was dismissed. The
//   menu answers from the event loop after it closed; a presenter without a screen may answer
//   before present() returns. It runs no command: CommandBars does that with the answer.
// - withdraw(bar) takes the menu of `bar` off the screen, and it never answers. `bar` lives
//   until its menu has answered or was withdrawn.

#include <QPoint>
#include <functional>
#include <memory>
#include <vector>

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
    using Answer = std::function<void(const CommandBarControl* chosen)>;

    virtual ~PopupPresenter() = default;
    virtual void present(const CommandBar& bar, QPoint globalPos, int flags, Answer answer) = 0;
    virtual void withdraw(const CommandBar& bar) = 0;
};

/// A QMenu at the position, opened with popup().
class MenuPopupPresenter : public PopupPresenter {
public:
    MenuPopupPresenter();
    ~MenuPopupPresenter() override;
    MenuPopupPresenter(const MenuPopupPresenter&) = delete;
    MenuPopupPresenter& operator=(const MenuPopupPresenter&) = delete;

    void present(const CommandBar& bar, QPoint globalPos, int flags, Answer answer) override;
    void withdraw(const CommandBar& bar) override;

private:
    class Shown;
    /// Hands the chosen control of a closed menu to its answer, once.
    void deliver(Shown* shown);
    std::unique_ptr<Shown> takeOut(const Shown* shown);

    std::vector<std::unique_ptr<Shown>> shown_;
};

}  // namespace controls
