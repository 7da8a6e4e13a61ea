#pragma once
// What the program lets go of while it waits for the next minute: the memory the last check or
// fill used, which the next one makes again (what the connections to the database and to the
// owed facts' store keep for reuse, the drawings the style and the icons keep, the allocator's
// free pages). The main window does it after each minute's check; the lists' benchmarks do it
// before what they time, as the program stands then.

namespace mainwindow {

/// Gives what the last check or fill used back to the system.
void ReleaseIdleMemory();

}  // namespace mainwindow
