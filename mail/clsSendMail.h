#pragma once
// The program's SMTP client: the settings and content of a message, their checks, and one send
// over one connection. Problems are gathered as texts in an error collection and reported
// through one SendFailed event; progress is reported as Status texts.
//
// Send() starts the send and returns at once; the events follow from the event loop, and every
// send ends with exactly one of SendSuccesful or SendFailed, then SendEnded. The object keeps
// every property and list between sends.

#include "mail/Attachments.h"
#include "mail/HostLookup.h"
#include "mail/SmtpSession.h"

#include <QObject>
#include <QStringList>

class clsSendMail : public QObject {
    Q_OBJECT
public:
    explicit clsSendMail(QObject* parent = nullptr);
    ~clsSendMail() override;

    // --- Properties (each a Get and a Let) --------------------------------------------------
    bool AsHTML() const { return asHtml_; }
    void setAsHTML(bool value) { asHtml_ = value; }
    QString Attachment() const;
    void setAttachment(const QString& value);
    QString BccRecipient() const { return bcc_.join(delimiter_); }
    void setBccRecipient(const QString& value);
    QString CcDisplayName() const { return ccNames_.join(delimiter_); }
    void setCcDisplayName(const QString& value);
    QString CcRecipient() const { return cc_.join(delimiter_); }
    void setCcRecipient(const QString& value);
    qint32 ConnectRetry() const { return connectRetry_; }
    void setConnectRetry(qint32 value);
    qint32 ConnectTimeout() const { return connectTimeout_; }
    void setConnectTimeout(qint32 value);
    QString ContentBase() const { return contentBase_; }
    void setContentBase(const QString& value);
    QString Delimiter() const { return delimiter_; }
    void setDelimiter(const QString& value);
    qint32 EmailAddressValidation() const { return addressValidation_; }
    void setEmailAddressValidation(qint32 value);
    qint32 EncodeType() const { return encodeType_; }
    void setEncodeType(qint32 value);
    QString from() const { return from_; }
    void setFrom(const QString& value);
    QString FromDisplayName() const { return fromDisplayName_; }
    void setFromDisplayName(const QString& value);
    qint32 MaxRecipients() const { return maxRecipients_; }
    void setMaxRecipients(qint32 value);
    QString Message() const { return message_; }
    void setMessage(const QString& value);
    qint32 MessageTimeout() const { return messageTimeout_; }
    void setMessageTimeout(qint32 value);
    QString Password() const { return password_; }
    void setPassword(const QString& value) { password_ = value; }
    bool PersistentSettings() const { return persistentSettings_; }
    void setPersistentSettings(bool value);
    qint32 Priority() const { return priority_; }
    void setPriority(qint32 value);
    bool Receipt() const { return receipt_; }
    void setReceipt(bool value) { receipt_ = value; }
    QString Recipient() const { return to_.join(delimiter_); }
    void setRecipient(const QString& value);
    QString RecipientDisplayName() const { return toNames_.join(delimiter_); }
    void setRecipientDisplayName(const QString& value);
    QString ReplyToAddress() const { return replyTo_; }
    void setReplyToAddress(const QString& value) { replyTo_ = value.trimmed(); }
    QString POP3Host() const { return pop3Host_; }
    void setPOP3Host(const QString& value);
    QString SMTPHost() const { return smtpHost_; }
    void setSMTPHost(const QString& value);
    qint32 SMTPHostValidation() const { return hostValidation_; }
    void setSMTPHostValidation(qint32 value);
    qint32 SMTPPort() const { return smtpPort_; }
    void setSMTPPort(qint32 value);
    QString Subject() const { return subject_; }
    void setSubject(const QString& value) { subject_ = value; }
    bool UseAuthentication() const { return useAuthentication_; }
    void setUseAuthentication(bool value);
    bool UsePopAuthentication() const { return usePopAuthentication_; }
    void setUsePopAuthentication(bool value);
    QString Username() const { return userName_; }
    void setUsername(const QString& value);

    // --- Methods ----------------------------------------------------------------------------
    /// Connects and keeps the connection for the sends that follow (ConnectFinished tells how
    /// it went; a failure is also reported through SendFailed).
    void Connect();
    /// Ends a kept connection (QUIT first).
    void Disconnect();
    static QString GetContentType(const QString& strFile, const QString& strDefault);
    static QString GetIPAddress(QString& sHostName) { return mail::GetIPAddress(sHostName); }
    static QString GetIPHost() { return mail::GetIPHost(); }
    static bool IsValidEmailAddress(const QString& AddressString);
    /// Looks up the mail exchanger of a domain (the computer's own when empty); the answer comes
    /// through MXQueryFinished (empty when none was found, the failure then in a Status text).
    void MXQuery(const QString& IPDomain);
    /// One ICMP echo; the by-reference texts as described in mail::PingHost.
    static bool Ping(QString& Address, QString& RoundTripTime, QString& DataSize, bool& DataMatch);
    void Send();
    void Shutdown() {}
    static QString DecodeBase64String(const QString& str2Decode);

    bool isSending() const { return sending_; }

signals:
    void SendSuccesful();
    void SendFailed(const QString& Explanation);
    void Status(const QString& Status);
    void Progress(qint32 PercentComplete);
    /// The send has ended, after its one outcome event (and after the connection closed).
    void SendEnded();
    void ConnectFinished(bool connected);
    void MXQueryFinished(const QString& host);

private:
    void readSettingsArea();
    void writeSetting(const QString& key, const QString& value) const;
    void addError(const QString& text);
    void removeError(const QString& text);
    QStringList splitList(const QString& value) const;
    /// Checks an address property: its text `value` and the `addresses` it gives the envelope.
    void checkAddresses(const QString& value, const QStringList& addresses, const QString& errorText,
                        const QString& envelopeErrorText);
    bool isValidHost(const QString& host) const;
    void setHost(QString value, QString& field, const QString& errorText, const char* settingsKey);
    void collectSendErrors();
    void raiseFailure();
    mail::SmtpSettings sessionSettings() const;
    void startSession(const mail::SmtpJob& job);
    mail::SmtpJob composeJob();

    mail::SmtpSession session_;
    mail::MxLookup mxLookup_;
    QStringList errors_;
    bool asHtml_ = false;
    QList<mail::Attachment> attachments_;
    QStringList attachmentPaths_;
    QStringList to_, toNames_, cc_, ccNames_, bcc_;
    qint32 connectRetry_ = 4;
    qint32 connectTimeout_ = 40;
    QString contentBase_;
    QString delimiter_ = QStringLiteral(";");
    qint32 addressValidation_ = 1;
    qint32 encodeType_ = 0;
    QString from_;
    QString fromDisplayName_;
    qint32 maxRecipients_ = 100;
    QString message_;
    qint32 messageTimeout_ = 60;
    QString password_;
    bool persistentSettings_ = false;
    qint32 priority_ = 3;
    QString priorityText_;
    bool receipt_ = false;
    QString replyTo_;
    QString pop3Host_;
    QString smtpHost_;
    qint32 hostValidation_ = 3;
    qint32 smtpPort_ = 25;
    QString subject_;
    bool useAuthentication_ = false;
    bool usePopAuthentication_ = false;
    QString userName_;
    bool sending_ = false;
    bool connecting_ = false;
    bool outcomeRaised_ = false;
};
