#include "storage/ClearCommandHost.h"

#include "runtime/registry/Registry.h"
#include "storage/StorageState.h"

namespace storage {

namespace {

/// Without a main window there are no lists, popups or windows to touch.
class WindowlessHost final : public ClearCommandHost {
public:
    void NotConnected(bool mode) override { gNotConnected = mode; }
    void emptyLists() override {}
    void closePopups() override {}
    void unloadReminderWindows() override {}
    void closeTaskEditors() override {}
    void updateSelectedTab() override {}
    void unloadMainWindow() override {}
};

}  // namespace

ClearCommandHost& clearCommandHost() {
    return registry::get<ClearCommandHost>([] { return std::make_shared<WindowlessHost>(); });
}

}  // namespace storage
