/*
 * Plays one send at a time: Idle, Requested, Sending, Ended, and Idle again once the result is
 * collected, discarded or closed. A hand-over notes in currentIsTest_ and currentKey_ whose send
 * it is, which later decides the signal emitted and who may take the outcome. start() and finish()
 * do nothing when called outside their state.
 */
#include "tests/support/mail/FakeMailHandOver.h"

#include "texts/InterfaceTexts.h"

namespace testsupport {

FakeMailHandOver::FakeMailHandOver() : previous_(mail::setHandOver(this)) {}

FakeMailHandOver::~FakeMailHandOver() {
    // A hand-over installed after this one stays in place.
    if (mail::handOver() == this) mail::setHandOver(previous_);
}

mail::MailHandOver::Acceptance FakeMailHandOver::handOverReminder(const mail::ReminderKey& key,
                                                                  const mail::MailRequest& request) {
    if (state_ != State::Idle) {
        ++refused;
        return Acceptance::Busy;
    }
    reminderRequests.append({key, request});
    currentIsTest_ = false;
    currentKey_ = key;
    setState(State::Requested);
    return Acceptance::Accepted;
}

mail::MailHandOver::Acceptance FakeMailHandOver::handOverTest(const mail::MailRequest& request) {
    if (state_ != State::Idle) {
        ++refused;
        return Acceptance::Busy;
    }
    testRequests.append(request);
    currentIsTest_ = true;
    currentKey_ = {};
    setState(State::Requested);
    return Acceptance::Accepted;
}

std::optional<mail::SendOutcome> FakeMailHandOver::collectReminder(const mail::ReminderKey& key) {
    if (state_ != State::Ended || currentIsTest_ || !(currentKey_ == key)) return std::nullopt;
    // Back to Idle, so a second collect for the same key gets nothing.
    setState(State::Idle);
    return outcome_;
}

void FakeMailHandOver::discardReminders(const QString& database) {
    discardedDatabases << database;
    // Unlike closeTest(), this also drops a send still requested or under way; a later finish()
    // then does nothing.
    if (!currentIsTest_ && currentKey_.database == database && state_ != State::Idle) setState(State::Idle);
}

void FakeMailHandOver::closeTest() {
    ++testsClosed;
    if (state_ == State::Ended && currentIsTest_) setState(State::Idle);
}

void FakeMailHandOver::start() {
    if (state_ != State::Requested) return;
    setState(State::Sending);
    log_ = QStringLiteral("start\r\n");
    emit logStarted(log_);
    if (currentIsTest_) emit testSendStarting();
}

void FakeMailHandOver::finish(bool sent, const QString& cause) {
    if (state_ != State::Sending) return;
    outcome_ = sent ? mail::SendOutcome{true, {}}
                    : mail::SendOutcome{false, lggMAttemptSendFailed + QStringLiteral(" \r\n") + cause + QStringLiteral("\r\n")};
    // The failure text already ends in "\r\n", and addLogLine() adds its own, so the last two
    // characters go.
    addLogLine(sent ? lggMSendSuccessful : outcome_.errorMessage.chopped(2));
    // Ended is set before the signal below, so a slot can call collectReminder() at once.
    setState(State::Ended);
    if (currentIsTest_) emit testSendEnded(outcome_);
    else emit reminderSendEnded(currentKey_, outcome_);
}

void FakeMailHandOver::addLogLine(const QString& line) {
    log_ += line + QStringLiteral("\r\n");
    emit logLine(line + QStringLiteral("\r\n"));
}

void FakeMailHandOver::setState(State state) {
    if (state_ == state) return;
    state_ = state;
    emit stateChanged(state);
}

}  // namespace testsupport
