/*
 * Each function throws one numbered run-time error with its fixed message, so a caller can use it
 * as a guard: the statements after the call run only when its check passed.
 */
#include "runtime/controls/ControlErrors.h"

#include "runtime/vb/VbError.h"

namespace controls {

void raiseInvalidPropertyValue() {
    vb::Raise(err::kInvalidPropertyValue, QStringLiteral("Invalid property value"));
}

void raiseTextNotInList() {
    vb::Raise(err::kTextNotInList, QStringLiteral("'Text' property is read-only"));
}

void raiseDateOutOfRange() {
    vb::Raise(err::kDateOutOfRange,
              QStringLiteral("A date was specified that does not fall within the MinDate and "
                             "MaxDate properties"));
}

void raiseNoSuchMember() {
    vb::Raise(err::kNoSuchMember, QStringLiteral("Control array element does not exist"));
}

}  // namespace controls
