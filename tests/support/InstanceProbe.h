#pragma once
// Whether the running copy's socket takes connections: it needs no descriptor, so it also
// answers while every descriptor is taken.

#include "runtime/os/SingleInstance.h"

namespace testsupport {

inline bool isListening(const os::SingleInstance& instance) { return instance.isListening(); }

}  // namespace testsupport
