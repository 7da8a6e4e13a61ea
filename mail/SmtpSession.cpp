#include "mail/SmtpSession.h"

#include "mail/MailBase64.h"
#include "mail/MailErrorTexts.h"
#include "runtime/vb/VbError.h"
#include "texts/InterfaceTexts.h"

#include <chrono>

namespace mail {
namespace {

constexpr qint64 kWriteAhead = 4096;  // bytes queued on the socket before more are read
/// What the socket keeps of received data before the dialogue takes it: a server that floods
/// the connection fills this, not the program's memory.
constexpr qint64 kReadBuffer = 64 * 1024;
/// The login prompts answered (user name, password); one more is cancelled.
constexpr int kAnsweredPrompts = 2;

bool isPositive(const SmtpReply& reply, std::initializer_list<const char*> codes) {
    for (const char* code : codes)
        if (reply.code == QLatin1String(code)) return true;
    return false;
}

/// Replies that answer no command (help and system status) are passed over.
bool isInformational(const SmtpReply& reply) { return isPositive(reply, {"211", "214"}); }

/// A permanent refusal (5yz), as a server that knows no EHLO answers it.
bool isPermanentRefusal(const SmtpReply& reply) { return reply.code.startsWith(QLatin1Char('5')); }

}  // namespace

SmtpSession::SmtpSession(QObject* parent) : QObject(parent) {
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &SmtpSession::onTimeout);
    sendClock_.setSingleShot(true);
    connect(&sendClock_, &QTimer::timeout, this, [this] { fail(gErrSendTookTooLong); });
    connect(&exchangerLookup_, &MxLookup::finished, this, [this](const QString& host) {
        if (host.trimmed().isEmpty()) return fail(gErrInvalidSmtpHost);
        settings_.host = host;
        emit exchangerFound(host);
        startConnection();
    });
    connect(&exchangerLookup_, &MxLookup::failed, this, [this](const QString& description) {
        emit status(description);
        fail(gErrInvalidSmtpHost);
    });
}

os::StreamSocket& SmtpSession::socket() {
    // Made on first use: the network library, and TLS with it, is loaded with the first
    // connection, which a program that never sends mail need not keep in memory.
    if (socket_ != nullptr) return *socket_;
    os::StreamEvents events;
    events.connected = [this] { onConnected(); };
    events.readyRead = [this] { onReadyRead(); };
    events.failed = [this](os::SocketFailure failure) { onSocketError(failure); };
    events.disconnected = [this] { onDisconnected(); };
    events.encrypted = [this] { onEncrypted(); };
    events.tlsErrors = [this](const QStringList& errors) { tlsErrors_ << errors; };
    events.bytesWritten = [this](qint64 bytes) { onBytesWritten(bytes); };
    socket_ = os::newStreamSocket(std::move(events), kReadBuffer);
    return *socket_;
}

void SmtpSession::onBytesWritten(qint64 bytes) {
    if (phase_ != Phase::Payload && phase_ != Phase::FinalDot) return;
    payloadWritten_ += bytes;
    const qint64 size = job_.message ? std::max<qint64>(job_.message->estimatedSize(), 1) : 1;
    const int percent = int(std::min<qint64>(100, (payloadWritten_ * 100 + size / 2) / size));
    if (percent != lastPercent_) {
        lastPercent_ = percent;
        emit progress(percent);
    }
    if (phase_ == Phase::Payload) {
        timer_.start(settings_.messageTimeoutS * 1000);  // the connection takes data: wait on
        writePayload();
    }
}

os::SocketState SmtpSession::socketState() const {
    return socket_ != nullptr ? socket_->state() : os::SocketState::Unconnected;
}

SmtpSession::~SmtpSession() {
    abort();
    socket_.reset();  // it reports nothing more
}

bool SmtpSession::isConnected() const { return socketState() == os::SocketState::Connected; }

