/*
 * Decides from the access settings stored in gDatabase whether a login must ask for a password;
 * both functions read them afresh on each call, so a changed password counts at once.
 */
#include "app/mMainAccess.h"

#include "app/AccessMode.h"
#include "core/ErrTrap.h"
#include "storage/StorageState.h"

bool gLoginAccepted = false;

namespace mMain {

bool NeedPassword(bool pModeFromMenu, bool pFullMode) {
    return ErrTrap::passOn("mMain.NeedPassword(pModeFromMenu,pFullMode)",
                           ErrTrap::args(pModeFromMenu, pFullMode), [&] {
        const dbaccess::AccessSettings settings = dbaccess::ReadAccessMode(gDatabase);
        // pFullMode counts only with pModeFromMenu: (false, true) still asks about the start-up
        // mode.
        const dbaccess::Mode mode = pModeFromMenu ? (pFullMode ? dbaccess::Mode::Full : dbaccess::Mode::ReadOnly)
                                                : settings.startUpMode();
        if (settings.password(mode).isSet()) return true;
        // Set only here, once no password stands in the way.
        gAccessReadOnly = mode == dbaccess::Mode::ReadOnly;
        return false;
    });
}

bool LoginNeedsPassword() {
    return ErrTrap::passOn("mMain.LoginNeedsPassword", {}, [] {
        const dbaccess::AccessSettings settings = dbaccess::ReadAccessMode(gDatabase);
        return settings.password(settings.startUpMode()).isSet();
    });
}

}  // namespace mMain
