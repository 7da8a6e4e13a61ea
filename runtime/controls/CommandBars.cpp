/*
 * Keeps the enabled and checked state per command ID and pushes it to the live controls registered
 * under that ID. Clicks on toolbars and attached menus arrive in onTriggered(), choices from
 * popups in answered(); both end in dispatch(), which emits execute. An open popup is an entry in
 * showing_ under its ticket, and whoever takes the entry out first, an answer or closePopup(),
 * settles it.
 */
#include "runtime/controls/CommandBars.h"

#include "runtime/controls/ImageList.h"
#include "runtime/controls/ToolBarOverflow.h"
#include "runtime/vb/VbError.h"

#include <QAction>
#include <QActionGroup>
#include <QCursor>
#include <QEvent>
#include <QMainWindow>
#include <QMenu>
#include <QStatusBar>
#include <QToolBar>

#include <algorithm>

namespace controls {

namespace {

/// Where a popup menu shows: at the pointer, or below the button that opened it by a key.
QPoint popupPlace(const QWidget* opener) {
    const QPoint pointer = QCursor::pos();
    if (opener == nullptr || !opener->isVisible()) return pointer;
    const QRect button(opener->mapToGlobal(QPoint(0, 0)), opener->size());
    // A pointer on the button means a click, so the menu opens there. Otherwise it opens just
    // below: for a button at y 100 and 24 high, bottomLeft() is at 123 and the menu at 124.
    return button.contains(pointer) ? pointer : button.bottomLeft() + QPoint(0, 1);
}

PopupTicket nextTicket() {
    static PopupTicket last = 0;
    return ++last;
}

}  // namespace

CommandBars::CommandBars(QMainWindow& window)
    : window_(window), presenter_(std::make_shared<MenuPopupPresenter>()) {
    auto* bar = new QStatusBar(&window_);
    window_.setStatusBar(bar);
    statusBar_ = std::make_unique<StatusBar>(*bar);
}

// showing_ is emptied before the first withdraw(), so a presenter that answers from there finds no
// ticket.
CommandBars::~CommandBars() {
    // The window goes: its open menus close, and nobody is left to hear of them.
    for (Showing& showing : std::exchange(showing_, {})) showing.presenter->withdraw(*showing.bar);
    // The bars go while live_ still exists, since each control's destructor takes itself out of
    // it.
    attached_.clear();
    toolBars_.clear();
}

CommandBar& CommandBars::addToolBar(const QString& title) {
    auto* toolBar = new QToolBar(title, &window_);
    // QMainWindow saves and restores a toolbar's place by its object name, so a changed title
    // loses the place saved under the old one.
    toolBar->setObjectName(title);
    // The tips belong to the bar's buttons (and its overflow button), which the bar makes as
    // actions are added: every child it gets is watched.
    toolBar->installEventFilter(this);
    for (QWidget* child : toolBar->findChildren<QWidget*>()) child->installEventFilter(this);
    window_.addToolBar(Qt::TopToolBarArea, toolBar);
    new ToolBarOverflow(*toolBar);  // lives with the bar
    toolBars_.push_back(std::unique_ptr<CommandBar>(new CommandBar(*this, CommandBar::Kind::ToolBar, title, nullptr, toolBar)));
    CommandBar& bar = *toolBars_.back();
    bar.dispatchOnTrigger_ = true;
    bar.setShowCaptions(true);
    return bar;
}

std::unique_ptr<CommandBar> CommandBars::addPopupBar(const QString& name) {
    return std::unique_ptr<CommandBar>(new CommandBar(*this, CommandBar::Kind::Popup, name, nullptr, nullptr));
}

PopupTicket CommandBars::showPopup(std::unique_ptr<CommandBar> bar, PopupRequest request) {
    if (bar == nullptr || bar->kind() != CommandBar::Kind::Popup) vb::Raise(vb::err::kInvalidProcedureCall);
    const QWidget* opener = request.opener;
    const QPoint place = popupPlace_ ? *popupPlace_ : popupPlace(opener);
    bar->openerRect_ = opener != nullptr && opener->isVisible() ? QRect(opener->mapToGlobal(QPoint(0, 0)), opener->size()) : QRect();
    const PopupTicket ticket = nextTicket();
    const int flags = request.flags;
    CommandBar& shown = *bar;
    // A presenter installed while the menu is open does not take it over.
    std::shared_ptr<PopupPresenter> presenter = presenter_;
    // Stored before present(), so that an answer given from inside that call already finds its
    // ticket. Moving the unique_ptr leaves the bar where it is, and `shown` stays valid; opener
    // and flags were read out before the request moved.
    showing_.push_back({ticket, std::move(bar), std::move(request), presenter});
    presenter->present(shown, place, flags, [bars = QPointer<CommandBars>(this), ticket](const CommandBarControl* chosen) {
        if (bars) bars->answered(ticket, chosen);
    });
    return ticket;
}

void CommandBars::closePopup(PopupTicket ticket) {
    // Taken out before withdraw(), so an answer the withdrawal brings about finds nothing and
    // `closed` is called once. An unknown or already settled ticket does nothing.
    std::optional<Showing> showing = takeShowing(ticket);
    if (!showing) return;
    showing->presenter->withdraw(*showing->bar);
    if (showing->request.closed) showing->request.closed(nullptr);
}

void CommandBars::answered(PopupTicket ticket, const CommandBarControl* chosen) {
    // The bar lives until the requester has heard what came of it.
    std::optional<Showing> showing = takeShowing(ticket);
    if (!showing) return;
    const CommandBarControl* ran = nullptr;
    // The order matters: holds() compares addresses only, so a control that is not in this bar is
    // turned away before its type or ID is read. stillMeant is asked only about an enabled
    // command, and dispatch() comes last because it runs the command. If a step fails, `closed`
    // gets nullptr.
    if (chosen != nullptr && showing->bar->holds(*chosen) && chosen->type() != ControlType::Popup &&
        isEnabled(chosen->id()) && (!showing->request.stillMeant || showing->request.stillMeant(*chosen)) &&
        dispatch(const_cast<CommandBarControl&>(*chosen)))
        ran = chosen;
    if (showing->request.closed) showing->request.closed(ran);
}

std::optional<CommandBars::Showing> CommandBars::takeShowing(PopupTicket ticket) {
    const auto found = std::find_if(showing_.begin(), showing_.end(), [ticket](const Showing& s) { return s.ticket == ticket; });
    if (found == showing_.end()) return std::nullopt;
    Showing taken = std::move(*found);
    showing_.erase(found);
    return taken;
}

void CommandBars::attachMenu(QMenu& menu, std::unique_ptr<CommandBar> bar) {
    // Drop the bars of menus that are gone or that get new contents now.
    std::erase_if(attached_, [&menu](const auto& entry) { return !entry.first || entry.first == &menu; });
    // No presenter answers for an attached menu, so its actions have to dispatch on their own
    // trigger.
    bar->dispatchOnTrigger_ = true;
    bar->renderInto(menu);
    attached_.emplace_back(QPointer<QMenu>(&menu), std::move(bar));
}

CommandBars::State& CommandBars::stateOf(int id) {
    auto found = states_.find(id);
    if (found == states_.end()) {
        // An ID joins order_ only together with its first state, so actionIds() lists it once, in
        // the order first seen.
        order_.append(id);
        found = states_.insert(id, State{});
    }
    return *found;
}

void CommandBars::addAction(int id) { stateOf(id); }

QList<int> CommandBars::actionIds() const { return order_; }

void CommandBars::setEnabled(int id, bool enabled) {
    // The state is kept even where no control has the ID yet: after setEnabled(7, false), a
    // control added later with ID 7 starts disabled.
    stateOf(id).enabled = enabled;
    for (CommandBarControl* control : live_.values(id)) applyState(*control);
}

// An ID not known yet reads as a default State and, unlike with stateOf(), is not recorded.
bool CommandBars::isEnabled(int id) const { return states_.value(id).enabled; }

void CommandBars::setChecked(int id, bool checked) {
    stateOf(id).checked = checked;
    for (CommandBarControl* control : live_.values(id)) applyState(*control);
}

bool CommandBars::isChecked(int id) const { return states_.value(id).checked; }

void CommandBars::setCaption(int id, const QString& caption) {
    // Captions are not part of the shared state: a control added later with this ID keeps the
    // caption it was given.
    for (CommandBarControl* control : live_.values(id)) control->setCaption(caption);
}

void CommandBars::setImageLists(const ImageList* small, const ImageList* large) {
    // The lists are kept as plain pointers and read again for every control registered later, so
    // they must stay alive until replaced; either may be null.
    small_ = small;
    large_ = large;
    for (CommandBarControl* control : live_) applyImage(*control);
}

void CommandBars::setShowToolTips(bool show) { showToolTips_ = show; }

void CommandBars::setPopupPresenter(std::shared_ptr<PopupPresenter> presenter) {
    presenter_ = presenter ? std::move(presenter) : std::make_shared<MenuPopupPresenter>();
}

bool CommandBars::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ChildAdded) {
        QObject* child = static_cast<QChildEvent*>(event)->child();
        // ChildAdded can come while the child is still being constructed, so it is asked for
        // isWidgetType() and not cast to a widget class.
        if (child->isWidgetType()) child->installEventFilter(this);
    }
    if (event->type() == QEvent::ToolTip && !showToolTips_) return true;
    return QObject::eventFilter(watched, event);
}

