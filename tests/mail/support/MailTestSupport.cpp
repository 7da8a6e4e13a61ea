/*
 * Gives the mail tests their common ground: texts loaded once per fixture, certificates made on
 * first request, and a recorder that turns a client's signals into lists and counters. Waiting is
 * done by polling a condition while the event loop runs, so sockets and timers in the test's own
 * thread can go on. A typical test sets up a client, attaches the recorder, starts a send and
 * waits for the count of ended sends.
 */
#include "tests/mail/support/MailTestSupport.h"

#include "mail/MailErrorTexts.h"
#include "tests/mail/support/ScriptedSmtpServer.h"
#include "texts/mLanguageEng.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

namespace mailtest {

bool spinUntil(const std::function<bool()>& done, int timeoutMs) {
    QElapsedTimer elapsed;
    elapsed.start();
    while (!done()) {
        if (elapsed.elapsed() > timeoutMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // processEvents returns as soon as nothing is pending; the 20 is an upper bound and no
        // wait. The sleep keeps the loop from spinning at full load.
        QThread::msleep(1);
    }
    return true;
}

MailTest::MailTest() {
    mLanguageEng::lngEng();
    mail::FillMailErrorTexts();
}

const TestCertificates& MailTest::certificates() {
    if (!certificates_) {
        certificates_ = std::make_unique<TestCertificates>();
        EXPECT_TRUE(certificates_->ready()) << certificates_->problem().toStdString();
        // Declared after certificates_, trust_ is destroyed first: the old trust is back before
        // the certificate files go.
        trust_ = std::make_unique<TrustedCa>(certificates_->caFile());
    }
    return *certificates_;
}

void MailTest::serveTls(ScriptedSmtpServer& server) {
    server.certificateFile = certificates().certFile();
    server.keyFile = certificates().keyFile();
}

ClientEvents::ClientEvents(clsSendMail& client) {
    // These connections have no receiver object to end them, so the recorder must stay alive and
    // at its address while the client can emit.
    QObject::connect(&client, &clsSendMail::Status, [this](const QString& s) { statuses << s; });
    QObject::connect(&client, &clsSendMail::SendFailed, [this](const QString& e) { failures << e; });
    QObject::connect(&client, &clsSendMail::SendSuccesful, [this] { ++successes; });
    QObject::connect(&client, &clsSendMail::SendEnded, [this] { ++ended; });
    QObject::connect(&client, &clsSendMail::Progress, [this](int p) { progress << p; });
}

bool ClientEvents::waitForEnd(int timeoutMs, int sends) {
    // ended is never reset: after a first send, waiting for the second needs sends = 2.
    return spinUntil([this, sends] { return ended >= sends; }, timeoutMs);
}

void setUpForLoopback(clsSendMail& client, quint16 port, const QString& to) {
    client.setSMTPHostValidation(0);
    client.setEmailAddressValidation(1);
    client.setSMTPHost(QStringLiteral("127.0.0.1"));
    client.setFrom(QStringLiteral("me@example.com"));
    client.setFromDisplayName(QStringLiteral("Quillaby"));
    client.setRecipient(to);
    client.setSubject(QStringLiteral("Quillaby"));
    client.setMessage(QStringLiteral("Test"));
    client.setMaxRecipients(2);
    client.setSMTPPort(port);
    client.setConnectTimeout(5);
    client.setMessageTimeout(5);
}

}  // namespace mailtest
