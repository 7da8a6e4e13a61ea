#pragma once
// What a later start hands to the running copy: the main window comes to the front, and a task
// database the later start names, other than the one in use, is opened once the user agrees,
// as the open command opens one (open editors are closed first).

#include <QObject>
#include <QStringList>
#include <functional>
#include <optional>

namespace os {
class SingleInstance;
}

namespace mainwindow {

/// The whole path of the database the later start's `arguments` name, when the running copy
/// should offer to open it: empty without one, and for the database in use.
QString DatabaseToOffer(const QStringList& arguments);

/// Shows the main window, then asks about the database the arguments name, if any.
void TakeLaterStart(const QStringList& arguments);

/// Takes the later starts' requests from the moment this copy listens. One that comes before
/// the main window exists (while the login window waits for the user) raises the waiting
/// window and is kept, the latest one, until the main window is there; then it is taken as
/// any other. Each request is taken in its own turn of the event loop, never inside the
/// socket's handler, since the user may be asked about it.
class LaterStarts : public QObject {
public:
    using Take = std::function<void(const QStringList&)>;

    explicit LaterStarts(os::SingleInstance& instance, Take take = TakeLaterStart);

    /// The main window exists: the kept request, if any, is taken next.
    void windowReady();

private:
    void arrived(const QStringList& arguments);

    Take take_;
    std::optional<QStringList> kept_;
    bool ready_ = false;
};

}  // namespace mainwindow
