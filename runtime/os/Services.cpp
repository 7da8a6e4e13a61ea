/*
 * Gives the program its operating system services and lets tests or callers swap them. The getters
 * ask the registry, which makes the real implementation on first use; the setters install another
 * one and return the previous. The methods here keep no service themselves: the registry holds
 * them.
 */
#include "runtime/os/Services.h"

#include "runtime/os/DesktopNotifications.h"
#include "runtime/os/DnsConfiguration.h"
#include "runtime/os/FileDialogs.h"
#include "runtime/os/Launcher.h"
#include "runtime/os/LocaleInfo.h"
#include "runtime/os/MessageBoxes.h"
#include "runtime/os/Screens.h"
#include "runtime/os/SdlSoundDevice.h"
#include "runtime/os/SecretStore.h"
#include "runtime/os/SpecialFolders.h"
#include "runtime/os/TrayIcon.h"
#include "runtime/registry/Registry.h"

#include <QCoreApplication>

namespace os {
namespace {

/// The registry's service, or the real one `Real` made on first use.
template <class Service, class Real>
Service& ensure() {
    // Filed under the interface type, not under Real, so that a replacement installed for the same
    // interface is found by the same getter.
    return registry::get<Service>([] { return std::make_shared<Real>(); });
}

/// Installs `service` in the registry (nullptr: the real one again); returns the previous.
template <class Service>
std::shared_ptr<Service> replace(std::shared_ptr<Service> service) {
    // The caller can keep the returned pointer and pass it back later to restore the earlier
    // service.
    return registry::install<Service>(std::move(service));
}

}  // namespace

// The reference returned by these getters does not own the service: fetch it again after a setter
// or reset() instead of keeping it.
LocaleInfo& Services::locale() { return ensure<LocaleInfo, QtLocaleInfo>(); }
Launcher& Services::launcher() { return ensure<Launcher, DesktopLauncher>(); }
// Making the device is cheap: SDL is loaded only when a file is opened.
SoundDevice& Services::sound() { return ensure<SoundDevice, SdlSoundDevice>(); }
SpecialFolders& Services::specialFolders() {
    return ensure<SpecialFolders, XdgSpecialFolders>();
}
Screens& Services::screens() { return ensure<Screens, QtScreens>(); }
MessageBoxes& Services::messageBoxes() { return ensure<MessageBoxes, QtMessageBoxes>(); }
FileDialogs& Services::fileDialogs() { return ensure<FileDialogs, QtFileDialogs>(); }
// Does not go through ensure(), since the default store is built by a function that needs a
// service name. The application name is read when the store is made, so it must be set before the
// first call.
SecretStore& Services::secrets() {
    return registry::get<SecretStore>(
        [] { return makeDefaultSecretStore(QCoreApplication::applicationName()); });
}
TrayIcon& Services::trayIcon() { return ensure<TrayIcon, QtTrayIcon>(); }
DesktopNotifications& Services::notifications() { return ensure<DesktopNotifications, DBusNotifications>(); }

DnsConfiguration& Services::dnsConfiguration() {
    return ensure<DnsConfiguration, ResolvConfDnsConfiguration>();
}

// The interface is deduced from the parameter's type, so the setters need not name it.
std::shared_ptr<LocaleInfo> Services::setLocale(std::shared_ptr<LocaleInfo> s) { return replace(std::move(s)); }
std::shared_ptr<Launcher> Services::setLauncher(std::shared_ptr<Launcher> s) { return replace(std::move(s)); }
std::shared_ptr<SoundDevice> Services::setSound(std::shared_ptr<SoundDevice> s) { return replace(std::move(s)); }
std::shared_ptr<SpecialFolders> Services::setSpecialFolders(std::shared_ptr<SpecialFolders> s) {
    return replace(std::move(s));
}
std::shared_ptr<Screens> Services::setScreens(std::shared_ptr<Screens> s) { return replace(std::move(s)); }
std::shared_ptr<MessageBoxes> Services::setMessageBoxes(std::shared_ptr<MessageBoxes> s) {
    return replace(std::move(s));
}
std::shared_ptr<FileDialogs> Services::setFileDialogs(std::shared_ptr<FileDialogs> s) {
    return replace(std::move(s));
}
// secretRequestOpen() looks up the same registry entry, so questions wait for the requests of the
// store installed here.
std::shared_ptr<SecretStore> Services::setSecrets(std::shared_ptr<SecretStore> s) { return replace(std::move(s)); }
std::shared_ptr<TrayIcon> Services::setTrayIcon(std::shared_ptr<TrayIcon> s) { return replace(std::move(s)); }
std::shared_ptr<DesktopNotifications> Services::setNotifications(std::shared_ptr<DesktopNotifications> s) {
    return replace(std::move(s));
}
std::shared_ptr<DnsConfiguration> Services::setDnsConfiguration(std::shared_ptr<DnsConfiguration> s) {
    return replace(std::move(s));
}

void Services::reset() { registry::resetAll(); }

Services& services() {
    // Made at the first call, so it can be used during the start of other static objects.
    static Services instance;
    return instance;
}

}  // namespace os
