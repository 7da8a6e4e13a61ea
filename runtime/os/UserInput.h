#pragma once
// Whether the program is handling the user's own input at this moment: a key, a click, the
// wheel, a shortcut. A handler reached from such an event carries out the user's command and
// may tell the user at once; one reached from a timer, a socket, a D-Bus message or a queued
// call works in the background, where only notices tell. The application marks every event it
// delivers (os::EventDelivery, made by the program's QApplication::notify); a nested event loop
// inside a command delivers timer events of its own, which count as the background again.
// A button that the user pressed by its access key (Alt and a letter) clicks from a timer a
// moment after the key: that timer ends the user's press and counts as the user's input.

class QEvent;
class QObject;

namespace os {

/// True when the innermost delivery that decides it is the user's input (events that merely
/// follow from one, a repaint or a change of focus, decide nothing).
bool handlingUserInput();

/// Marks the delivery of one event for as long as it lives.
class EventDelivery {
public:
    EventDelivery(const QObject* receiver, const QEvent* event);
    ~EventDelivery();
    EventDelivery(const EventDelivery&) = delete;
    EventDelivery& operator=(const EventDelivery&) = delete;

    enum class Kind { UserInput, Background, Neutral };

private:
    Kind kind_;
    EventDelivery* outer_;
    friend bool handlingUserInput();
};

}  // namespace os
