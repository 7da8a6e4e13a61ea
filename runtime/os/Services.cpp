#include "runtime/os/Services.h"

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

#include <QCoreApplication>

namespace os {
namespace {

template <class Service, class Real>
Service& ensure(std::shared_ptr<Service>& slot) {
    if (!slot) slot = std::make_shared<Real>();
    return *slot;
}

template <class Service>
std::shared_ptr<Service> replace(std::shared_ptr<Service>& slot, std::shared_ptr<Service> service) {
    std::swap(slot, service);
    return service;
}

}  // namespace

LocaleInfo& Services::locale() { return ensure<LocaleInfo, QtLocaleInfo>(locale_); }
Launcher& Services::launcher() { return ensure<Launcher, DesktopLauncher>(launcher_); }
SoundDevice& Services::sound() { return ensure<SoundDevice, SdlSoundDevice>(sound_); }
SpecialFolders& Services::specialFolders() {
    return ensure<SpecialFolders, XdgSpecialFolders>(specialFolders_);
}
Screens& Services::screens() { return ensure<Screens, QtScreens>(screens_); }
MessageBoxes& Services::messageBoxes() { return ensure<MessageBoxes, QtMessageBoxes>(messageBoxes_); }
FileDialogs& Services::fileDialogs() { return ensure<FileDialogs, QtFileDialogs>(fileDialogs_); }
SecretStore& Services::secrets() {
    if (!secrets_) secrets_ = makeDefaultSecretStore(QCoreApplication::applicationName());
    return *secrets_;
}
TrayIcon& Services::trayIcon() { return ensure<TrayIcon, QtTrayIcon>(trayIcon_); }

DnsConfiguration& Services::dnsConfiguration() {
    return ensure<DnsConfiguration, ResolvConfDnsConfiguration>(dnsConfiguration_);
}

std::shared_ptr<LocaleInfo> Services::setLocale(std::shared_ptr<LocaleInfo> s) { return replace(locale_, std::move(s)); }
std::shared_ptr<Launcher> Services::setLauncher(std::shared_ptr<Launcher> s) { return replace(launcher_, std::move(s)); }
std::shared_ptr<SoundDevice> Services::setSound(std::shared_ptr<SoundDevice> s) { return replace(sound_, std::move(s)); }
std::shared_ptr<SpecialFolders> Services::setSpecialFolders(std::shared_ptr<SpecialFolders> s) {
    return replace(specialFolders_, std::move(s));
}
std::shared_ptr<Screens> Services::setScreens(std::shared_ptr<Screens> s) { return replace(screens_, std::move(s)); }
std::shared_ptr<MessageBoxes> Services::setMessageBoxes(std::shared_ptr<MessageBoxes> s) {
    return replace(messageBoxes_, std::move(s));
}
std::shared_ptr<FileDialogs> Services::setFileDialogs(std::shared_ptr<FileDialogs> s) {
    return replace(fileDialogs_, std::move(s));
}
std::shared_ptr<SecretStore> Services::setSecrets(std::shared_ptr<SecretStore> s) { return replace(secrets_, std::move(s)); }
std::shared_ptr<TrayIcon> Services::setTrayIcon(std::shared_ptr<TrayIcon> s) { return replace(trayIcon_, std::move(s)); }

std::shared_ptr<DnsConfiguration> Services::setDnsConfiguration(std::shared_ptr<DnsConfiguration> s) {
    return replace(dnsConfiguration_, std::move(s));
}

void Services::reset() { *this = Services(); }

Services& services() {
    static Services instance;
    return instance;
}

}  // namespace os
