#include "runtime/controls/CommandBar.h"

#include "runtime/controls/CommandBars.h"
#include "runtime/controls/ToolButtonMenu.h"
#include "runtime/vb/VbError.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>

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

namespace {

/// Enter presses a toolbar button that has the focus, as Space does (Qt's tool buttons take
/// Space only): a keyboard user on the bar runs a command, or opens its menu, with either.
class EnterPressesToolButtons final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        const auto* key = static_cast<const QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        auto* button = qobject_cast<QToolButton*>(watched);
        if (!enter || button == nullptr || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
        if (!button->isEnabled()) return true;
        if (menuOf(*button) != nullptr) openMenuBelow(*button);
        else button->click();
        return true;
    }
};

}  // namespace

CommandBar::CommandBar(CommandBars& bars, Kind kind, QString title, const CommandBar* root, QToolBar* toolBar)
    : bars_(bars), kind_(kind), title_(std::move(title)), root_(root ? root : this), toolBar_(toolBar),
      controls_(*this) {
    if (toolBar_ != nullptr) enterPresses_ = new EnterPressesToolButtons(toolBar_);
}

CommandBar::~CommandBar() {
    // Controls unregister from the shared state before the bar's widgets go.
    controls_.controls_.clear();
    for (QAction* separator : separators_) delete separator;
}

const CommandBar& CommandBar::root() const { return *root_; }

void CommandBar::setShowCaptions(bool show) {
    showCaptions_ = show;
    if (toolBar_) toolBar_->setToolButtonStyle(show ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly);
}

void CommandBar::controlsChanged() {
    if (toolBar_) renderToolBar();
}

void CommandBar::renderToolBar() {
    // What the bar shows, in order: each control's button, after a separator where its group
    // begins (a separator shows as its control does).
    struct Item {
        const CommandBarControl* control;
        bool separator;
        QAction* action() const { return separator ? nullptr : control->action(); }
    };
    std::vector<Item> wanted;
    for (const auto& control : controls_.controls_) {
        if (control->beginGroup() && !wanted.empty()) wanted.push_back({control.get(), true});
        wanted.push_back({control.get(), false});
    }
    // Buttons are kept and separators put in or taken out where they are; only from the first
    // other difference on is the bar made anew. Adding a control makes one button, not the
    // whole bar anew: a bar rebuilt at every control cost a button for each control before it.
    const QList<QAction*> shown = toolBar_->actions();
    const auto isSeparator = [this](const QAction* action) {
        return std::find(separators_.begin(), separators_.end(), action) != separators_.end();
    };
    const auto matches = [&](qsizetype at, const Item& item) {
        return at < shown.size() && (item.separator ? isSeparator(shown[at]) : shown[at] == item.action());
    };
    qsizetype at = 0;  // in `shown`
    size_t next = 0;   // in `wanted`
    for (; next < wanted.size(); ++next) {
        const Item& item = wanted[next];
        if (matches(at, item)) {
            if (item.separator) shown[at]->setVisible(item.control->isVisible());
            ++at;
        } else if (item.separator && next + 1 < wanted.size() && matches(at, wanted[next + 1])) {
            separators_.push_back(toolBar_->insertSeparator(shown[at]));
            separators_.back()->setVisible(item.control->isVisible());
        } else if (isSeparator(shown.value(at)) && matches(at + 1, item)) {
            dropAction(shown[at]);
            at += 2;
        } else {
            break;
        }
    }
    for (qsizetype i = shown.size() - 1; i >= at; --i) dropAction(shown[i]);
    for (; next < wanted.size(); ++next) {
        if (wanted[next].separator) {
            separators_.push_back(toolBar_->addSeparator());
            separators_.back()->setVisible(wanted[next].control->isVisible());
        } else {
            addButton(*wanted[next].control);
        }
    }
}

void CommandBar::dropAction(QAction* action) {
    toolBar_->removeAction(action);
    const auto separator = std::find(separators_.begin(), separators_.end(), action);
    if (separator == separators_.end()) return;
    separators_.erase(separator);
    delete action;
}

void CommandBar::addButton(const CommandBarControl& control) {
    toolBar_->addAction(control.action());
    QWidget* button = toolBar_->widgetForAction(control.action());
    if (button == nullptr) return;
    // The buttons are Tab stops, so that the keyboard reaches them and they show the focus.
    button->setFocusPolicy(Qt::TabFocus);
    button->installEventFilter(enterPresses_);
    // A sub-menu's button opens its menu below itself, by click or key alike.
    if (auto* menuButton = qobject_cast<QToolButton*>(button); menuButton != nullptr && control.menu() != nullptr) {
        menuButton->setPopupMode(QToolButton::InstantPopup);
        openMenuWithoutWaiting(*menuButton);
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

QWidget* CommandBar::shownButton(int id) const {
    if (toolBar_ == nullptr) return nullptr;
    for (const auto& control : controls_.controls_) {
        if (control->id() != id) continue;
        QWidget* button = toolBar_->widgetForAction(control->action());
        if (button != nullptr && button->isVisible()) return button;
    }
    return nullptr;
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
