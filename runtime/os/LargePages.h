#pragma once
// Memory that a long list fills at once in large pages: each fresh page the system gives costs
// a fault, and a large page (2 MiB) takes the place of 512 small ones. Only the whole large
// pages inside the range are asked for, and only where the system lets a program ask; what was
// written before stays as it is.

#include <cstddef>

namespace os {

/// The size of a large page.
inline constexpr std::size_t kLargePageBytes = std::size_t(2) << 20;

/// Asks for the whole large pages within [begin, begin + bytes) to be given as large pages when
/// they are first written; nothing where the system does not give them.
void AdviseLargePages(const void* begin, std::size_t bytes);

}  // namespace os
