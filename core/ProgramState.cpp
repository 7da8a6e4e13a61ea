/*
 * Defines the program-wide time and locale variables with the values they hold until other code
 * sets them.
 */
#include "core/ProgramState.h"

vb::VbDate gStartupTime;
vb::VbDate gPreviousRunTime;
vb::VbDate gOwedCheckSince;
vb::VbDate gCheckTime;
bool gStartupCheckPending = false;
int gFirstDayOfWeek = vb::vbSunday;
bool gIs24Hour = true;
QString gAMText = QStringLiteral("AM");
QString gPMText = QStringLiteral("PM");
int gDateFormatStyle = 2;
double gBackupMinuteCount = 0;
