#include "runtime/controls/CommandBar.h"

#include "runtime/controls/CommandBars.h"
#include "runtime/vb/VbError.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

namespace controls {

CommandBarControl& CommandBarControls::add(ControlType type, int id, const QString& caption) {
    controls_.push_back(std::unique_ptr<CommandBarControl>(
        new CommandBarControl(bar_.bars_, bar_, type, id, caption)));
    bar_.controlsChanged();
    return *controls_.back();
}

CommandBarControl& CommandBarControls::at(int index) const {
    if (index < 0 || index >= count()) vb::Raise(vb::err::kSubscriptOutOfRange);
    return *controls_[static_cast<size_t>(index)];
}

CommandBar::CommandBar(CommandBars& bars, Kind kind, QString title, const CommandBar* root, QToolBar* toolBar)
    : bars_(bars), kind_(kind), title_(std::move(title)), root_(root ? root : this), toolBar_(toolBar),
      controls_(*this) {}

CommandBar::~CommandBar() {
    // Controls unregister from the shared state before the bar's widgets go.
    controls_.controls_.clear();
    for (QAction* separator : separators_) delete separator;
}

const CommandBar& CommandBar::root() const { return *root_; }

void CommandBar::showPopup(int flags) {
    if (kind_ != Kind::Popup) vb::Raise(vb::err::kInvalidProcedureCall);
    const CommandBarControl* chosen = bars_.popupPresenter().present(*this, QCursor::pos(), flags);
    if (chosen && holds(*chosen)) bars_.dispatch(const_cast<CommandBarControl&>(*chosen));
}

void CommandBar::setShowCaptions(bool show) {
    showCaptions_ = show;
    if (toolBar_) toolBar_->setToolButtonStyle(show ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly);
}

void CommandBar::controlsChanged() {
    if (toolBar_) renderToolBar();
}

void CommandBar::renderToolBar() {
    toolBar_->clear();
    for (QAction* separator : separators_) delete separator;
    separators_.clear();
    for (const auto& control : controls_.controls_) {
        if (control->beginGroup() && !toolBar_->actions().isEmpty()) {
            separators_.push_back(toolBar_->addSeparator());
            separators_.back()->setVisible(control->isVisible());
        }
        toolBar_->addAction(control->action());
        QWidget* button = toolBar_->widgetForAction(control->action());
        if (button == nullptr) continue;
        // The buttons are Tab stops, so that the keyboard reaches them and they show the focus.
        button->setFocusPolicy(Qt::TabFocus);
        // A sub-menu's button opens its menu below itself, by click or key alike.
        if (auto* menuButton = qobject_cast<QToolButton*>(button); menuButton != nullptr && control->menu() != nullptr)
            menuButton->setPopupMode(QToolButton::InstantPopup);
    }
}

bool CommandBar::focusFirstButton() const {
    if (toolBar_ == nullptr || !toolBar_->isVisible()) return false;
    for (QAction* action : toolBar_->actions()) {
        QWidget* button = toolBar_->widgetForAction(action);
        if (action->isSeparator() || button == nullptr || !button->isVisible() || !button->isEnabled()) continue;
        button->setFocus(Qt::ShortcutFocusReason);
        return true;
    }
    return false;
}

void CommandBar::renderInto(QMenu& menu) const {
    menu.clear();
    for (const auto& control : controls_.controls_) {
        if (control->beginGroup()) menu.addSeparator()->setVisible(control->isVisible());
        if (control->subBar()) {
            control->subBar()->renderInto(*control->menu());
            menu.addMenu(control->menu());
        } else {
            menu.addAction(control->action());
        }
    }
}

const CommandBarControl* CommandBar::controlOf(const QAction* action) const {
    if (!action) return nullptr;
    for (const auto& control : controls_.controls_) {
        if (control->action() == action) return control.get();
        if (control->subBar()) {
            if (const CommandBarControl* inner = control->subBar()->controlOf(action)) return inner;
        }
    }
    return nullptr;
}

bool CommandBar::holds(const CommandBarControl& control) const {
    for (const auto& own : controls_.controls_) {
        if (own.get() == &control) return true;
        if (own->subBar() && own->subBar()->holds(control)) return true;
    }
    return false;
}

}  // namespace controls
