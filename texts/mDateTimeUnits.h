#pragma once
// The words of the lead-time units ("minutes", "hour" ...) in the interface language.

#include <QString>

namespace mDateTime {

/// The word of lead-time unit `i` (0 minutes .. 4 months) as it stands in a sentence (lower
/// case in English, "Minuten" in German), singular for a count of exactly 1; the empty text for
/// another unit.
QString BeforeConvert(const qint16& count, const qint16& i);

}  // namespace mDateTime
