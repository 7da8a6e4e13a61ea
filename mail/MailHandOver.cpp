/*
 * Keeps the program's one pointer to the installed mail service and never deletes it.
 */
#include "mail/MailHandOver.h"

namespace mail {
namespace {
MailHandOver* gHandOver = nullptr;
}

MailHandOver* handOver() { return gHandOver; }

MailHandOver* setHandOver(MailHandOver* service) { return std::exchange(gHandOver, service); }

}  // namespace mail