void SmtpSession::run(const SmtpSettings& settings, const SmtpJob& job) {
    settings_ = BoundedWaits(settings);
    constants_ = smtpConstants();
    job_ = job;
    jobRunning_ = true;
    outcomeGiven_ = false;
    payloadWritten_ = 0;
    lastPercent_ = -1;
    if (phase_ == Phase::Ready && isConnected()) {
        startSendClock();
        job_.message ? beginTransaction() : succeed();
        return;
    }
    if (settings_.host.isEmpty()) {
        phase_ = Phase::Exchanger;
        emit status(lggMPerformingMXQuery);
        exchangerLookup_.start({});
        return;
    }
    startConnection();
}

void SmtpSession::startConnection() {
    startSendClock();
    if (!settings_.usePop3) return connectSmtp();
    emit status(QStringLiteral("Connecting to POP3 Server (") + settings_.pop3Host + QStringLiteral(")..."));
    if (settings_.pop3Host.isEmpty()) return fail(gErrInvalidPop3Host);
    phase_ = Phase::Pop3Connecting;
    attempt_ = 0;
    connectAttempt();
}

void SmtpSession::startSendClock() {
    // The lookup of the exchanger has bounds of its own; the clock runs from the connection on.
    const SmtpBudgets& budgets = constants_.budgets;
    const qint64 bound = budgets.sendMs > 0 ? budgets.sendMs : SendTimeBoundMs(settings_, budgets, job_);
    sendClock_.start(std::chrono::milliseconds(bound));
}

void SmtpSession::connectSmtp() {
    socket().abort();
    reader_.clear();
    loginOffered_ = false;
    loginPrompts_ = 0;
    emit status(lggMConnectingToSMTPServer + QStringLiteral(" (") + settings_.host + QStringLiteral(")..."));
    phase_ = Phase::Connecting;
    attempt_ = 0;
    connectAttempt();
}

void SmtpSession::connectAttempt() {
    ++attempt_;
    socket().abort();
    tlsErrors_.clear();
    const bool pop3 = phase_ == Phase::Pop3Connecting;
    const QString& host = pop3 ? settings_.pop3Host : settings_.host;
    const quint16 port = pop3 ? constants_.pop3Port : settings_.port;
    // The peer name for the certificate check is the host name given here.
    socket().connectToHost(host, port, !pop3 && port == constants_.implicitTlsPort);
    timer_.start(settings_.connectTimeoutS * 1000);
}

void SmtpSession::onConnected() {
    if (phase_ == Phase::Pop3Connecting) {
        pop3Step_ = Pop3Step::Greeting;
        return expect(Phase::Pop3, settings_.connectTimeoutS * 1000);  // one bound for the whole exchange
    }
    if (phase_ == Phase::Connecting) expect(Phase::Greeting, settings_.connectTimeoutS * 1000);
}

void SmtpSession::onReadyRead() {
    const QByteArray bytes = socket().readAll();
    if (phase_ == Phase::Idle) return;
    const int stepAtRead = steps_;
    // Without pipelining a reply belongs to the step that was under way when it was read: what
    // came with it was sent by the server before it saw the next command. A kept connection
    // expects nothing at all.
    const auto outOfStep = [&] { return steps_ != stepAtRead || phase_ == Phase::Ready; };
    for (const SmtpReply& reply : reader_.feed(bytes)) {
        if (phase_ == Phase::Idle) return;
        if (outOfStep()) return failOutOfStep(gErrUnexpectedReply);
        handleReply(reply);
    }
    if (phase_ == Phase::Idle) return;
    if (reader_.overflowed()) return failOutOfStep(gErrReplyTooLong);
    if (outOfStep() && reader_.hasPartialReply()) failOutOfStep(gErrUnexpectedReply);
}

