#pragma once
// Small helpers for the date tests: readable construction and printing of dates.

#include "runtime/vb/VbDate.h"
#include "runtime/vb/VbError.h"

#include <ostream>

namespace vb {

/// Lets GoogleTest print a date as its storage text.
inline void PrintTo(VbDate d, std::ostream* os) { *os << d.toStorageText().toStdString(); }

}  // namespace vb

namespace datetest {

inline vb::VbDate at(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    return vb::DateTimeSerial(year, month, day, hour, minute, second);
}

/// Runs `call` and returns the run-time error number it raised, 0 when none.
template <class F>
int errorNumberOf(F&& call) {
    try {
        call();
    } catch (const vb::VbError& e) {
        return e.number();
    }
    return 0;
}

}  // namespace datetest
