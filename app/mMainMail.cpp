#include "app/mMainMail.h"

#include "core/ErrTrap.h"
#include "runtime/os/Launcher.h"
#include "runtime/os/Services.h"

#include <QStringList>
#include <QUrl>

namespace mMain {
namespace {

/// Every character outside the unreserved set, as percent-encoded UTF-8: "&", "#", "%", "?",
/// "=", "+" and line breaks can then neither cut nor extend the link.
QString encodedField(const QString& text) { return QString::fromLatin1(QUrl::toPercentEncoding(text)); }

/// The address keeps the characters an address is written with; the rest is encoded.
QString encodedAddress(const QString& address) {
    return QString::fromLatin1(QUrl::toPercentEncoding(address, "@!$'*+,;=:"));
}

}  // namespace

QString MailLink(const QString& Address, const QString& Subject, const QString& Body) {
    QStringList fields;
    if (!Subject.isEmpty()) fields.append(QStringLiteral("Subject=") + encodedField(Subject));
    if (!Body.isEmpty()) fields.append(QStringLiteral("Body=") + encodedField(Body + QStringLiteral("\r\n")));
    QString link = QStringLiteral("mailto:") + encodedAddress(Address);
    if (!fields.isEmpty()) link += QLatin1Char('?') + fields.join(QLatin1Char('&'));
    return link;
}

void SendMail(QObject* lhWnd, const QString& Address, const QString& Subject, const QString& Body) {
    ErrTrap::passOn("mMain.SendMail(lhWnd,Address,Subject,Body)", ErrTrap::args(lhWnd, Address, Subject, Body),
                    [&] {
        os::services().launcher().openUrl(QUrl::fromEncoded(MailLink(Address, Subject, Body).toLatin1()));
    });
}

}  // namespace mMain
