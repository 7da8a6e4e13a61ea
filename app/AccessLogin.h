#pragma once
// Deciding the access mode of a task database that was just connected: at start-up and after
// every switch to another database file (open, create). The login window is reached through
// LoginPrompt, which the windows' layer gives (ui/options/AccessLogin.h).
//
// While the access is being decided the database is closed to writes: it is opened read-only
// before the login window shows, and gNotConnected is True, so neither a timer nor a command
// works on a protected database before its password is given.

namespace dbaccess {

enum class AccessOutcome {
    Full,      ///< full access; the database is open read-write (unless the file opens only read-only)
    ReadOnly,  ///< read-only access; the database is open read-only
    Refused,   ///< cancelled, or the access settings could not be read (reported)
};

/// Shows the login window modally and returns when it has closed. The window sets
/// gLoginAccepted and, for an accepted password, gAccessReadOnly.
class LoginPrompt {
public:
    virtual ~LoginPrompt() = default;
    virtual void showLogin() = 0;
    /// The login asked for by a command that needs full access: full access preselected.
    virtual void showFullAccessLogin() { showLogin(); }
};

/// Call right after mLogin::LoginCnn and mAccess::DatabaseIsOk succeeded. Resets
/// gLoginAccepted; asks mMain::NeedPassword with (False, False) and shows the login through
/// `prompt` when it answers True; then reconnects the database for the mode decided
/// (dbaccess::ConnectForAccess) and puts gNotConnected back as it was. On Refused the database
/// stays open read-only and gNotConnected stays True: the caller disconnects it (database
/// switch) or ends the program (start-up). A failure is reported here and answers Refused.
/// gReadOnly is not recomputed: the caller runs its read-only switch afterwards.
AccessOutcome EstablishAccess(LoginPrompt& prompt);

/// A user in read-only access asks for full access (a command that needs it): no combination
/// of access settings may leave the running program without a way there. Asks
/// mMain::NeedPassword with (True, True) and shows the login for full access through `prompt`
/// when full access has a password. Full: gAccessReadOnly is False and the database is open
/// read-write (unless the file opens only read-only). ReadOnly: the login was cancelled or
/// refused, or the user chose read-only access again; nothing changed. Errors pass on, with
/// read-only access still in force.
AccessOutcome RaiseToFullAccess(LoginPrompt& prompt);

}  // namespace dbaccess
