#pragma once
// Whether the running copy's socket listens, looked at through the object tree (the socket's
// server is a child of the single-instance guard): no descriptor is needed, so it also answers
// while every descriptor is taken.

#include "runtime/os/SingleInstance.h"

#include <QLocalServer>

namespace testsupport {

inline bool isListening(const os::SingleInstance& instance) {
    const auto* server = instance.findChild<QLocalServer*>();
    return server != nullptr && server->isListening();
}

}  // namespace testsupport
