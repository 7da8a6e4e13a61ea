/*
 * Gives the main window's columns, toolbar buttons and tabs as tables built anew at each call.
 * Captions are handed out as addresses, so an entry leads to the text as it stands when it is
 * read. The order of the entries is the order of display, while a column's item number tells which
 * cell of a row it shows.
 */
#include "ui/main/MainWindowCaptions.h"

#include "ui/main/CommandTable.h"

#include "texts/InterfaceTexts.h"

namespace mainwindow {

QList<ColumnSpec> OccurrenceColumns() {
    // Place and item differ: item 4, the planned time, stands before item 3, so a cell has to be
    // found by its item number, not by the column's position.
    return {{0, nullptr, 18}, {1, &lggReminderType, 90}, {2, &lggEventTime, 170}, {4, &lggPlannedTime, 150},
            {3, &lggNotificationTime, 150}};
}

QList<ColumnSpec> OnceColumns() {
    return {{0, nullptr, 18},          {1, &lggReminderType, 90},    {2, &lggEventTime, 170},
            {3, &lggPlannedTime, 150}, {5, &lggNextOccurrence, 170}, {4, &lggActive, 40}};
}

QList<ColumnSpec> RegularColumns() {
    return {{0, nullptr, 18},         {1, &lggReminderType, 90},    {2, &lggEventTime, 200},
            {3, &lggPlannedTime, 120}, {5, &lggNextOccurrence, 120}, {6, &lggStartDate, 90},
            {7, &lggEndDate, 90},      {4, &lggActive, 40}};
}

QList<ToolbarButton> ToolbarButtons() {
    return {{cmd::kAddNew, &lggAddNew, true, true},          {cmd::kEdit, &lggEdit, false, true},
            {cmd::kDelete, &lggDelete, false, true},         {cmd::kOK, &lggOK, true, true},
            {cmd::kRemindLater, &lggRemindLater, false, true}, {cmd::kSearch, &lggSearch, true, true},
            {cmd::kOptions, &lggOptions, false, true},       {cmd::kFeedback, &lggFeedback, false, true},
            {cmd::kHelp, &lggHelp, false, true},          {cmd::kExit, &lggExit, true, true}};
}

QList<const QString*> TabCaptions() {
    return {&lggUnclosedReminders, &lggSingleReminders, &lggPeriodicReminders, &lggReminderHistory};
}

}  // namespace mainwindow
