#pragma once
// Preparing a newly connected task database and recording the start-up minute.

#include "runtime/vb/VbDate.h"

namespace mMain {

/// Aligns the Options row with gFirstDayOfWeek (renumbering the stored weekday lists first when
/// it changed, all in one transaction) unless the database or the access mode is read-only;
/// then takes the previous start's minute from the settings section WorkTime into
/// gPreviousRunTime, sets gStartupTime to the present minute and stores it there.
void IniPreferencesReminder();

/// Keeps the first minute whose check is owed now (the zero date: none) in the settings section
/// WorkTime, where the next start finds it (gOwedCheckSince) should the program end first.
void KeepOwedCheck(vb::VbDate firstOwed);

}  // namespace mMain
