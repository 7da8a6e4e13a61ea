#pragma once
// Connecting the program to its task database.

namespace mLogin {

/// Makes the file named by gDatabasePath the open task database: creates it when it is missing
/// and may be created, opens it shared and writable or, when it cannot be written, exclusive
/// and read-only, and upgrades a writable file of an older layout. True when a database is now
/// connected. A file that another program holds is not connected (False, nothing shown): the
/// availability is then Busy (storage/DatabaseAvailability.h), and the caller tries again later.
/// A path that names a folder, and at start a file that may not be read, give False without a
/// message: the options window that the start opens names the file (UnusableDatabaseMessage);
/// later a folder is named in a message here.
bool LoginCnn(bool FromStart);

/// Brings the file of the writable connection up to the current layout, as every writable
/// connection does before anything is written into it. A file that turns out not to be
/// writable after all (a full disk: the open itself needs no room) is opened read-only instead
/// and gDatabaseReadOnly is set (what comes due is then owed to it); any other failure is raised.
/// With `inBackground`, an upgrade that takes long runs on a connection of its own
/// (storage/BackgroundUpgrade.h): until it has ended the error of a busy file is raised, so that
/// the caller waits for the file, and the outcome is taken by the next call.
void UpgradeWritableConnection(bool inBackground = false);

}  // namespace mLogin
