// The bound of a whole send: never shorter than the waits its steps may take, and it grows with
// what the send has to carry.

#include "mail/MessageSource.h"
#include "mail/SmtpSettings.h"

#include <gtest/gtest.h>

using namespace mail;

TEST(SendTimeBound, CoversEveryStepAndTheMessageAtASlowPace) {
    SmtpSettings settings;  // 4 attempts of 40 s, 60 s a command of the transaction
    const SmtpBudgets budgets;
    SmtpJob job;
    job.recipients = {QStringLiteral("you@example.com")};
    job.message = std::make_shared<FixedMessageSource>(QByteArray(80 * 1024, 'x'));
    const qint64 steps = 4 * 40'000 + 6 * 40'000 + 4 * 60'000;  // attempts, greeting to EHLO, transaction
    const qint64 message = 60'000 + 10'000;                      // its wait, 80 KB at 8 KB/s
    EXPECT_EQ(SendTimeBoundMs(settings, budgets, job), steps + message);

    settings.useAuthentication = true;
    settings.usePop3 = true;
    job.recipients << QStringLiteral("other@example.org");
    const qint64 more = 4 * 5'000 + 5 * 40'000 + 60'000;  // the login's answers, POP3, a recipient
    EXPECT_EQ(SendTimeBoundMs(settings, budgets, job), steps + message + more);
}
