#include "storage/ClearCommandHost.h"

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
    void updateSelectedTab() override {}
    void unloadMainWindow() override {}
};

WindowlessHost& windowlessHost() {
    static WindowlessHost host;
    return host;
}

ClearCommandHost* installed = nullptr;

}  // namespace

ClearCommandHost& clearCommandHost() { return installed ? *installed : windowlessHost(); }

ClearCommandHost* setClearCommandHost(ClearCommandHost* host) {
    ClearCommandHost* previous = installed;
    installed = host;
    return previous;
}

}  // namespace storage
