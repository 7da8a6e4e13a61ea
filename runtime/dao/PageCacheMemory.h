#pragma once
// How the engine takes the memory of its page caches: one page at a time, as a page is read.
//
// By default a connection whose cache is empty takes room for twenty pages in one piece at its
// next read, some 90 KiB, and writes into each of them. The program gives every cache back
// while it waits (Database::ReleaseMemory), and then looks at its files every few seconds (has
// another copy written?): each look read one page and took the whole room again. Taken page by
// page, a look costs the pages it reads.

namespace dao::detail {

/// Makes every connection take its cache's pages one by one. Call before the engine starts
/// (sqlite3_config must come first); later, the call changes nothing.
void takeCachePagesOneByOne();

}  // namespace dao::detail
