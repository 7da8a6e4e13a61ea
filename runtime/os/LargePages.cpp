#include "runtime/os/LargePages.h"

#include <cstdint>
#include <sys/mman.h>

namespace os {

void AdviseLargePages(const void* begin, std::size_t bytes) {
    const auto first = reinterpret_cast<std::uintptr_t>(begin);
    const std::uintptr_t from = (first + kLargePageBytes - 1) & ~std::uintptr_t(kLargePageBytes - 1);
    const std::uintptr_t to = (first + bytes) & ~std::uintptr_t(kLargePageBytes - 1);
    // A system without them refuses the advice, and the pages stay small: nothing is lost.
    if (to > from) (void)madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
}

}  // namespace os
