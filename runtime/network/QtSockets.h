#pragma once
// The network sockets over Qt Network (see runtime/os/NetworkSockets.h). Built twice: as the
// module the program loads beside itself, and as a library the tests link.

#include "runtime/os/NetworkSockets.h"

#include <QtGlobal>

extern "C" Q_DECL_EXPORT const os::NetworkModule* quillaby_network_module();
extern "C" Q_DECL_EXPORT const char* quillaby_network_build();
