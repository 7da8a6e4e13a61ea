#pragma once
// The one rule for questions that no user's command is asking right now.
//
// A timer, a socket, a D-Bus reply, a queued call and a secret store's reply never open a modal
// window (a message box, a question, a dialog) while another modal window or a secret request is
// open. A modal window runs an event loop nested in the handler that opened it; a question opened
// inside another one, or while the keyring still has to answer, could change what the other one
// is about (the database in use, the window a save belongs to) and, request after request, nest
// without bound. Such a handler hands its question to QuestionTurns instead:
//
//   os::QuestionTurns::instance().ask(window, [=] { ...os::MsgBox(...)... }, topic);
//
// A question is asked only when no modal window, message box, popup menu and no secret request is
// open, in a turn of the event loop of its own, one at a time (while it is open, the next one
// waits for it too). A question kept under a topic is replaced by a later one of the same topic:
// the latest wins, and a burst of requests leaves one question, never a stack of them. A question
// whose context object has gone is dropped.
//
// A user's own command (a click, a key, a menu choice) may still open the modal window it asks
// for at once: the user is there and chose it.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <deque>
#include <functional>

namespace os {

class QuestionTurns : public QObject {
public:
    /// The program's one queue of questions (a child of the application object).
    static QuestionTurns& instance();

    /// Asks `question` once nothing it must wait for is open. `context` (nullptr: none) ends
    /// the question when it goes; a non-empty `topic` replaces the question kept under it.
    void ask(const QObject* context, std::function<void()> question, const QString& topic = {});
    /// True when a question may open now: no modal window, message box, popup menu or secret
    /// request is open, and no question of this queue is being asked.
    bool free() const;
    /// The questions kept now.
    qsizetype waiting() const { return kept_.size(); }

private:
    struct Kept {
        QPointer<const QObject> context;
        bool hasContext = false;
        std::function<void()> question;
        QString topic;
    };

    explicit QuestionTurns(QObject* parent);
    /// Asks the first question still wanted when free, else looks again a little later.
    void next();
    void dropGone();

    std::deque<Kept> kept_;
    QTimer retry_;
    bool asking_ = false;
};

/// Marks a modal window that is open (os::MsgBox marks its boxes): questions wait for it.
class ModalWindowOpen {
public:
    ModalWindowOpen();
    ~ModalWindowOpen();
    ModalWindowOpen(const ModalWindowOpen&) = delete;
    ModalWindowOpen& operator=(const ModalWindowOpen&) = delete;
};

}  // namespace os
