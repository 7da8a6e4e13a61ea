#pragma once
// The words of the lead-time units ("minutes", "hour" ...) in the interface language.

#include <QString>

namespace mDateTime {

/// The lower-case word of lead-time unit `i` (0 minutes .. 4 months), singular for a count of
/// exactly 1; the empty text for another unit.
QString BeforeConvert(const qint16& count, const qint16& i);

}  // namespace mDateTime
