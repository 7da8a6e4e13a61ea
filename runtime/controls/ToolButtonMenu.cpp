#include "runtime/controls/ToolButtonMenu.h"

#include <QAction>
#include <QEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QToolButton>

namespace controls {

namespace {

bool opensTheMenu(const QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: return static_cast<const QMouseEvent*>(event)->button() == Qt::LeftButton;
    case QEvent::Shortcut: return true;
    case QEvent::KeyPress: {
        const auto* key = static_cast<const QKeyEvent*>(event);
        if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
        return key->key() == Qt::Key_Space || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter ||
               key->key() == Qt::Key_Down;
    }
    default: return false;
    }
}

/// Opens the button's menu itself, before the button's own press would.
class MenuOpener final : public QObject {
public:
    explicit MenuOpener(QToolButton& button) : QObject(&button), button_(button) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != &button_ || !opensTheMenu(event)) return QObject::eventFilter(watched, event);
        if (button_.isEnabled()) openMenuBelow(button_);
        return true;
    }

private:
    QToolButton& button_;
};

}  // namespace

QMenu* menuOf(const QToolButton& button) {
    // A toolbar's button carries the menu of its action, which QToolButton::menu() does not name.
    if (QMenu* own = button.menu()) return own;
    return button.defaultAction() != nullptr ? button.defaultAction()->menu<QMenu*>() : nullptr;
}

void openMenuWithoutWaiting(QToolButton& button) {
    if (button.findChild<MenuOpener*>(QString(), Qt::FindDirectChildrenOnly) != nullptr) return;
    button.installEventFilter(new MenuOpener(button));
}

void openMenuBelow(QToolButton& button) {
    QMenu* menu = menuOf(button);
    if (menu == nullptr || menu->isVisible()) return;
    // The button looks pressed while its menu is open, as Qt's own opening shows it.
    button.setDown(true);
    QObject::connect(menu, &QMenu::aboutToHide, &button, [&button] { button.setDown(false); }, Qt::SingleShotConnection);
    menu->popup(button.mapToGlobal(QPoint(0, button.height())));
}

}  // namespace controls
