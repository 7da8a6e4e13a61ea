#pragma once
// What one SMTP send is given: the server and its settings, the fixed budgets of the dialogue,
// and the job itself; and the bound on the time of the whole send that follows from them.

#include "mail/MessageSource.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace mail {

struct SmtpSettings {
    QString host;  // empty: the mail exchanger of the computer's own domain
    quint16 port = 25;
    QString heloDomain;
    bool useAuthentication = false;  // log in with AUTH LOGIN (only over an encrypted connection)
    QString userName;
    QString password;
    int connectTimeoutS = 40;
    int messageTimeoutS = 60;
    int connectRetry = 4;
    bool usePop3 = false;
    QString pop3Host;
    QString pop3UserName;
    QString pop3Password;
};

/// Fixed budgets of the dialogue (installed with the other fixed values: SmtpConstants.h).
struct SmtpBudgets {
    int loginMs = 5000;  // each answer of the login exchange
    int quitMs = 2000;   // the reply to QUIT
    int sendMs = 0;      // the whole send; 0: SendTimeBoundMs of the send
};

struct SmtpJob {
    QString from;
    QStringList recipients;                  // To, then Cc, then Bcc
    std::shared_ptr<MessageSource> message;  // null: only connect (and stay connected)
};

/// The ranges a send keeps its waits and attempts in, whatever the settings file says: a wait of
/// no time would let no reply in, and a longer one would overflow the timers' milliseconds.
inline constexpr int kMaxConnectTimeoutS = 120;
inline constexpr int kMaxMessageTimeoutS = 3600;
inline constexpr int kMaxConnectRetry = 20;
/// `settings` with its timeouts and connection attempts inside those ranges (at least 1 each).
SmtpSettings BoundedWaits(SmtpSettings settings);

/// The longest a send may take once its server is known: every wait of the dialogue at its
/// own bound (the connection attempts, the POP3 login, the greeting, EHLO or HELO, STARTTLS
/// and its handshake, the login's answers, each command of the mail transaction) and the
/// message at the pace of a slow link. A server that keeps re-arming a step's bound (taking
/// the message a trickle at a time) still ends within it.
qint64 SendTimeBoundMs(const SmtpSettings& settings, const SmtpBudgets& budgets, const SmtpJob& job);

}  // namespace mail