void SmtpSession::handleReply(const SmtpReply& reply) {
    if (phase_ == Phase::Pop3) return handlePop3Reply(reply);
    if (phase_ == Phase::Quit) return endClosing();
    if (isInformational(reply)) return;
    switch (phase_) {
    case Phase::Greeting:
        if (!isPositive(reply, {"220"})) return fail(reply.text());
        emit status(lggMInitializingCommunications);
        sendLine(QStringLiteral("EHLO ") + settings_.heloDomain);
        return expect(Phase::Hello, settings_.connectTimeoutS * 1000);
    case Phase::Hello:
        if (isPermanentRefusal(reply)) {  // a server of the time before EHLO
            sendLine(QStringLiteral("HELO ") + settings_.heloDomain);
            return expect(Phase::HelloFallback, settings_.connectTimeoutS * 1000);
        }
        return handleHello(reply);
    case Phase::HelloFallback:
    case Phase::HelloAgain:
        return handleHello(reply);
    case Phase::StartTls:
        if (!isPositive(reply, {"220"})) return fail(reply.text());
        expect(Phase::Handshake, settings_.connectTimeoutS * 1000);
        return startEncryption();
    case Phase::Login:
        return handleLogin(reply);
    case Phase::MailFrom:
        if (!isPositive(reply, {"250"})) return fail(reply.text());
        emit status(lggMSendingRecipientInformation);
        nextRecipient_ = 0;
        return sendNextRecipient();
    case Phase::RcptTo:
        if (!isPositive(reply, {"250", "251"})) return fail(reply.text());
        return sendNextRecipient();
    case Phase::Data:
        if (!isPositive(reply, {"354"})) return fail(reply.text());
        payloadDone_ = false;
        expect(Phase::Payload, settings_.messageTimeoutS * 1000);
        return writePayload();
    case Phase::FinalDot:
        if (!isPositive(reply, {"250"})) return fail(reply.text());
        return succeed();
    default:
        return fail(reply.text());  // a reply that answers nothing sent
    }
}

void SmtpSession::handlePop3Reply(const SmtpReply& reply) {
    const bool positive = reply.code.startsWith(QLatin1String("+OK"), Qt::CaseInsensitive);
    // A server that refuses STLS offers no encryption: the password is not sent in clear.
    if (!positive && pop3Step_ == Pop3Step::StartTls) return fail(gErrPop3NoSecureConnection);
    if (!positive) return fail(reply.text());
    switch (pop3Step_) {
    case Pop3Step::Greeting:
        return sendPop3(Pop3Step::StartTls, QStringLiteral("STLS"));
    case Pop3Step::StartTls:
        advanceTo(Phase::Pop3Handshake);
        return startEncryption();
    case Pop3Step::UserName:
        return sendPop3(Pop3Step::Password, QStringLiteral("PASS ") + settings_.pop3Password);
    case Pop3Step::Password:
        return sendPop3(Pop3Step::Quit, QStringLiteral("QUIT"));
    case Pop3Step::Quit:
        timer_.stop();
        emit status(QStringLiteral("POP3 Authentication Successful..."));
        return connectSmtp();
    }
}

void SmtpSession::sendPop3(Pop3Step awaited, const QString& line) {
    pop3Step_ = awaited;
    sendLine(line);
    advanceTo(Phase::Pop3);  // the exchange's one bound keeps running
}

void SmtpSession::handleHello(const SmtpReply& reply) {
    if (!isPositive(reply, {"250"})) return fail(reply.text());
    // Only an EHLO reply names extensions.
    const bool extended = phase_ != Phase::HelloFallback;
    loginOffered_ = extended && reply.namesExtension(QStringLiteral("AUTH"), QStringLiteral("LOGIN"));
    if (extended && !socket().isEncrypted() && reply.namesExtension(QStringLiteral("STARTTLS"))) {
        sendLine(QStringLiteral("STARTTLS"));
        return expect(Phase::StartTls, settings_.connectTimeoutS * 1000);
    }
    afterHello();
}

void SmtpSession::startEncryption() {
    tlsErrors_.clear();
    socket().startEncryption();
}

bool SmtpSession::isHandshaking() const {
    return socket_ != nullptr && socket_->isHandshaking();
}

void SmtpSession::onEncrypted() {
    if (phase_ == Phase::Handshake) {
        sendLine(QStringLiteral("EHLO ") + settings_.heloDomain);
        return expect(Phase::HelloAgain, settings_.connectTimeoutS * 1000);
    }
    if (phase_ == Phase::Pop3Handshake) sendPop3(Pop3Step::UserName, QStringLiteral("USER ") + settings_.pop3UserName);
}

