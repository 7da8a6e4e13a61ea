#include "runtime/controls/PopupPresenter.h"

#include "runtime/controls/CommandBar.h"
#include "runtime/controls/MenuPlacement.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMenu>
#include <QProxyStyle>
#include <QScreen>
#include <QStyleFactory>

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

const CommandBarControl* MenuPopupPresenter::present(const CommandBar& bar, QPoint globalPos, int flags) {
    ScrollingMenuStyle style;  // outlives the menu
    QMenu menu;
    bar.renderInto(menu);
    menu.setStyle(&style);
    for (QMenu* subMenu : menu.findChildren<QMenu*>()) subMenu->setStyle(&style);
    QPoint at = globalPos;
    if (flags & popupflags::kAlignRight) at.rx() -= menu.sizeHint().width();
    const QRect button = bar.openerRect();
    if (button.isValid()) at = menuPlaceAtButton(menu.sizeHint(), button, workAreaAt(button));
    return bar.controlOf(menu.exec(at));
}

}  // namespace controls
