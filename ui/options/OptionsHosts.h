#pragma once
// What the options folder gives the rest of the program through the registry, installed by
// the start procedure for the program's life (InstallOptionsHosts):
// - mainwindow::AccessWindows: the login window (at start-up and after another database was
//   opened) and the About window;
// - mainwindow::DatabaseChoice: the options window on its database page when the start found
//   no usable database;
// - mRegSettings::OptionsWindowHost: the options window from the main window's commands;
// - storage::ClearCommandHost: what clearing the database does to the main window.

#include "ui/main/WindowOpeners.h"

#include "app/mRegSettings.h"
#include "storage/ClearCommandHost.h"

namespace options {

class OptionsAccessWindows final : public mainwindow::AccessWindows {
public:
    /// options::EstablishAccess, owned by the main window once it exists.
    bool login() override;
    /// options::RaiseToFullAccess.
    bool loginForFullAccess(QWidget* owner) override;
    void openAbout() override;
};

class OptionsDatabaseChoice final : public mainwindow::DatabaseChoice {
public:
    void askForDatabase(bool damaged) override;
};

class OptionsWindowOpener final : public mRegSettings::OptionsWindowHost {
public:
    bool isOptionsWindowLoaded() const override;
    void openOptionsWindow(bool laterMenuCall) override;
};

/// The main window's part of clearing the database.
class ClearCommandWindows final : public storage::ClearCommandHost {
public:
    void NotConnected(bool mode) override;
    void emptyLists() override;
    void closePopups() override;
    void unloadReminderWindows() override;
    void closeTaskEditors() override;
    void updateSelectedTab() override;
    void unloadMainWindow() override;
};

/// Installs the four hosts above in the registry.
void InstallOptionsHosts();

}  // namespace options
