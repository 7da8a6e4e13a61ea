/*
 * Asks the registry for the port, supplying a factory for the default.
 */
#include "mail/ImplicitTlsPort.h"

#include "runtime/registry/Registry.h"

namespace mail {

quint16 implicitTlsPort() {
    return registry::get<ImplicitTlsPort>([] { return std::make_shared<ImplicitTlsPort>(); }).port;
}

}  // namespace mail
