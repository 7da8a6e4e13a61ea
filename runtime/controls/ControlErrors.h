#pragma once
// Run-time errors that the controls raise when code gives them a value they cannot hold.
// They are vb::VbError exceptions, so the trapping procedures of the windows report them
// like any other run-time error.

#include <QtGlobal>

namespace controls {

namespace err {
/// An index outside a list, or another value a property cannot take.
inline constexpr qint32 kInvalidPropertyValue = 380;
/// Text put into a drop-down list that none of its items holds.
inline constexpr qint32 kTextNotInList = 383;
/// An index that no member of a control array has.
inline constexpr qint32 kNoSuchMember = 340;
/// A date outside the range of a date picker or calendar.
inline constexpr qint32 kDateOutOfRange = 35775;
}  // namespace err

[[noreturn]] void raiseInvalidPropertyValue();
[[noreturn]] void raiseTextNotInList();
[[noreturn]] void raiseDateOutOfRange();
[[noreturn]] void raiseNoSuchMember();

}  // namespace controls
