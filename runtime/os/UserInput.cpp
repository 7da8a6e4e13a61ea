#include "runtime/os/UserInput.h"

#include <QEvent>

namespace os {

namespace {

thread_local EventDelivery* innermost = nullptr;

EventDelivery::Kind kindOf(const QEvent* event) {
    if (event == nullptr) return EventDelivery::Kind::Neutral;
    switch (event->type()) {
    case QEvent::Shortcut:
    case QEvent::ShortcutOverride:
        return EventDelivery::Kind::UserInput;
    case QEvent::Timer:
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

EventDelivery::EventDelivery(const QEvent* event) : kind_(kindOf(event)), outer_(innermost) { innermost = this; }

EventDelivery::~EventDelivery() { innermost = outer_; }

bool handlingUserInput() {
    for (const EventDelivery* delivery = innermost; delivery != nullptr; delivery = delivery->outer_) {
        if (delivery->kind_ == EventDelivery::Kind::UserInput) return true;
        if (delivery->kind_ == EventDelivery::Kind::Background) return false;
    }
    return false;
}

}  // namespace os
