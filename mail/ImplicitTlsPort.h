#pragma once
// The SMTP port on which TLS starts with the first byte (submission over TLS, RFC 8314): a
// server on that port is reached encrypted from the start, every other one with STARTTLS. Kept
// in the registry, so that a server on a port of its own can be installed as that port.

#include <QtGlobal>

namespace mail {

struct ImplicitTlsPort {
    quint16 port = 465;
};

/// The port installed in the registry; 465 by default.
quint16 implicitTlsPort();

}  // namespace mail
