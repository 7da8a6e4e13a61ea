#include "runtime/controls/PopupPresenter.h"

#include "runtime/controls/CommandBar.h"
#include "runtime/controls/MenuPlacement.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QMenu>
#include <QPointer>
#include <QProxyStyle>
#include <QScreen>
#include <QStyleFactory>

#include <algorithm>

namespace controls {
namespace {

/// The key of the style the application draws with, under any wrapper of its own.
QString applicationStyleKey() {
    const QStyle* style = QApplication::style();
    while (const auto* wrapper = qobject_cast<const QProxyStyle*>(style)) {
        if (wrapper->baseStyle() == nullptr || wrapper->baseStyle() == style) break;
        style = wrapper->baseStyle();
    }
    return style->name();
}

/// The application's style, but menus taller than the screen scroll in one column instead of
/// breaking into columns across the screen.
class ScrollingMenuStyle : public QProxyStyle {
public:
    ScrollingMenuStyle() : QProxyStyle(QStyleFactory::create(applicationStyleKey())) {}
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returned) const override {
        if (hint == SH_Menu_Scrollable) return 1;
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }
};

/// The work area of the screen the button stands on.
QRect workAreaAt(const QRect& button) {
    const QScreen* screen = QGuiApplication::screenAt(button.center());
    if (screen == nullptr) screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->availableGeometry() : QRect();
}

}  // namespace

/// One menu on the screen, with what it answers to.
class MenuPopupPresenter::Shown : public QObject {
public:
    Shown(const CommandBar& bar, Answer answer) : bar_(bar), answer_(std::move(answer)) {
        bar_.renderInto(menu_);
        menu_.setStyle(&style_);
        for (QMenu* subMenu : menu_.findChildren<QMenu*>()) subMenu->setStyle(&style_);
    }

    const CommandBar& bar() const { return bar_; }
    QMenu& menu() { return menu_; }
    Answer takeAnswer() { return std::move(answer_); }
    void choose(QAction* action) { chosen_ = action; }
    const CommandBarControl* chosen() const { return bar_.controlOf(chosen_); }

private:
    const CommandBar& bar_;
    Answer answer_;
    QPointer<QAction> chosen_;
    ScrollingMenuStyle style_;  // outlives the menu, made before it
    QMenu menu_;
};

MenuPopupPresenter::MenuPopupPresenter() = default;
MenuPopupPresenter::~MenuPopupPresenter() = default;

void MenuPopupPresenter::present(const CommandBar& bar, QPoint globalPos, int flags, Answer answer) {
    withdraw(bar);
    auto shown = std::make_unique<Shown>(bar, std::move(answer));
    Shown* const raw = shown.get();
    QMenu& menu = raw->menu();
    QPoint at = globalPos;
    if (flags & popupflags::kAlignRight) at.rx() -= menu.sizeHint().width();
    const QRect button = bar.openerRect();
    if (button.isValid()) at = menuPlaceAtButton(menu.sizeHint(), button, workAreaAt(button));
    QObject::connect(&menu, &QMenu::triggered, raw, [raw](QAction* action) { raw->choose(action); });
    // The menu closes before it says what was chosen: the answer goes once both are done, from
    // the event loop, where the command it runs waits for nothing of the menu's.
    QObject::connect(&menu, &QMenu::aboutToHide, raw, [this, raw] {
        QMetaObject::invokeMethod(raw, [this, raw] { deliver(raw); }, Qt::QueuedConnection);
    });
    shown_.push_back(std::move(shown));
    menu.popup(at);
}

void MenuPopupPresenter::deliver(Shown* shown) {
    std::unique_ptr<Shown> closed = takeOut(shown);
    if (!closed) return;  // withdrawn, or answered already
    const CommandBarControl* chosen = closed->chosen();
    Answer told = closed->takeAnswer();
    // The menu goes after this turn: it is the object whose queued call runs now.
    closed.release()->deleteLater();
    if (told) told(chosen);
}

void MenuPopupPresenter::withdraw(const CommandBar& bar) {
    const auto found = std::find_if(shown_.begin(), shown_.end(), [&bar](const auto& shown) { return &shown->bar() == &bar; });
    if (found == shown_.end()) return;
    std::unique_ptr<Shown> gone = takeOut(found->get());
    // Closed without a word: its closing asks for no answer.
    QObject::disconnect(&gone->menu(), &QMenu::aboutToHide, gone.get(), nullptr);
    gone->menu().hide();
}

std::unique_ptr<MenuPopupPresenter::Shown> MenuPopupPresenter::takeOut(const Shown* shown) {
    const auto found = std::find_if(shown_.begin(), shown_.end(), [shown](const auto& own) { return own.get() == shown; });
    if (found == shown_.end()) return nullptr;
    std::unique_ptr<Shown> taken = std::move(*found);
    shown_.erase(found);
    return taken;
}

}  // namespace controls
