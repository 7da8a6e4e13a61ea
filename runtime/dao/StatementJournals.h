#pragma once
// Where the engine keeps the undo pages of a statement and of a savepoint (its statement
// journal): in memory, always, never in a temporary file.
//
// The engine's own choices each fail the program somewhere. Its file for them costs a system
// call per page written once the few pages it keeps in memory are passed (every stretch of a
// pass that records thousands of reminders passes them); its journal kept wholly in memory is
// a list of 1 KiB pieces that it walks from the start each time a statement inside a savepoint
// ends; and the pages it keeps in memory up to a larger threshold go to its file, past that
// threshold, in one write longer than its file layer takes (128 KiB): the statement fails as on
// a full disk (a large file's upgrade failed so at every try).
//
// So the engine keeps a journal in one piece of memory up to a threshold that the passes never
// reach, and a journal that passes it moves, whole, into a file of this layer that is memory
// too: the engine's file layer opens every other file.

namespace dao::detail {

/// Makes the engine keep every statement journal in memory, in every connection opened after
/// it. Call once, before the engine's first connection (sqlite3_config must come first).
void keepStatementJournalsInMemory();

}  // namespace dao::detail