void CommandBars::registerControl(CommandBarControl& control) {
    stateOf(control.id());
    live_.insert(control.id(), &control);
    applyState(control);
    applyImage(control);
}

// Only this control's entry goes; the ID's state stays for the next control, such as that of a
// popup bar built anew.
void CommandBars::unregisterControl(CommandBarControl& control) { live_.remove(control.id(), &control); }

void CommandBars::applyState(CommandBarControl& control) const {
    const State state = states_.value(control.id());
    if (QMenu* menu = control.menu()) {
        menu->setEnabled(state.enabled);
        return;
    }
    QAction* action = control.action();
    action->setEnabled(state.enabled);
    // Plain buttons show a checked state only while it is set, so unchecked ones keep the
    // look of a plain item.
    const bool checkItem = control.type() == ControlType::CheckBox || control.type() == ControlType::RadioButton;
    action->setCheckable(checkItem || state.checked);
    // setChecked() emits toggled but not triggered, so setting the state here does not lead back
    // into onTriggered().
    action->setChecked(state.checked);
    if (control.type() == ControlType::RadioButton && !action->actionGroup()) {
        // A group makes the menu draw a radio mark; the program alone decides which is checked.
        auto* group = new QActionGroup(action);
        group->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
        group->addAction(action);
    }
}

