// clsSendMail: creation, the settings area, the properties and their checks.
#include "mail/clsSendMail.h"

#include "mail/MailAddress.h"
#include "mail/MailBase64.h"
#include "mail/MailErrorTexts.h"
#include "mail/MessageText.h"
#include "runtime/vb/Settings.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace {

/// The client's own application name in the settings store (not the program's title).
const QString kSettingsApp = QStringLiteral("QuillabySendMail");
const QString kSettingsSection = QStringLiteral("Settings");

// Defaults are given as text because the store holds text; numberSetting and booleanSetting
// convert whatever comes back.
QString setting(const char* key, const char* fallback) {
    return vb::GetSetting(kSettingsApp, kSettingsSection, QString::fromLatin1(key), QString::fromLatin1(fallback));
}

// Text that is no number gives 0, not the fallback, so a caller that cannot use 0 has to check for
// it.
qint32 numberSetting(const char* key, const char* fallback) { return setting(key, fallback).trimmed().toInt(); }

// "True" in any letter case and any non-zero number such as "-1" count as true; "0", an empty
// entry and other words count as false.
bool booleanSetting(const char* key) {
    const QString text = setting(key, "False").trimmed();
    return text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 || (text.toInt() != 0);
}

QString booleanText(bool value) { return value ? QStringLiteral("True") : QStringLiteral("False"); }

}  // namespace

// The stored settings are read only when the stored PersistentSettings flag is a non-zero number;
// otherwise the defaults of the header stay. The rest turns the events of the session and the MX
// lookup into this object's own signals.
clsSendMail::clsSendMail(QObject* parent) : QObject(parent) {
    if (setting("PersistentSettings", "0").trimmed().toInt() != 0) readSettingsArea();
    // A limit below 1, which an unreadable entry also gives, would make collectSendErrors refuse
    // every message that has a recipient.
    if (maxRecipients_ < 1) maxRecipients_ = 100;
    connect(&session_, &mail::SmtpSession::status, this, &clsSendMail::Status);
    connect(&session_, &mail::SmtpSession::progress, this, &clsSendMail::Progress);
    // The exchanger the session found becomes the SMTP host, so later sends name it directly. It
    // is set without setSMTPHost, hence neither validated nor written to the settings.
    connect(&session_, &mail::SmtpSession::exchangerFound, this, [this](const QString& host) { smtpHost_ = host; });
    connect(&session_, &mail::SmtpSession::succeeded, this, [this] {
        outcomeRaised_ = true;
        // A Connect succeeds through this same signal, but its result is told by ConnectFinished
        // alone.
        if (connecting_) return;
        emit SendSuccesful();
    });
    // The session's text joins the collected errors, because raiseFailure builds its explanation
    // from that list.
    connect(&session_, &mail::SmtpSession::failed, this, [this](const QString& text) {
        addError(text);
        raiseFailure();
    });
    connect(&session_, &mail::SmtpSession::finished, this, [this] {
        // The flag is cleared before the signal goes out, so a slot that calls Send from
        // ConnectFinished is not taken for another Connect.
        if (std::exchange(connecting_, false)) {
            emit ConnectFinished(session_.isConnected());
            return;
        }
        // Cleared first, so that isSending() is already false in the slots of SendEnded.
        sending_ = false;
        emit SendEnded();
    });
    connect(&mxLookup_, &mail::MxLookup::finished, this, &clsSendMail::MXQueryFinished);
    // A failed lookup still emits MXQueryFinished, with an empty host, so a caller waiting for
    // that signal gets an answer either way.
    connect(&mxLookup_, &mail::MxLookup::failed, this, [this](const QString& description) {
        emit Status(description);
        emit MXQueryFinished({});
    });
}

// The session is ended while every member still exists. session_ is declared first and so
// destroyed last, and its handlers use errors_ and the flags, which would be gone by then.
clsSendMail::~clsSendMail() { session_.abort(); }

