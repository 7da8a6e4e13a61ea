// The bound of a whole send: never shorter than the waits its steps may take, whatever the
// settings file holds, and it grows with what the send has to carry.

#include "mail/MessageSource.h"
#include "mail/SmtpSettings.h"

#include <gtest/gtest.h>
#include <limits>

using namespace mail;

namespace {

constexpr int kHuge = std::numeric_limits<int>::max();

SmtpJob jobOf(int recipients, qsizetype messageBytes) {
    SmtpJob job;
    for (int i = 0; i < recipients; ++i) job.recipients << QStringLiteral("r%1@example.com").arg(i);
    if (messageBytes >= 0) job.message = std::make_shared<FixedMessageSource>(QByteArray(messageBytes, 'x'));
    return job;
}

/// What the steps of a send may wait at most, each at its own timeout: every connection
/// attempt, the greeting and the hellos, the login's answers, each command of the transaction
/// and the message itself.
qint64 sumOfStepWaits(const SmtpSettings& s, const SmtpBudgets& budgets, const SmtpJob& job) {
    const qint64 connect = qint64(s.connectTimeoutS) * 1000;
    const qint64 command = qint64(s.messageTimeoutS) * 1000;
    qint64 sum = s.connectRetry * connect + 3 * connect;  // greeting, EHLO, HELO
    if (s.usePop3) sum += s.connectRetry * connect;
    if (s.useAuthentication) sum += 3 * qint64(budgets.loginMs);  // AUTH LOGIN, user name, password
    sum += (2 + job.recipients.size()) * command;                 // MAIL FROM, RCPT TO each, DATA
    if (job.message) sum += 2 * command;                          // the message and its "."
    return sum;
}

}  // namespace

TEST(SendTimeBound, IsAtLeastTheSumOfTheStepsTimeoutsWhateverTheSettingsSay) {
    struct Case {
        const char* settings;
        int connectS, messageS, retries;
    };
    const Case cases[] = {
        {"the defaults", 40, 60, 4},
        {"short waits", 1, 1, 1},
        {"no time and no attempt", 0, 0, 0},
        {"negative", -5, -60, -2},
        {"beyond any sense", kHuge, kHuge, kHuge},
    };
    const SmtpBudgets budgets;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings);
        SmtpSettings given;
        given.connectTimeoutS = c.connectS;
        given.messageTimeoutS = c.messageS;
        given.connectRetry = c.retries;
        const SmtpSettings used = BoundedWaits(given);
        EXPECT_GE(used.connectTimeoutS, 1);
        EXPECT_GE(used.messageTimeoutS, 1);
        EXPECT_GE(used.connectRetry, 1);
        // The timers take int milliseconds: each wait must fit.
        EXPECT_LE(qint64(used.connectTimeoutS) * 1000, qint64(kHuge));
        EXPECT_LE(qint64(used.messageTimeoutS) * 1000, qint64(kHuge));
        if (c.connectS >= 1 && c.connectS <= kMaxConnectTimeoutS) {
            EXPECT_EQ(used.connectTimeoutS, c.connectS);
        }
        for (const bool extras : {false, true}) {
            given.useAuthentication = given.usePop3 = extras;
            const SmtpSettings each = BoundedWaits(given);
            const SmtpJob job = jobOf(3, 50 * 1024);
            const qint64 bound = SendTimeBoundMs(given, budgets, job);
            EXPECT_GE(bound, sumOfStepWaits(each, budgets, job)) << "extras " << extras;
            EXPECT_LE(bound, qint64(24) * 3600 * 1000) << "a day at most";
        }
    }
}

TEST(SendTimeBound, GrowsWithTheMessageAndTheRecipients) {
    const SmtpSettings settings;
    const SmtpBudgets budgets;
    qint64 previous = SendTimeBoundMs(settings, budgets, jobOf(1, -1));
    for (const qsizetype bytes : {0, 64 * 1024, 1024 * 1024, 20 * 1024 * 1024}) {
        SCOPED_TRACE(bytes);
        const qint64 bound = SendTimeBoundMs(settings, budgets, jobOf(1, bytes));
        EXPECT_GT(bound, previous);
        previous = bound;
    }
    EXPECT_GT(SendTimeBoundMs(settings, budgets, jobOf(5, 1024)), SendTimeBoundMs(settings, budgets, jobOf(1, 1024)));
}
