#include "app/AccessLogin.h"

#include "app/AccessConnection.h"
#include "app/mMainAccess.h"
#include "core/ErrTrap.h"
#include "storage/StorageState.h"

namespace dbaccess {

AccessOutcome EstablishAccess(LoginPrompt& prompt) {
    gLoginAccepted = false;
    const bool wasNotConnected = gNotConnected;
    gNotConnected = true;
    const AccessOutcome outcome = ErrTrap::topLevel("access.EstablishAccess(prompt)", {}, [&] {
        ConnectForAccess(true);
        if (mMain::NeedPassword(false, false)) {
            prompt.showLogin();
            if (!gLoginAccepted) return AccessOutcome::Refused;
        }
        ConnectForAccess(gAccessReadOnly);
        return gAccessReadOnly ? AccessOutcome::ReadOnly : AccessOutcome::Full;
    }, AccessOutcome::Refused);
    if (outcome != AccessOutcome::Refused) gNotConnected = wasNotConnected;
    return outcome;
}

}  // namespace dbaccess
