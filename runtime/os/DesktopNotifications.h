#pragma once
// The desktop's notification service (org.freedesktop.Notifications on the session bus): the
// messages that would be balloons at the tray icon, for desktops without a notification area.
//
// Contract: notify() hands a message to the service without waiting for it and says whether a
// service is there to take it (false: nothing was shown). The title and text are cut as the
// balloon's are; the icon kind is the balloon's (0 none, 1 information, 2 warning, 3 error).

#include <QString>
#include <memory>

namespace os {

class DesktopNotifications {
public:
    virtual ~DesktopNotifications() = default;
    virtual bool notify(const QString& title, const QString& text, int iconKind) = 0;
};

/// The service on the session bus, when one runs there or the bus can start one. The bus is
/// asked whether one is there only while none is known; its signals tell when a known one
/// leaves. A message to a service that is there never waits for the bus or the service.
class DBusNotifications : public DesktopNotifications {
public:
    DBusNotifications();
    ~DBusNotifications() override;
    DBusNotifications(const DBusNotifications&) = delete;
    DBusNotifications& operator=(const DBusNotifications&) = delete;

    bool notify(const QString& title, const QString& text, int iconKind) override;

private:
    struct Presence;
    std::unique_ptr<Presence> presence_;
};

}  // namespace os
