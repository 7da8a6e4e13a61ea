/*
 * Reduces an item's value to a rank plus a number or a text, then compares two keys by rank first
 * and by content only within the same rank, so a column of mixed types still has one fixed order.
 */
#include "runtime/controls/ReportSortKey.h"

namespace controls {
namespace {

ReportSortKey textKey(const QString& text) {
    if (text.isEmpty()) return {};
    return {ReportSortKey::Text, 0, text};
}

}  // namespace

ReportSortKey sortKeyOf(const ReportItem& item) {
    const vb::Variant& value = item.value();
    switch (value.type()) {
    case vb::Variant::Type::Empty:
    case vb::Variant::Type::Null: return textKey(item.caption());
    case vb::Variant::Type::Boolean:
    case vb::Variant::Type::Integer:
    case vb::Variant::Type::Long:
    case vb::Variant::Type::Double: return {ReportSortKey::Number, value.toDouble(), {}};
    case vb::Variant::Type::Date:
        return {ReportSortKey::Date, static_cast<double>(value.toDate().serialSeconds()), {}};
    case vb::Variant::Type::String: return textKey(*value.stringIf());
    }
    return {};
}

int compareSortKeys(const ReportSortKey& a, const ReportSortKey& b) {
    if (a.rank != b.rank) return a.rank < b.rank ? -1 : 1;
    if (a.rank == ReportSortKey::Text) {
        const int folded = a.text.compare(b.text, Qt::CaseInsensitive);
        // "a" and "A" fold to equal, then "A" goes first by character code.
        return folded != 0 ? folded : a.text.compare(b.text, Qt::CaseSensitive);
    }
    // Two keys of rank Nothing both hold number 0 and so compare equal.
    if (a.number != b.number) return a.number < b.number ? -1 : 1;
    return 0;
}

}  // namespace controls
