/*
 * Gives a popup window an accessibility tree whose children are addressed by slot, not tied to an
 * item. The installed factory wraps the window in an interface, which makes the part for a slot
 * when first asked and keeps its ID. The part looks its item up anew in clickablePositions() for
 * each name, rectangle or press, so what it stands for can change as the popup's items change.
 */
#include "runtime/controls/PopupAccessible.h"

#include "runtime/controls/DesktopPopup.h"
#include "runtime/controls/PopupWindow.h"

#include <QAccessibleWidget>
#include <QPointer>
#include <map>

namespace controls {
namespace {

/// One link or button of a popup, or its close button: found again by its slot among the
/// popup's clickable items on every question, because the items change while the popup lives.
class PopupPartAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    PopupPartAccessible(PopupWindow* window, int slot) : window_(window), slot_(slot) {}

    // A slot can run out as items stop being clickable: with two clickable items slots 0 to 2 are
    // valid, with one left slot 2 is not. The QPointer covers a window that is already destroyed.
    bool isValid() const override { return window_ && slot_ <= lastSlot(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return window_ ? window_->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(window_.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    void setText(QAccessible::Text, const QString&) override {}

    QString text(QAccessible::Text kind) const override {
        if (kind != QAccessible::Name || !isValid()) return {};
        return isCloseButton() ? window_->popup().closeText() : item().accessibleName();
    }
    QRect rect() const override {
        if (!isValid()) return {};
        return window_->toScreen(isCloseButton() ? window_->closeButtonRect() : item().rect());
    }
    QAccessible::Role role() const override {
        return !isCloseButton() && isValid() && item().isHyperlink() ? QAccessible::Link : QAccessible::PushButton;
    }
    QAccessible::State state() const override {
        QAccessible::State state;
        state.invisible = !window_ || !window_->isVisible();
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        // The cast must come before the conversion to void*: the second base class lies at another
        // address than the object, and Qt turns the void* straight back into an action interface.
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }
    void doAction(const QString& action) override {
        if (action != pressAction() || !isValid()) return;
        if (isCloseButton()) window_->popup().userClose();
        else window_->popup().userClick(window_->clickablePositions().at(slot_));
    }

private:
    // The slot after the clickable items is the close button's: items at positions 1 and 3 take
    // slots 0 and 1, and the close button takes slot 2.
    int lastSlot() const { return int(window_->clickablePositions().size()); }
    bool isCloseButton() const { return slot_ == lastSlot(); }
    // Needs a live window and a slot below lastSlot(), as at() takes no index past the end.
    const PopupItem& item() const { return window_->popup().item(window_->clickablePositions().at(slot_)); }

    QPointer<PopupWindow> window_;
    int slot_;
};

/// The popup window: its clickable items in their order, then the close button.
class PopupWindowAccessible : public QAccessibleWidget {
public:
    explicit PopupWindowAccessible(PopupWindow* window) : QAccessibleWidget(window, QAccessible::Window) {}
    ~PopupWindowAccessible() override {
        // Qt owns registered interfaces under their IDs, so they are deleted through it.
        for (const auto& [slot, id] : parts_) QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override { return int(popupWindow()->clickablePositions().size()) + 1; }
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= childCount()) return nullptr;
        // A part is registered once per slot and then reused, so repeated questions get the same
        // interface.
        auto found = parts_.find(index);
        if (found == parts_.end()) {
            const QAccessible::Id id = QAccessible::registerAccessibleInterface(new PopupPartAccessible(popupWindow(), index));
            found = parts_.emplace(index, id).first;
        }
        return QAccessible::accessibleInterface(found->second);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        // A part made while there were more clickable items stays in the map, but counts as no
        // child once its slot is past the end.
        for (const auto& [slot, id] : parts_)
            if (QAccessible::accessibleInterface(id) == child) return slot < childCount() ? slot : -1;
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        for (int index = 0; index < childCount(); ++index)
            if (QAccessibleInterface* part = child(index); part->rect().contains(x, y)) return part;
        return nullptr;
    }

private:
    PopupWindow* popupWindow() const { return static_cast<PopupWindow*>(widget()); }

    mutable std::map<int, QAccessible::Id> parts_;
};

QAccessibleInterface* popupFactory(const QString& className, QObject* object) {
    // The cast below relies on this name check; nullptr tells Qt that this factory does not serve
    // the object.
    if (className != QLatin1String("controls::PopupWindow") || !object || !object->isWidgetType()) return nullptr;
    return new PopupWindowAccessible(static_cast<PopupWindow*>(object));
}

}  // namespace

void installPopupAccessibility() {
    // The static's initializer runs on the first call only, so the factory is installed once
    // however many popup windows are constructed.
    static const bool installed = [] {
        QAccessible::installFactory(popupFactory);
        return true;
    }();
    (void)installed;
}

}  // namespace controls
