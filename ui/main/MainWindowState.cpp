#include "ui/main/MainWindowState.h"

bool gMainFormVisible = false;
qint16 gMainWindowState = 0;
qint32 gCurrentReminderID = 0;
