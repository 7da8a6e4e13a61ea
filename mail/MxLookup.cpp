/*
 * Resolves a mail exchanger through one DnsExchange, whose signals drive the object from step to
 * step. start() reads the resolver configuration and picks the domain, first asking for a server's
 * name if nothing else supplies one; askFor() sends the MX query. step_ is set before each query
 * because onReply() and onFailure() use it to tell which question was answered.
 */
#include "mail/MxLookup.h"

#include "runtime/os/Services.h"
#include "runtime/vb/VbError.h"

#include <QStringList>

namespace mail {
namespace {

constexpr int kMinimumDomainLength = 5;

/// A name that fits a query: at least 5 characters, labels of 1 to 63 bytes, 253 at most.
bool isAskable(const QString& domain) {
    if (domain.size() < kMinimumDomainLength || domain.size() > 253) return false;
    // Empty parts are kept by split(), so "mail..org" and "mail.org." are both refused.
    for (const QString& label : domain.split(QLatin1Char('.')))
        if (label.isEmpty() || label.toLatin1().size() > 63) return false;
    return true;
}

}  // namespace

MxLookup::MxLookup(QObject* parent) : QObject(parent) {
    connect(&exchange_, &DnsExchange::replied, this, &MxLookup::onReply);
    connect(&exchange_, &DnsExchange::failed, this, &MxLookup::onFailure);
}

void MxLookup::start(const QString& domain) {
    cancel();
    requested_ = domain;
    config_ = os::services().dnsConfiguration().read();
    // Checked before anything else, as askForServerName() takes servers.first(), which needs a
    // non-empty list.
    if (config_.servers.isEmpty()) {
        emit failed(modMXQuery::kNoDnsEntries);
        return;
    }
    if (domain.isEmpty() && modMXQuery::TrimNull(config_.domain).isEmpty()) {
        askForServerName();
        return;
    }
    continueWithInfo({});
}

void MxLookup::cancel() {
    exchange_.cancel();
    step_ = Step::Idle;
}

void MxLookup::askForServerName() {
    const QString reverse = modMXQuery::ReverseName(config_.servers.first().address);
    if (reverse.isEmpty()) {
        continueWithInfo({});
        return;
    }
    step_ = Step::ServerName;
    exchange_.ask(config_.servers.first(), reverse, modMXQuery::kTypePTR, replyWaitMs_);
}

void MxLookup::continueWithInfo(const QString& serverHostName) {
    info_ = modMXQuery::GetDNSInfo(config_, serverHostName);
    askFor(requested_.isEmpty() ? info_.defaultDomain : requested_);
}

void MxLookup::askFor(const QString& domain) {
    // Parents reached by climbing pass here too: a four-character parent ends the lookup with
    // failed(), not an empty result.
    if (!isAskable(domain)) {
        step_ = Step::Idle;
        emit failed(modMXQuery::kNoValidDomain);
        return;
    }
    // Kept so that onReply() climbs from the name last asked, not from the one requested.
    queryDomain_ = domain;
    step_ = Step::Exchanger;
    exchange_.ask(info_.servers.first(), domain, modMXQuery::kTypeMX, replyWaitMs_);
}

void MxLookup::onReply(const QByteArray& reply) {
    const int answers = modMXQuery::ReadReplyHeader(reply)->answerCount;
    try {
        if (step_ == Step::ServerName) {
            continueWithInfo(answers > 0 ? modMXQuery::ParsePTRAnswer(reply, answers) : QString());
            return;
        }
        if (answers > 0) {
            // Idle is set before parsing, so an error thrown by ParseMXAnswer reaches onFailure()
            // as a final failure, while one from ParsePTRAnswer still finds ServerName and goes on
            // without a name.
            step_ = Step::Idle;
            emit finished(modMXQuery::ParseMXAnswer(reply, answers));
            return;
        }
    } catch (const vb::VbError& e) {
        onFailure(e.description());
        return;
    }
    if (const auto parent = modMXQuery::ParentDomain(queryDomain_, info_.baseDomain)) {
        askFor(*parent);
        return;
    }
    step_ = Step::Idle;
    // With no parent left, the lookup ends normally with an empty host.
    emit finished({});
}

void MxLookup::onFailure(const QString& description) {
    if (step_ == Step::ServerName) {  // the server's own name is only a way to a domain
        continueWithInfo({});
        return;
    }
    step_ = Step::Idle;
    emit failed(description);
}

}  // namespace mail
