#pragma once
// Free text of a reminder (its note, an e-mail's subject or body) as a parameter value of an
// error report: written as "***" while private protection is on, like the popups mask it.

#include "core/ErrTrap.h"
#include "core/PreferenceState.h"

namespace reminders {

inline ErrTrap::ReportValue privateText(const QString& text) {
    return gEnablePrivateProtection ? ErrTrap::ReportValue::secret() : ErrTrap::ReportValue(vb::Variant(text));
}

}  // namespace reminders
