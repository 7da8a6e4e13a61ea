#include "runtime/os/DesktopNotifications.h"

#include "runtime/os/TrayIcon.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusServiceWatcher>
#include <QVariantMap>

namespace os {

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");

/// The freedesktop icon name of a balloon's icon kind.
QString iconName(int iconKind) {
    switch (iconKind) {
    case 1: return QStringLiteral("dialog-information");
    case 2: return QStringLiteral("dialog-warning");
    case 3: return QStringLiteral("dialog-error");
    default: return {};
    }
}

bool serviceThere(const QDBusConnection& bus) {
    const QDBusConnectionInterface* daemon = bus.interface();
    if (daemon == nullptr) return false;
    if (daemon->isServiceRegistered(kService).value()) return true;
    // A notification daemon is often started by the bus on the first message.
    return daemon->activatableServiceNames().value().contains(kService);
}

}  // namespace

/// Whether the service is there, as the bus last said: asked once while none is known, then
/// kept from the bus's signals, so that the messages themselves never wait for an answer.
struct DBusNotifications::Presence {
    explicit Presence(const QDBusConnection& bus)
        : watcher(kService, bus,
                  QDBusServiceWatcher::WatchForRegistration | QDBusServiceWatcher::WatchForUnregistration) {
        QObject::connect(&watcher, &QDBusServiceWatcher::serviceRegistered, &watcher, [this] { there = true; });
        QObject::connect(&watcher, &QDBusServiceWatcher::serviceUnregistered, &watcher, [this] { there = false; });
    }

    QDBusServiceWatcher watcher;
    bool there = false;
};

DBusNotifications::DBusNotifications() = default;
DBusNotifications::~DBusNotifications() = default;

bool DBusNotifications::notify(const QString& title, const QString& text, int iconKind) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return false;
    if (!presence_) presence_ = std::make_unique<Presence>(bus);
    if (!presence_->there) presence_->there = serviceThere(bus);
    if (!presence_->there) return false;
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kService, QStringLiteral("Notify"));
    call << QCoreApplication::applicationName() << quint32(0) << iconName(iconKind) << balloonTitle(title)
         << balloonText(text) << QStringList() << QVariantMap() << qint32(kBalloonMilliseconds);
    // Sent without waiting for the answer: a slow service never holds up the window.
    return bus.send(call);
}

}  // namespace os
