#include "runtime/os/UserInput.h"

#include <QAbstractButton>
#include <QEvent>

namespace os {

namespace {

thread_local EventDelivery* innermost = nullptr;

/// A button held down receives timers only to end a press the user made: the click its access
/// key makes after the key, the repeats of a button held by the mouse.
bool endsAUsersPress(const QObject* receiver) {
    const auto* button = qobject_cast<const QAbstractButton*>(receiver);
    return button != nullptr && button->isDown();
}

EventDelivery::Kind kindOf(const QObject* receiver, const QEvent* event) {
    if (event == nullptr) return EventDelivery::Kind::Neutral;
    switch (event->type()) {
    case QEvent::Shortcut:
    case QEvent::ShortcutOverride:
        return EventDelivery::Kind::UserInput;
    case QEvent::Timer:
        return endsAUsersPress(receiver) ? EventDelivery::Kind::UserInput : EventDelivery::Kind::Background;
    case QEvent::ZeroTimerEvent:
    case QEvent::SockAct:
    case QEvent::SockClose:
    case QEvent::MetaCall:
    case QEvent::DeferredDelete:
        return EventDelivery::Kind::Background;
    default:
        return event->isInputEvent() ? EventDelivery::Kind::UserInput : EventDelivery::Kind::Neutral;
    }
}

}  // namespace

EventDelivery::EventDelivery(const QObject* receiver, const QEvent* event)
    : kind_(kindOf(receiver, event)), outer_(innermost) {
    innermost = this;
}

EventDelivery::~EventDelivery() { innermost = outer_; }

bool handlingUserInput() {
    for (const EventDelivery* delivery = innermost; delivery != nullptr; delivery = delivery->outer_) {
        if (delivery->kind_ == EventDelivery::Kind::UserInput) return true;
        if (delivery->kind_ == EventDelivery::Kind::Background) return false;
    }
    return false;
}

}  // namespace os