void SmtpSession::afterHello() {
    // Whoever the server is, loopback included: a login goes only over an encrypted connection,
    // and a submission the user wants authenticated never goes on without one (a server, or
    // someone in between, that offers no STARTTLS or answers EHLO with an error).
    if (settings_.useAuthentication && !socket().isEncrypted()) return fail(gErrNoSecureConnection);
    if (settings_.useAuthentication && loginOffered_) {
        emit status(lggMSendingLoginAuthentication);
        loginPrompts_ = 0;
        sendLine(QStringLiteral("AUTH LOGIN"));  // mechanism names are upper case (RFC 4422)
        return expect(Phase::Login, constants_.budgets.loginMs);
    }
    if (settings_.useAuthentication) emit status(lggMLoginNotSupportedByHostContinuing);
    job_.message ? beginTransaction() : succeed();
}

void SmtpSession::handleLogin(const SmtpReply& reply) {
    const bool cancelled = loginPrompts_ > kAnsweredPrompts;
    const bool accepted = isPositive(reply, {"235"});
    if (!accepted && !isPositive(reply, {"334"})) return fail(reply.text());
    if (cancelled) return fail(lggMHostLoginFailed);  // prompts after the cancel are not answered
    if (accepted) {
        emit status(lggMHostLoginOK);
        return job_.message ? beginTransaction() : succeed();
    }
    // The prompts are answered by their order, whatever their text says.
    ++loginPrompts_;
    if (loginPrompts_ == 1) sendRaw(EncodeBase64Line(settings_.userName.toUtf8()) + "\r\n");
    else if (loginPrompts_ == 2) sendRaw(EncodeBase64Line(settings_.password.toUtf8()) + "\r\n");
    else sendRaw("*\r\n");  // a prompt too many: the exchange is cancelled (RFC 4954), in one line
    expect(Phase::Login, constants_.budgets.loginMs);
}

void SmtpSession::beginTransaction() {
    emit status(lggMSendingSenderInformation);
    sendLine(QStringLiteral("MAIL FROM: <") + job_.from + QLatin1Char('>'));
    expect(Phase::MailFrom, settings_.messageTimeoutS * 1000);
}

void SmtpSession::sendNextRecipient() {
    if (nextRecipient_ < job_.recipients.size()) {
        sendLine(QStringLiteral("RCPT TO: <") + job_.recipients.at(nextRecipient_++) + QLatin1Char('>'));
        return expect(Phase::RcptTo, settings_.messageTimeoutS * 1000);
    }
    emit status(lggMSendingMessage);
    sendLine(QStringLiteral("DATA"));
    expect(Phase::Data, settings_.messageTimeoutS * 1000);
}

void SmtpSession::writePayload() {
    try {
        while (!payloadDone_ && socket().bytesToWrite() < kWriteAhead) {
            const QByteArray piece = job_.message->next();
            if (piece.isEmpty()) {
                payloadDone_ = true;
                sendRaw(".\r\n");
                return expect(Phase::FinalDot, settings_.messageTimeoutS * 1000);
            }
            sendRaw(piece);
        }
    } catch (const vb::VbError& e) {
        fail(e.description());
    }
}

void SmtpSession::onTimeout() {
    switch (phase_) {
    case Phase::Connecting:
    case Phase::Pop3Connecting:
        if (attempt_ < std::max(settings_.connectRetry, 1)) return connectAttempt();
        if (phase_ == Phase::Pop3Connecting) return connectSmtp();
        return fail(gErrTimeout);
    case Phase::Pop3:  // the POP3 login's outcome is not waited for longer
    case Phase::Pop3Handshake:
        return connectSmtp();
    case Phase::Login:
        emit status(lggMHostLoginFailed);
        return fail(lggMHostLoginFailed);
    case Phase::Quit:
        return endClosing();
    default:
        return fail(gErrTimeout);
    }
}

