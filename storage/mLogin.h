#pragma once
// Connecting the program to its task database.

namespace mLogin {

/// Makes the file named by gDatabasePath the open task database: creates it when it is missing
/// and may be created, opens it shared and writable or else exclusive and read-only, and
/// upgrades a writable file of an older layout. True when a database is now connected.
bool LoginCnn(bool FromStart);

}  // namespace mLogin
