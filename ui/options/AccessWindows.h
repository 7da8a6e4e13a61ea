#pragma once
// How the rest of the program reaches the login, access-options and About windows.
//
// Start-up, right after mLogin::LoginCnn(True) and mAccess::DatabaseIsOk succeeded:
//
//   switch (options::EstablishAccess(nullptr)) {
//   case dbaccess::AccessOutcome::Refused: mMain::Closing(); return;   // cancelled or unreadable
//   case dbaccess::AccessOutcome::Full:
//   case dbaccess::AccessOutcome::ReadOnly: break;                     // gAccessReadOnly is set
//   }
//
// A switch to another database (open or create), right after connecting and testing it:
//
//   if (options::EstablishAccess(gForm1) == dbaccess::AccessOutcome::Refused) {
//       mCommon::Disconnect(); mCommon::NotConnected(true); return;
//   }
//   // then recompute gReadOnly (Form1::ROSwitch), refill and re-enable as before
//
// Any other reconnect of the same database (a move, the reconnect after clearing) keeps the
// access mode in force by calling dbaccess::ConnectForAccess(gAccessReadOnly) after it.

#include "app/AccessLogin.h"

class QWidget;

namespace options {

/// Decides the access to the database just connected, showing the login window (modal to
/// `owner`, or without owner at start-up) when the start-up mode has a password. See
/// dbaccess::EstablishAccess for what it sets and how it leaves the connection.
dbaccess::AccessOutcome EstablishAccess(QWidget* owner);

/// A command that needs full access was asked for in read-only access: shows the login for
/// full access (modal to `owner`) when full access has a password. True when full access is
/// now in force (the database open read-write unless the file opens only read-only).
bool RaiseToFullAccess(QWidget* owner);

/// Shows the access-options window modally, owned by `owner`. In read-only access the login
/// for full access is asked for first; with it refused, a database open read-only or none
/// connected it shows why and answers False instead.
bool OpenAccessOptions(QWidget* owner);

/// Shows the About window modeless, owned by `owner`, unless one is open (then nothing).
void OpenAbout(QWidget* owner);

}  // namespace options
