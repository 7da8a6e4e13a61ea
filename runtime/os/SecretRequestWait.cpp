/*
 * Counts the SecretRequestWait objects alive, so that secretRequestWaiting() is true from the
 * first one's construction until the last one's destruction.
 */
#include "runtime/os/SecretStore.h"

namespace os {
namespace {

int& waitingRequests() {
    static int count = 0;
    return count;
}

}  // namespace

SecretRequestWait::SecretRequestWait() { ++waitingRequests(); }

SecretRequestWait::~SecretRequestWait() { --waitingRequests(); }

bool secretRequestWaiting() { return waitingRequests() > 0; }

}  // namespace os