// Fills the fields directly instead of through the setters: nothing is validated, pinged or looked
// up, no error is collected and nothing is written back. The password is not among the stored
// entries, so it has to be set anew.
void clsSendMail::readSettingsArea() {
    persistentSettings_ = true;
    from_ = setting("From", "");
    fromDisplayName_ = setting("FromDisplayName", "");
    pop3Host_ = setting("Pop3Host", "");
    smtpHost_ = setting("RemoteHost", "");
    smtpPort_ = numberSetting("RemotePort", "25");
    hostValidation_ = numberSetting("SMTPHostValidation", "3");
    addressValidation_ = numberSetting("EmailValidation", "1");
    connectTimeout_ = numberSetting("ConnectTimeout", "40");
    messageTimeout_ = numberSetting("MessageTimeout", "60");
    connectRetry_ = numberSetting("ConnectRetry", "4");
    encodeType_ = numberSetting("EncodeType", "0");
    userName_ = setting("Username", "");
    useAuthentication_ = booleanSetting("UseAuthentication");
    usePopAuthentication_ = booleanSetting("UsePopAuthentication");
    maxRecipients_ = numberSetting("MaxRecipients", "100");
}

// Does nothing while settings are not persistent, so the setters can call it without a check of
// their own.
void clsSendMail::writeSetting(const QString& key, const QString& value) const {
    if (persistentSettings_) vb::SaveSetting(kSettingsApp, kSettingsSection, key, value);
}

// --- Error collection -----------------------------------------------------------------------

void clsSendMail::addError(const QString& text) {
    // Each text is kept once, so assigning the same bad value repeatedly does not lengthen the
    // explanation.
    if (!errors_.contains(text)) errors_.append(text);
}

// Setters call this to take back the complaint about an earlier value; an error that stayed in the
// list would stop the next Send.
void clsSendMail::removeError(const QString& text) {
    errors_.removeIf([&](const QString& e) { return e.compare(text, Qt::CaseInsensitive) == 0; });
}

void clsSendMail::raiseFailure() {
    if (outcomeRaised_) return;  // one outcome per send: later causes are not reported
    outcomeRaised_ = true;
    QString explanation;
    for (const QString& text : std::as_const(errors_)) explanation += text + QStringLiteral("\r\n");
    // Emptied before the signal, because a slot may set properties again and the errors that
    // raises must survive.
    errors_.clear();
    emit SendFailed(explanation);
}

// --- Lists and addresses --------------------------------------------------------------------

QStringList clsSendMail::splitList(const QString& value) const {
    // Splitting an empty text would give one empty entry, which collectSendErrors would count as a
    // recipient.
    if (value.isEmpty()) return {};
    QStringList entries = value.split(delimiter_);
    // Removes blanks around an entry, then line breaks and tabs inside it. Empty parts stay:
    // "a;;b" gives three entries, so names and addresses keep their positions.
    for (QString& entry : entries) entry = entry.trimmed().remove(QStringLiteral("\r\n")).remove(QLatin1Char('\t'));
    return entries;
}

// Takes back both errors of the property first, then adds at most one. The line break test needs
// the raw value, since splitList has already removed CR LF pairs from the entries.
void clsSendMail::checkAddresses(const QString& value, const QStringList& addresses, const QString& errorText,
                                 const QString& envelopeErrorText) {
    removeError(errorText);
    removeError(envelopeErrorText);
    // A line break is refused whatever the validation: it would start a command of its own. So
    // is an address the envelope cannot carry: it would add parameters to MAIL FROM or RCPT TO.
    if (mail::HasLineBreak(value)) return addError(errorText);
    for (const QString& address : addresses)
        if (!mail::FitsEnvelope(address)) return addError(envelopeErrorText);
    // Only mode 1 checks the form of the addresses; the two tests above hold in every mode.
    if (addressValidation_ != 1 || value.isEmpty()) return;  // an empty list has no part to reject
    for (const QString& part : value.split(delimiter_)) {
        if (!mail::IsValidEmailAddress(part)) return addError(errorText);
    }
}

// The list is stored even when a check fails; it is the collected error that stops the send. Cc
// and Bcc work the same way.
void clsSendMail::setRecipient(const QString& value) {
    to_ = splitList(value);
    checkAddresses(value, to_, gErrInvalidRecipient, gErrInvalidRecipient);
}

void clsSendMail::setCcRecipient(const QString& value) {
    cc_ = splitList(value);
    checkAddresses(value, cc_, gErrInvalidCc, gErrInvalidCc);
}

