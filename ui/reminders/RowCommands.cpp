// The row operations of the lists, as the main window's dispatcher reaches them.

#include "ui/reminders/ReminderHandler.h"

#include "ui/reminders/RowOperations.h"

#include "ui/main/Form1.h"

namespace reminders {

// Passes each row command on to the function of the same name in reminders::rows, handing it the
// main window by reference. The null test has to come first because gForm1 is dereferenced for
// that reference; without a main window a command does nothing.
void ReminderHandler::EditTask(bool isOnce) {
    if (gForm1 != nullptr) rows::EditTask(*gForm1, isOnce);
}

void ReminderHandler::MakeCopy(bool isOnce) {
    if (gForm1 != nullptr) rows::MakeCopy(*gForm1, isOnce);
}

void ReminderHandler::DeleteTask(bool isOnce) {
    if (gForm1 != nullptr) rows::DeleteTask(*gForm1, isOnce);
}

void ReminderHandler::TasksLogDelete() {
    if (gForm1 != nullptr) rows::TasksLogDelete(*gForm1);
}

void ReminderHandler::TasksLogDeleteAll() {
    if (gForm1 != nullptr) rows::TasksLogDeleteAll(*gForm1);
}

void ReminderHandler::TasksLogReactivate() {
    if (gForm1 != nullptr) rows::TasksLogReactivate(*gForm1);
}

}  // namespace reminders
