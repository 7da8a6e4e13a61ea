/*
 * Fetches the shared mail constants from the registry, supplying a default maker.
 */
#include "mail/SmtpConstants.h"

#include "runtime/registry/Registry.h"

namespace mail {

SmtpConstants smtpConstants() {
    return registry::get<SmtpConstants>([] { return std::make_shared<SmtpConstants>(); });
}

}  // namespace mail
