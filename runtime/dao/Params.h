#pragma once
// The values bound to the `?` placeholders of a statement, in order.

#include "runtime/vb/Variant.h"

#include <vector>

namespace dao {

using Params = std::vector<vb::Variant>;

}  // namespace dao