void SmtpSession::onSocketError(os::SocketFailure failure) {
    if (phase_ == Phase::Quit) return endClosing();
    if (phase_ == Phase::Idle || phase_ == Phase::Ready) return;
    if (phase_ == Phase::Pop3 && failure == os::SocketFailure::ClosedByPeer && pop3Step_ == Pop3Step::Quit) return;
    if (isHandshaking()) {
        const QString reason = tlsErrors_.isEmpty() ? socket().errorString() : tlsErrors_.join(QStringLiteral("; "));
        return fail(gErrSecureConnection + QLatin1Char(' ') + reason);
    }
    if (failure == os::SocketFailure::ClosedByPeer) return fail(gErrConnectionClosed);
    fail(socket().errorString());
}

void SmtpSession::onDisconnected() {
    if (phase_ == Phase::Quit) return endClosing();
    if (phase_ == Phase::Ready) {
        phase_ = Phase::Idle;  // a kept connection closed by the server
        return;
    }
    if (phase_ == Phase::Idle || phase_ == Phase::Connecting || phase_ == Phase::Pop3Connecting) return;
    // The POP3 server ends its connection after QUIT; the exchange's bound decides otherwise.
    if (phase_ == Phase::Pop3 || phase_ == Phase::Pop3Handshake) return;
    fail(gErrConnectionClosed);
}

void SmtpSession::succeed() {
    if (outcomeGiven_) return;
    outcomeGiven_ = true;
    timer_.stop();
    sendClock_.stop();
    if (!job_.message) {  // only connected: the connection stays for the jobs to come
        phase_ = Phase::Ready;
        emit succeeded();
        return endJob();
    }
    emit progress(100);
    emit status(lggMTransmissionComplete);
    if (persistent_) {
        phase_ = Phase::Ready;
        emit succeeded();
        return endJob();
    }
    closeThen([this] {
        emit succeeded();
        endJob();
    });
}

void SmtpSession::fail(const QString& text) {
    if (outcomeGiven_) return;
    outcomeGiven_ = true;
    timer_.stop();
    sendClock_.stop();
    exchangerLookup_.cancel();
    emit failed(text);
    closeThen([this] { endJob(); });
}

void SmtpSession::failOutOfStep(const QString& text) {
    fail(text);  // nothing when the send has its outcome already
    // No later reply can be matched to its command: the connection ends without waiting for QUIT.
    endClosing();
}

void SmtpSession::close() {
    persistent_ = false;
    if (jobRunning_ && !outcomeGiven_) return;  // the job under way closes when it ends
    closeThen([] {});
}

void SmtpSession::closeThen(std::function<void()> then) {
    afterClose_ = std::move(then);
    if (socketState() == os::SocketState::Unconnected) {
        phase_ = Phase::Idle;
        return endClosing();
    }
    emit status(lggMClosingConnection);
    if (!isConnected()) {
        socket().abort();
        return endClosing();
    }
    sendLine(QStringLiteral("QUIT"));
    expect(Phase::Quit, constants_.budgets.quitMs);
}

void SmtpSession::endClosing() {
    timer_.stop();
    phase_ = Phase::Idle;
    if (socket_ != nullptr) socket_->abort();
    reader_.clear();
    if (auto then = std::exchange(afterClose_, {})) then();
}

void SmtpSession::endJob() {
    if (!jobRunning_) return;
    jobRunning_ = false;
    job_.message.reset();
    emit finished();
}

void SmtpSession::abort() {
    timer_.stop();
    sendClock_.stop();
    exchangerLookup_.cancel();
    afterClose_ = {};
    phase_ = Phase::Idle;
    jobRunning_ = false;
    if (socket_ != nullptr) socket_->abort();
}

void SmtpSession::sendLine(const QString& line) { sendRaw(line.toLatin1() + "\r\n"); }

void SmtpSession::sendRaw(const QByteArray& bytes) { socket().write(bytes); }

void SmtpSession::expect(Phase phase, int milliseconds) {
    advanceTo(phase);
    timer_.start(std::max(milliseconds, 1));
}

void SmtpSession::advanceTo(Phase phase) {
    phase_ = phase;
    ++steps_;
}

}  // namespace mail
