#pragma once
// A date in the storage form read from Latin-1 text: a stored date's bytes, read without making a
// string of them first (a long list reads several dates a row).

#include "runtime/vb/VbDate.h"

#include <QLatin1StringView>
#include <optional>

namespace vb {

/// VbDate::fromStorageText of the text.
std::optional<VbDate> StorageTextDate(QLatin1StringView text);

}  // namespace vb
