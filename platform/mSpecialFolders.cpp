/*
 * Answers only for the documents folder; any other number, CSIDL_DRIVES included, gives the empty
 * text.
 */
#include "platform/mSpecialFolders.h"

#include "runtime/os/Services.h"
#include "runtime/os/SpecialFolders.h"

namespace mSpecialFolders {

QString GetSpecialFolder(QWidget* hwnd, int csidl) {
    (void)hwnd;
    if (csidl != CSIDL_PERSONAL) return {};
    return os::services().specialFolders().documents();
}

}  // namespace mSpecialFolders
