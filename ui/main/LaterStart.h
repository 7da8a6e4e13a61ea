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

/// `path` as a question shows it: each control or formatting character (a line feed, a tab, an
/// escape, a mark that turns the writing direction) is shown as its code in brackets, "<U+000A>",
/// so that a handed-over path can write no lines or text of its own into the question.
QString ShownPath(const QString& path);

/// Whether `path` names the database in use: the same file, by whatever name (a symbolic link,
/// a linked folder, a hard link), not only the same text.
bool NamesDatabaseInUse(const QString& path);

/// Why the database at `path` that a later start names cannot be taken into use (missing, a
/// folder, no task database, not readable), in words for the user; nothing when it can.
std::optional<QString> HandedDatabaseRefusal(const QString& path);

/// Shows the main window (a later start's first effect).
void ShowMainWindowForLaterStart();

/// Asks whether to open the database at `path` (a whole path) instead of the one in use and
/// opens it when the user agrees; asks nothing when `path` is the database in use by now, and
/// tells at once why when it cannot be opened.
void OfferHandedDatabase(const QString& path);

/// Takes the later starts' requests from the moment this copy listens. One that comes before
/// the main window exists (while the login window waits for the user) raises the waiting
/// window and is kept, the latest one, until the main window is there; then it is taken as
/// any other. Each request is taken in its own turn of the event loop, never inside the
/// socket's handler: the main window shows at once, and the question about a database the
/// request names takes its turn with os::QuestionTurns, so it waits while another modal window
/// or a secret request is open. Requests that name a database while such a question waits or is
/// open are merged into one question, about the latest path: never more than one question.
class LaterStarts : public QObject {
public:
    using Show = std::function<void()>;
    using Offer = std::function<void(const QString& path)>;

    explicit LaterStarts(os::SingleInstance& instance, Show show = ShowMainWindowForLaterStart,
                         Offer offer = OfferHandedDatabase);

    /// The main window exists: the kept request, if any, is taken next.
    void windowReady();

private:
    void arrived(const QStringList& arguments);
    void take(const QStringList& arguments);

    Show show_;
    Offer offer_;
    std::optional<QStringList> kept_;
    bool ready_ = false;
};

}  // namespace mainwindow
