#pragma once
// Preparing a newly connected task database and recording the start-up minute.

namespace mMain {

/// Aligns the Options row with gFirstDayOfWeek (renumbering the stored weekday lists first when
/// it changed, all in one transaction) unless the database or the access mode is read-only;
/// then takes the previous start's minute from the settings section WorkTime into
/// gPreviousRunTime, sets gStartupTime to the present minute and stores it there.
void IniPreferencesReminder();

}  // namespace mMain
