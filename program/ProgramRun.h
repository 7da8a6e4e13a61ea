#pragma once
// The program's life in a running application object: the hosts installed, the start
// procedure, the event loop while the main window is loaded, and the release of everything
// before the process ends with exit code 0.

class QApplication;

namespace program {

/// Installs the program's own hosts in the registry: the error-report host with the
/// program-error window, and the storage layer's messages. (Windows built elsewhere install
/// theirs here too: the task editor, the login and About windows, the options window and the
/// reminder handling.)
void InstallProgramHosts();

/// Runs the program in `app`; returns the exit code, always 0.
int Run(QApplication& app);

/// Chooses the X11 platform where a display is there and neither the command line (`argc`,
/// `argv` as main() has them) nor the session names another than Wayland (program/PlatformChoice.h);
/// call before the application object exists.
void ChoosePlatform(int argc, char** argv);

}  // namespace program
