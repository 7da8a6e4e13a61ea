/*
 * Builds a command control around what shows it, a QAction or, for a Popup, a QMenu with a
 * sub-bar, and passes changes on. Clicks, images and the enabled and checked states go through the
 * shared bars object, while a change of group start or visibility makes the parent bar bring its
 * toolbar up to date.
 */
#include "runtime/controls/CommandBarControl.h"

#include "runtime/controls/CommandBar.h"
#include "runtime/controls/CommandBars.h"

#include <QAction>
#include <QMenu>

namespace controls {

CommandBarControl::CommandBarControl(CommandBars& bars, CommandBar& parent, ControlType type, int id,
                                     QString caption)
    : bars_(bars), parent_(parent), type_(type), id_(id), caption_(std::move(caption)) {
    if (type_ == ControlType::Popup) {
        menu_ = std::make_unique<QMenu>(caption_);
        // Taking the parent's root, not the parent, lets sub-menus at any depth point straight at
        // the toolbar or popup bar that decides their images and dispatch.
        subBar_.reset(new CommandBar(bars_, CommandBar::Kind::SubMenu, caption_, &parent_.root(), nullptr));
    } else {
        action_ = std::make_unique<QAction>(caption_);
        QObject::connect(action_.get(), &QAction::triggered, &bars_, [this] { bars_.onTriggered(*this); });
    }
    // Registering applies state and image through menu() or action(), so it has to follow their
    // creation.
    bars_.registerControl(*this);
}

CommandBarControl::~CommandBarControl() {
    bars_.unregisterControl(*this);
    // The sub-bar's controls go before the menu that shows them.
    subBar_.reset();
}

QAction* CommandBarControl::action() const { return menu_ ? menu_->menuAction() : action_.get(); }

void CommandBarControl::setMenuBuilder(std::function<void(QMenu&)> builder) {
    if (!menu_) return;
    // Connected once: the lambda reads menuBuilder_ at each showing, so a later builder takes over
    // without a second connection.
    if (!menuBuilder_) QObject::connect(menu_.get(), &QMenu::aboutToShow, &bars_, [this] { menuBuilder_(*menu_); });
    menuBuilder_ = std::move(builder);
}

void CommandBarControl::setCaption(const QString& caption) {
    caption_ = caption;
    if (menu_) {
        menu_->setTitle(caption);
    } else {
        action_->setText(caption);
    }
}

void CommandBarControl::setBeginGroup(bool beginGroup) {
    beginGroup_ = beginGroup;
    parent_.controlsChanged();
}

void CommandBarControl::setIconId(int iconId) {
    iconId_ = iconId > 0 ? iconId : 0;
    bars_.applyImage(*this);
}

void CommandBarControl::setVisible(bool visible) {
    // Callers may repeat the state they want (the tray watchdog does every few seconds): only a
    // change rebuilds the bar.
    if (visible_ == visible) return;
    visible_ = visible;
    action()->setVisible(visible);
    parent_.controlsChanged();
}

bool CommandBarControl::isEnabled() const { return bars_.isEnabled(id_); }
bool CommandBarControl::isChecked() const { return bars_.isChecked(id_); }

}  // namespace controls
