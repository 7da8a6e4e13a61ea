#include "runtime/controls/ReportEntries.h"

#include <algorithm>
#include <utility>

namespace controls {

std::optional<int> ReportEntries::find(qint64 key) const {
    for (int entry = 0; entry < count(); ++entry)
        if (keyOf(entry) == key) return entry;
    return std::nullopt;
}

void ReportEntries::sortByItem(std::vector<int>& entries, int itemIndex, bool ascending) const {
    std::vector<std::pair<ReportSortKey, int>> keyed;
    keyed.reserve(entries.size());
    for (const int entry : entries) keyed.emplace_back(sortKeyOf(entry, itemIndex), entry);
    std::stable_sort(keyed.begin(), keyed.end(), [ascending](const auto& a, const auto& b) {
        const int order = compareSortKeys(a.first, b.first);
        return ascending ? order < 0 : order > 0;
    });
    for (size_t i = 0; i < keyed.size(); ++i) entries[i] = keyed[i].second;
}

}  // namespace controls
