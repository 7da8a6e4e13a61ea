/*
 * Settles the access to a connected database by asking mMain::NeedPassword, showing the prompt
 * when it says so, and then reopening the connection to match gAccessReadOnly. Both functions
 * clear gLoginAccepted before the prompt can show, so an acceptance left from an earlier login
 * does not count.
 */
#include "app/AccessLogin.h"

#include "app/AccessConnection.h"
#include "app/mMainAccess.h"
#include "core/ErrTrap.h"
#include "runtime/vb/VbError.h"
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
        // For a file marked gDatabaseReadOnly this leaves the connection read-only, yet full
        // access still answers Full below.
        ConnectForAccess(gAccessReadOnly);
        return gAccessReadOnly ? AccessOutcome::ReadOnly : AccessOutcome::Full;
    }, AccessOutcome::Refused);
    if (outcome != AccessOutcome::Refused) gNotConnected = wasNotConnected;
    return outcome;
}

AccessOutcome RaiseToFullAccess(LoginPrompt& prompt) {
    return ErrTrap::passOn("access.RaiseToFullAccess(prompt)", {}, [&] {
        if (!gAccessReadOnly) return AccessOutcome::Full;
        gLoginAccepted = false;
        if (mMain::NeedPassword(true, true)) {
            prompt.showFullAccessLogin();
            if (!gLoginAccepted) return AccessOutcome::ReadOnly;
        }
        if (gAccessReadOnly) return AccessOutcome::ReadOnly;
        // gAccessReadOnly is already False here, so a failed reopen has to set it again before the
        // error passes on.
        try {
            ConnectForAccess(false);
        } catch (const vb::VbError&) {
            gAccessReadOnly = true;  // the database was not opened for writing
            throw;
        }
        return AccessOutcome::Full;
    });
}

}  // namespace dbaccess