void CommandBars::applyImage(CommandBarControl& control) const {
    const QString key = QString::number(control.iconId());
    // The root decides, so items in a toolbar's sub-menus also look in the large list first. With
    // icon ID 12 the key is "12"; where neither list has it, the empty icon clears an earlier
    // image.
    const bool onToolBar = control.parentBar().root().kind() == CommandBar::Kind::ToolBar;
    const ImageList* first = onToolBar ? large_ : small_;
    const ImageList* second = onToolBar ? small_ : large_;
    QIcon icon;
    if (first && first->contains(key)) {
        icon = first->icon(key);
    } else if (second && second->contains(key)) {
        icon = second->icon(key);
    }
    if (QMenu* menu = control.menu()) {
        menu->setIcon(icon);
    } else {
        control.action()->setIcon(icon);
    }
}

void CommandBars::onTriggered(CommandBarControl& control) {
    // Qt toggled a checkable action on its own; the shared state decides.
    applyState(control);
    // Popup bars leave the flag false: their choice runs through answered(), and a trigger of the
    // same action would run the command a second time.
    if (control.parentBar().root().dispatchOnTrigger_) dispatch(control);
}

bool CommandBars::dispatch(CommandBarControl& control) {
    // True means that execute was emitted; answered() reports a command as run on that ground.
    if (control.type() == ControlType::Popup || !isEnabled(control.id())) return false;
    applyState(control);
    emit execute(&control);
    return true;
}

}  // namespace controls
