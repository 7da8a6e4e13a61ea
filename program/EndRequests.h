#pragma once
// The desktop asking the program to end (log-off, shut-down, SIGTERM, SIGHUP or SIGINT):
// each request reaches the same shutdown as the Exit command (the main window's unload).

#include <QObject>
#include <memory>

class QSocketNotifier;

namespace program {

class EndRequests : public QObject {
    Q_OBJECT
public:
    EndRequests();
    ~EndRequests() override;

    /// What a request does: unloads the main window, or ends the event loop without one.
    static void endProgram();

private:
    void onSignal();
    std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace program
