#pragma once
// A bar of command controls: the toolbar, a popup bar (a context menu built for one showing),
// or the bar of a sub-menu.
//
// Contract:
// - Controls are added in order with controls().add(type, id, caption); the same ID may
//   appear any number of times, in one bar or in several.
// - A popup bar shows through CommandBars::showPopup(), which takes it over for its showing.
//   While it shows, openerRect() is the screen rectangle of the button that opened it (its
//   `opener`, where one did), so that the menu can open beside it, never over it.
// - A toolbar runs execute when one of its buttons is clicked, or pressed by Space or Enter
//   while it has the focus.

#include "runtime/controls/CommandBarControl.h"

#include <QRect>
#include <QString>
#include <memory>
#include <vector>

class QAction;
class QMenu;
class QObject;
class QToolBar;
class QWidget;

namespace controls {

class CommandBars;

class CommandBarControls {
public:
    CommandBarControl& add(ControlType type, int id, const QString& caption);
    int count() const { return static_cast<int>(controls_.size()); }
    /// Raises run-time error 9 outside 0..count()-1.
    CommandBarControl& at(int index) const;

private:
    friend class CommandBar;
    explicit CommandBarControls(CommandBar& bar) : bar_(bar) {}
    CommandBar& bar_;
    std::vector<std::unique_ptr<CommandBarControl>> controls_;
};

class CommandBar {
public:
    enum class Kind { ToolBar, Popup, SubMenu };

    ~CommandBar();
    CommandBar(const CommandBar&) = delete;
    CommandBar& operator=(const CommandBar&) = delete;

    Kind kind() const { return kind_; }
    const QString& title() const { return title_; }
    CommandBarControls& controls() { return controls_; }
    const CommandBarControls& controls() const { return controls_; }
    /// The bar that holds this one: itself for a toolbar or popup bar.
    const CommandBar& root() const;

    /// The screen rectangle of the button that opened the menu showing now; null for none.
    QRect openerRect() const { return openerRect_; }

    /// Toolbars: whether the buttons show their captions beside the images.
    void setShowCaptions(bool show);
    bool showCaptions() const { return showCaptions_; }
    QToolBar* toolBar() const { return toolBar_; }
    /// Puts the keyboard focus on the toolbar's first button that can be used (F10); from
    /// there Tab goes on along the buttons. False where none can.
    bool focusFirstButton() const;
    /// The toolbar's button of command `id` where it shows (not hidden, not behind the
    /// toolbar's overflow); nullptr where none shows.
    QWidget* shownButton(int id) const;

    /// Puts the controls into `menu` (which is cleared first), sub-menus included.
    void renderInto(QMenu& menu) const;
    /// The control of this bar or its sub-bars that `action` shows, nullptr for none.
    const CommandBarControl* controlOf(const QAction* action) const;
    bool holds(const CommandBarControl& control) const;

private:
    friend class CommandBars;
    friend class CommandBarControls;
    friend class CommandBarControl;
    CommandBar(CommandBars& bars, Kind kind, QString title, const CommandBar* root, QToolBar* toolBar);
    void controlsChanged();
    void renderToolBar();
    void addButton(const CommandBarControl& control);
    /// Takes `action` off the toolbar; a separator of the bar's own goes with it.
    void dropAction(QAction* action);

    CommandBars& bars_;
    Kind kind_;
    QString title_;
    const CommandBar* root_;
    QToolBar* toolBar_;
    QObject* enterPresses_ = nullptr;  ///< owned by the toolbar
    CommandBarControls controls_;
    std::vector<QAction*> separators_;
    bool showCaptions_ = true;
    bool dispatchOnTrigger_ = false;
    QRect openerRect_;
};

}  // namespace controls