void clsSendMail::setBccRecipient(const QString& value) {
    bcc_ = splitList(value);
    checkAddresses(value, bcc_, gErrInvalidBcc, gErrInvalidBcc);
}

// Names are not checked here; Send cuts or fills the list to the number of addresses.
void clsSendMail::setRecipientDisplayName(const QString& value) { toNames_ = splitList(value); }
void clsSendMail::setCcDisplayName(const QString& value) { ccNames_ = splitList(value); }

void clsSendMail::setFrom(const QString& value) {
    from_ = value.trimmed();
    writeSetting(QStringLiteral("From"), from_);
    // The one sender is passed as a list of one, and it has a separate text for an address that
    // does not fit the envelope.
    checkAddresses(value, {from_}, gErrInvalidSender, gErrSenderNotInEnvelope);
}

void clsSendMail::setFromDisplayName(const QString& value) {
    fromDisplayName_ = value.trimmed();
    writeSetting(QStringLiteral("FromDisplayName"), fromDisplayName_);
}

bool clsSendMail::IsValidEmailAddress(const QString& AddressString) { return mail::IsValidEmailAddress(AddressString); }

// --- Hosts and numbers ----------------------------------------------------------------------

bool clsSendMail::isValidHost(const QString& host) const {
    // An empty host is valid: for SMTP it leaves the server to be found through the mail
    // exchanger.
    if (host.isEmpty()) return true;
    if (mail::HasLineBreak(host)) return false;
    // Mode 1 looks at the form only, 2 wants an answer to a ping and 3 an address for the name;
    // other values accept the host. Modes 2 and 3 use the network inside the setter's call.
    switch (hostValidation_) {
    case 1: return mail::IsValidDomain(host);
    case 2: {
        // Ping overwrites its arguments, so it works on a copy of the host.
        QString address = host, time, size;
        bool match = false;
        return Ping(address, time, size, match);
    }
    case 3: {
        QString name = host;
        return !mail::GetIPAddress(name).isEmpty();
    }
    default: return true;
    }
}

// A refused host leaves the field and the stored setting as they were and only adds the error,
// which goes when a later host passes.
void clsSendMail::setHost(QString value, QString& field, const QString& errorText, const char* settingsKey) {
    value.remove(QChar(0));
    if (!isValidHost(value)) return addError(errorText);
    writeSetting(QString::fromLatin1(settingsKey), value);
    removeError(errorText);
    field = value;
}

void clsSendMail::setSMTPHost(const QString& value) { setHost(value, smtpHost_, gErrInvalidSmtpHost, "RemoteHost"); }
void clsSendMail::setPOP3Host(const QString& value) { setHost(value, pop3Host_, gErrInvalidPop3Host, "Pop3Host"); }

void clsSendMail::setSMTPHostValidation(qint32 value) {
    hostValidation_ = value;
    writeSetting(QStringLiteral("SMTPHostValidation"), QString::number(value));
    // Checks the current host again under the new mode, which can raise or clear its error.
    if (!smtpHost_.isEmpty()) setSMTPHost(smtpHost_);
}

void clsSendMail::setSMTPPort(qint32 value) {
    // sessionSettings narrows the port to 16 bits, where 65536 would turn into 0.
    if (value < 1 || value > 65535) return addError(gErrInvalidPort);
    smtpPort_ = value;
    writeSetting(QStringLiteral("RemotePort"), QString::number(value));
    removeError(gErrInvalidPort);
}

void clsSendMail::setConnectRetry(qint32 value) {
    // A number outside 1 to 20 leaves the current count in force; the upper limit equals
    // kMaxConnectRetry.
    if (value >= 1 && value <= 20) connectRetry_ = value;
    writeSetting(QStringLiteral("ConnectRetry"), QString::number(value));
}

void clsSendMail::setConnectTimeout(qint32 value) {
    // Outside 1 to 120 seconds the current timeout stays; the upper limit equals
    // kMaxConnectTimeoutS.
    if (value >= 1 && value <= 120) connectTimeout_ = value;
    writeSetting(QStringLiteral("ConnectTimeout"), QString::number(value));
}

