/*
 * Gives the header's extern variables their single definition and starting values: window hidden
 * and normal, no reminder chosen, nothing filtered.
 */
#include "ui/main/MainWindowState.h"

bool gMainFormVisible = false;
qint16 gMainWindowState = 0;
std::optional<scheduler::OccurrenceKey> gCurrentReminderID;

bool gShowFiltered = false;
bool gOnceFiltered = false;
bool gRegularFiltered = false;
bool gLogFiltered = false;
QString gShowFilterText;
QString gOnceFilterText;
QString gRegularFilterText;
QString gLogFilterText;
