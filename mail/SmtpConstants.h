#pragma once
// The fixed values of the mail dialogue: the ports whose service is fixed (POP3 on 110, and
// SMTP on 465 with TLS from the first byte, submission over TLS, RFC 8314: a server on any
// other port is reached with STARTTLS) and the time budgets of its steps. Kept in the registry,
// so that a server on a port of its own can be installed as that port and tests can shorten
// the budgets:
//
//   auto constants = std::make_shared<mail::SmtpConstants>();
//   constants->pop3Port = server.port();
//   registry::Scoped<mail::SmtpConstants> installed{constants};
//
// A send takes the values installed when it starts.

#include "mail/SmtpSettings.h"

#include <QtGlobal>

namespace mail {

struct SmtpConstants {
    quint16 implicitTlsPort = 465;
    quint16 pop3Port = 110;
    SmtpBudgets budgets;
};

/// The values installed in the registry; those above by default.
SmtpConstants smtpConstants();

}  // namespace mail