void clsSendMail::setMessageTimeout(qint32 value) {
    // -60 is taken as 60. The value is widened to 64 bits first because the lowest qint32 has no
    // positive counterpart; its magnitude is then capped at 2147483647.
    messageTimeout_ = qint32(std::min<qint64>(std::abs(qint64(value)), std::numeric_limits<qint32>::max()));
    writeSetting(QStringLiteral("MessageTimeout"), QString::number(value));
}

void clsSendMail::setMaxRecipients(qint32 value) {
    maxRecipients_ = std::abs(value);
    writeSetting(QStringLiteral("MaxRecipients"), QString::number(maxRecipients_));
}

void clsSendMail::setEmailAddressValidation(qint32 value) {
    // Applies to addresses set from now on; lists already assigned are not checked again.
    addressValidation_ = value;
    writeSetting(QStringLiteral("EmailValidation"), QString::number(value));
}

void clsSendMail::setEncodeType(qint32 value) {
    // 0 selects MIME. 1 cannot be combined with HTML, which collectSendErrors reports at the send,
    // so the two properties may be set in either order.
    encodeType_ = value;
    writeSetting(QStringLiteral("EncodeType"), QString::number(value));
}

void clsSendMail::setPriority(qint32 value) {
    priority_ = value;
    // Only 1, 3 and 5 have a text; with another number the previous text stays.
    if (value == 1) priorityText_ = QStringLiteral("High");
    else if (value == 3) priorityText_ = QStringLiteral("Normal");
    else if (value == 5) priorityText_ = QStringLiteral("Low");
}

void clsSendMail::setUseAuthentication(bool value) {
    useAuthentication_ = value;
    writeSetting(QStringLiteral("UseAuthentication"), booleanText(value));
}

void clsSendMail::setUsePopAuthentication(bool value) {
    usePopAuthentication_ = value;
    writeSetting(QStringLiteral("UsePopAuthentication"), booleanText(value));
}

void clsSendMail::setUsername(const QString& value) {
    userName_ = value;
    writeSetting(QStringLiteral("Username"), value);
}

void clsSendMail::setPersistentSettings(bool value) {
    persistentSettings_ = value;
    writeSetting(QStringLiteral("PersistentSettings"), value ? QStringLiteral("1") : QStringLiteral("0"));
}

// Only the first character is kept. The lists are stored already split, so the getters join them
// with the new delimiter at once.
void clsSendMail::setDelimiter(const QString& value) { delimiter_ = value.left(1); }

void clsSendMail::setContentBase(const QString& value) {
    QString base = value;
    if (!base.isEmpty()) {
        // Backslashes are turned first, so that the tests for the prefix and the final slash see
        // the finished form: "host\img" becomes "host/img/" behind the http prefix.
        base.replace(QLatin1Char('\\'), QLatin1Char('/'));
        if (!base.contains(QLatin1String("http://"), Qt::CaseInsensitive)) base.prepend(QStringLiteral("http://"));
        if (!base.endsWith(QLatin1Char('/'))) base += QLatin1Char('/');
    }
    contentBase_ = base;
}

// The text is formatted on assignment, so Message() returns the formatted body, not the text
// given.
void clsSendMail::setMessage(const QString& value) { message_ = mail::FormatMessageBody(value); }

// --- Attachments ----------------------------------------------------------------------------

QString clsSendMail::Attachment() const { return attachmentPaths_.join(delimiter_); }

// The attachment list is built here, not at the send. A missing file adds an error, yet its path
// stays in what Attachment() returns; an empty value clears both lists.
void clsSendMail::setAttachment(const QString& value) {
    attachmentPaths_ = value.isEmpty() ? QStringList() : value.split(delimiter_);
    removeError(gErrAttachmentMissing);
    bool missing = false;
    attachments_ = mail::ReadAttachmentList(attachmentPaths_, missing);
    if (missing) addError(gErrAttachmentMissing);
}

QString clsSendMail::GetContentType(const QString& strFile, const QString& strDefault) {
    return mail::GetContentType(strFile, strDefault);
}

QString clsSendMail::DecodeBase64String(const QString& str2Decode) {
    // Each decoded byte becomes one Latin-1 character; no other character set is applied.
    return QString::fromLatin1(mail::DecodeBase64(str2Decode.toLatin1()));
}
