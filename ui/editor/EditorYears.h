#pragma once
// The years the editor's year lists and start and end date pickers offer: from 2000 (or an
// earlier present year) to 30 years after the present year, widened to take in any year a
// loaded task holds, so the editor keeps working in every year and loads every stored task.

#include <algorithm>

namespace editor {

struct YearSpan {
    int first = 2000;
    int last = 2030;
    bool contains(int year) const { return year >= first && year <= last; }
    /// The span widened to take in `year`.
    YearSpan with(int year) const { return {std::min(first, year), std::max(last, year)}; }
};

inline constexpr int kFirstOfferedYear = 2000;
inline constexpr int kYearsOfferedAhead = 30;

inline YearSpan OfferedYears(int presentYear) {
    return {std::min(kFirstOfferedYear, presentYear), presentYear + kYearsOfferedAhead};
}

}  // namespace editor
