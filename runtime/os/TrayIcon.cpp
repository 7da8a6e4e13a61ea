/*
 * Drives one QSystemTrayIcon and one QMenu, both kept for the object's whole life; add() and
 * remove() only show and hide that icon. Its visibility is the shown state that modify(),
 * geometry() and showBalloon() check first, so they do nothing until add() has succeeded. Qt's
 * signals lead back into the base class, which calls the installed handlers.
 */
#include "runtime/os/TrayIcon.h"

#include <QMenu>
#include <QSystemTrayIcon>

namespace os {

void TrayIcon::buildMenu(QMenu& menu) const {
    // Clearing comes even without a builder, so an empty builder leaves an empty menu; actions the
    // menu owns are deleted here, so a builder must not keep pointers to them.
    menu.clear();
    if (menuBuilder_) menuBuilder_(menu);
}

QString balloonTitle(const QString& title) { return title.left(kBalloonTitleLength); }

QString balloonText(const QString& text) { return text.left(kBalloonTextLength); }

namespace {

QSystemTrayIcon::MessageIcon messageIconOf(int iconKind) {
    switch (iconKind) {
    case 1: return QSystemTrayIcon::Information;
    case 2: return QSystemTrayIcon::Warning;
    case 3: return QSystemTrayIcon::Critical;
    default: return QSystemTrayIcon::NoIcon;
    }
}

}  // namespace

QtTrayIcon::QtTrayIcon() : menu_(std::make_unique<QMenu>()), icon_(std::make_unique<QSystemTrayIcon>()) {
    icon_->setContextMenu(menu_.get());
    QObject::connect(menu_.get(), &QMenu::aboutToShow, menu_.get(), [this] { buildMenu(*menu_); });
    QObject::connect(icon_.get(), &QSystemTrayIcon::activated, icon_.get(),
                     [this](QSystemTrayIcon::ActivationReason reason) {
                         // Other reasons, such as a middle click or the context menu request,
                         // reach no handler.
                         if (reason == QSystemTrayIcon::Trigger) clicked(TrayClick::Single);
                         if (reason == QSystemTrayIcon::DoubleClick) clicked(TrayClick::Double);
                     });
}

QtTrayIcon::~QtTrayIcon() {
    icon_->hide();
    // setContextMenu() takes no ownership, so the icon goes while its menu still exists.
    icon_.reset();
}

bool QtTrayIcon::isAvailable() const { return QSystemTrayIcon::isSystemTrayAvailable(); }

bool QtTrayIcon::add(const QString&, const QIcon& image, const QString& tip) {
    if (!isAvailable()) return false;
    icon_->setIcon(image);
    icon_->setToolTip(tip);
    icon_->show();
    return true;
}

bool QtTrayIcon::modify(const QString&, const QIcon& image, const QString& tip) {
    if (!icon_->isVisible()) return false;
    icon_->setIcon(image);
    icon_->setToolTip(tip);
    return true;
}

void QtTrayIcon::remove() { icon_->hide(); }

bool QtTrayIcon::isShown() const { return icon_->isVisible(); }

QRect QtTrayIcon::geometry() const { return icon_->isVisible() ? icon_->geometry() : QRect(); }

void QtTrayIcon::showBalloon(const QString& title, const QString& text, int iconKind) {
    if (!icon_->isVisible()) return;
    icon_->showMessage(balloonTitle(title), balloonText(text), messageIconOf(iconKind), kBalloonMilliseconds);
}

void QtTrayIcon::setMenuBuilder(MenuBuilder builder) {
    TrayIcon::setMenuBuilder(std::move(builder));
    // The builder runs inside this call: whatever it captures must be ready by now.
    buildMenu(*menu_);
}

}  // namespace os
