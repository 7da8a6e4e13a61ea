#pragma once
// The clear-database command: every task, due reminder and history entry is deleted, the file
// compacted and connected again.

namespace mAccess {

/// Asks first; then closes the task editors (each asking about unsaved edits), clears in one
/// transaction, empties the lists, closes popups and reminder windows, compacts and reconnects
/// (or unloads the main window when that fails).
void ClearAndCompactDB();
/// Deletes the rows of the three task tables in one transaction; True once committed.
bool ClearDB();
/// The three DELETE statements (inside the caller's transaction).
void DeleteCD();

}  // namespace mAccess
