#pragma once
// One control of a command bar: a toolbar button or a menu item (Button), a sub-menu with a
// bar of its own (Popup), a check item (CheckBox) or a radio item (RadioButton). The type
// numbers are the ones the program's tables use.
//
// Contract:
// - id, type and caption are given when the control is added; the caption, the group start
//   (a separator before the control) and the icon ID may change afterwards.
// - iconId() is the number of the image key: the one set with setIconId() (only values above
//   0 set it), else the control's own ID.
// - Enabled and checked are not the control's own: they are the shared state of its ID in
//   CommandBars, shown by every control with that ID.
// - A hidden control (setVisible(false)) takes no room, and neither does the separator before it.
// - A control lives as long as its bar; a Popup control owns its sub-bar.

#include <QString>
#include <functional>
#include <memory>

class QAction;
class QMenu;

namespace controls {

class CommandBar;
class CommandBars;

enum class ControlType { Button = 1, Popup = 2, CheckBox = 9, RadioButton = 11 };

class CommandBarControl {
public:
    ~CommandBarControl();
    CommandBarControl(const CommandBarControl&) = delete;
    CommandBarControl& operator=(const CommandBarControl&) = delete;

    ControlType type() const { return type_; }
    int id() const { return id_; }
    const QString& caption() const { return caption_; }
    void setCaption(const QString& caption);
    bool beginGroup() const { return beginGroup_; }
    void setBeginGroup(bool beginGroup);
    int iconId() const { return iconId_ > 0 ? iconId_ : id_; }
    void setIconId(int iconId);
    bool isEnabled() const;
    bool isChecked() const;
    bool isVisible() const { return visible_; }
    void setVisible(bool visible);
    CommandBar& parentBar() const { return parent_; }
    /// The sub-menu's own bar for a Popup control, nullptr for the others.
    CommandBar* subBar() const { return subBar_.get(); }

    /// What shows the control on screen: its menu action, or the sub-menu's menu action.
    QAction* action() const;
    /// The sub-menu of a Popup control, nullptr for the others.
    QMenu* menu() const { return menu_.get(); }
    /// Popup controls: the menu is built by `builder` anew before every showing (commands and
    /// states of that moment, as a tray icon's menu), in place of the sub-bar's controls. On a
    /// toolbar the control is a button that opens the menu below itself.
    void setMenuBuilder(std::function<void(QMenu&)> builder);

private:
    friend class CommandBar;
    friend class CommandBarControls;
    friend class CommandBars;
    CommandBarControl(CommandBars& bars, CommandBar& parent, ControlType type, int id, QString caption);

    CommandBars& bars_;
    CommandBar& parent_;
    ControlType type_;
    int id_;
    QString caption_;
    bool beginGroup_ = false;
    bool visible_ = true;
    int iconId_ = 0;
    std::unique_ptr<QAction> action_;
    std::unique_ptr<QMenu> menu_;
    std::unique_ptr<CommandBar> subBar_;
    std::function<void(QMenu&)> menuBuilder_;
};

}  // namespace controls
