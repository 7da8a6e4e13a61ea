#pragma once
// The host services the program uses, in one place: program code asks os::services() for them
// instead of calling Qt or the system directly, and tests install fakes. Each service lives in
// the program's one registry (runtime/registry/Registry.h); these getters name the real
// service that is made on first use, and the setters are the registry's install.
//
//   os::services().launcher().openUrl(url);
//   auto previous = os::services().setLauncher(std::make_shared<FakeLauncher>());
//   os::ScopedService<os::Launcher, &os::Services::setLauncher> installed(fake);  // a scope

#include <memory>

namespace os {

class LocaleInfo;
class Launcher;
class SoundDevice;
class SpecialFolders;
class Screens;
class MessageBoxes;
class FileDialogs;
class SecretStore;
class DnsConfiguration;
class TrayIcon;
class DesktopNotifications;

class Services {
public:
    // Each getter creates the real service on first use.
    LocaleInfo& locale();
    Launcher& launcher();
    SoundDevice& sound();
    SpecialFolders& specialFolders();
    Screens& screens();
    MessageBoxes& messageBoxes();
    FileDialogs& fileDialogs();
    SecretStore& secrets();
    DnsConfiguration& dnsConfiguration();
    TrayIcon& trayIcon();
    DesktopNotifications& notifications();

    // Each setter installs a service (nullptr: the real one again) and returns the previous.
    std::shared_ptr<LocaleInfo> setLocale(std::shared_ptr<LocaleInfo> service);
    std::shared_ptr<Launcher> setLauncher(std::shared_ptr<Launcher> service);
    std::shared_ptr<SoundDevice> setSound(std::shared_ptr<SoundDevice> service);
    std::shared_ptr<SpecialFolders> setSpecialFolders(std::shared_ptr<SpecialFolders> service);
    std::shared_ptr<Screens> setScreens(std::shared_ptr<Screens> service);
    std::shared_ptr<MessageBoxes> setMessageBoxes(std::shared_ptr<MessageBoxes> service);
    std::shared_ptr<FileDialogs> setFileDialogs(std::shared_ptr<FileDialogs> service);
    std::shared_ptr<SecretStore> setSecrets(std::shared_ptr<SecretStore> service);
    std::shared_ptr<DnsConfiguration> setDnsConfiguration(std::shared_ptr<DnsConfiguration> service);
    std::shared_ptr<TrayIcon> setTrayIcon(std::shared_ptr<TrayIcon> service);
    std::shared_ptr<DesktopNotifications> setNotifications(std::shared_ptr<DesktopNotifications> service);

    /// Drops every service of the registry (the real ones are made again on next use): before
    /// the process ends, so that the sound output closes while SDL is still there, and between
    /// tests.
    void reset();
};

Services& services();

/// Installs a service for the lifetime of this object and puts the previous one back after.
template <class Service, auto Setter>
class ScopedService {
public:
    explicit ScopedService(std::shared_ptr<Service> service)
        : previous_((services().*Setter)(std::move(service))) {}
    ~ScopedService() { (services().*Setter)(std::move(previous_)); }
    ScopedService(const ScopedService&) = delete;
    ScopedService& operator=(const ScopedService&) = delete;

private:
    std::shared_ptr<Service> previous_;
};

}  // namespace os
