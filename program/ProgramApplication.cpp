/*
 * Keeps an os::EventDelivery alive around each event's delivery, so the mark lasts until the
 * receiver's handlers have returned.
 */
#include "program/ProgramApplication.h"

#include "runtime/os/UserInput.h"

namespace program {

ProgramApplication::ProgramApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool ProgramApplication::notify(QObject* receiver, QEvent* event) {
    const os::EventDelivery delivery(receiver, event);
    return QApplication::notify(receiver, event);
}

}  // namespace program
