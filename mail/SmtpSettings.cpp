#include "mail/SmtpSettings.h"

#include <algorithm>

namespace mail {
namespace {

/// Greeting, EHLO, HELO after a refused EHLO, STARTTLS, its handshake, EHLO again.
constexpr qint64 kGreetingSteps = 6;
/// AUTH LOGIN, the user name, the password, the cancel of a prompt too many.
constexpr qint64 kLoginAnswers = 4;
/// MAIL FROM, DATA and the final "." besides one RCPT TO per recipient.
constexpr qint64 kTransactionCommands = 3;
/// The slowest link a message is waited for: 64 kbit/s.
constexpr qint64 kSlowestLinkBytesPerSecond = 8 * 1024;

}  // namespace

SmtpSettings BoundedWaits(SmtpSettings settings) {
    settings.connectTimeoutS = std::clamp(settings.connectTimeoutS, 1, kMaxConnectTimeoutS);
    settings.messageTimeoutS = std::clamp(settings.messageTimeoutS, 1, kMaxMessageTimeoutS);
    settings.connectRetry = std::clamp(settings.connectRetry, 1, kMaxConnectRetry);
    return settings;
}

qint64 SendTimeBoundMs(const SmtpSettings& given, const SmtpBudgets& budgets, const SmtpJob& job) {
    const SmtpSettings settings = BoundedWaits(given);
    const qint64 connectMs = qint64(settings.connectTimeoutS) * 1000;
    const qint64 messageMs = qint64(settings.messageTimeoutS) * 1000;
    const qint64 attempts = settings.connectRetry;
    qint64 bound = attempts * connectMs + kGreetingSteps * connectMs;
    if (settings.usePop3) bound += attempts * connectMs + connectMs;  // its attempts and its exchange
    if (settings.useAuthentication) bound += kLoginAnswers * budgets.loginMs;
    bound += (kTransactionCommands + job.recipients.size()) * messageMs;
    if (job.message) bound += messageMs + job.message->estimatedSize() * 1000 / kSlowestLinkBytesPerSecond;
    return bound;
}

}  // namespace mail
