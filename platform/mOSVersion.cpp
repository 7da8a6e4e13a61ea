/*
 * Reads the kernel's and the distribution's names once per call and maps them onto the version
 * record and yes-or-no questions the program asks. readHostFacts is the only function that queries
 * the system; isSupportedHost and fillOSInfo work purely on the facts handed to them, so they can
 * be run with made-up hosts. Nothing is cached between calls.
 */
#include "platform/mOSVersion.h"

#include "core/ErrTrap.h"

#include <QRegularExpression>
#include <QSysInfo>

#include <sys/utsname.h>

namespace mOSVersion {

namespace {

/// Major and minor version at the start of a kernel release, and what follows them.
struct KernelRelease {
    QString majorMinor;
    QString rest;
};

// "6.1.0-18-amd64" splits into "6.1" and "0-18-amd64". A release that does not start with two
// numbers is kept whole as the version, with an empty rest.
KernelRelease splitRelease(const QString& release) {
    static const QRegularExpression majorMinor(QStringLiteral(R"(^(\d+)\.(\d+)\.?(.*)$)"));
    const QRegularExpressionMatch match = majorMinor.match(release);
    if (!match.hasMatch()) return {release, {}};
    return {match.captured(1) + QLatin1Char('.') + match.captured(2), match.captured(3)};
}

}  // namespace

HostFacts readHostFacts() {
    HostFacts facts;
    struct utsname host {};
    // On failure the facts keep known as it was initialised, and the functions below test it
    // before using any name.
    if (::uname(&host) != 0) return facts;
    facts.known = true;
    facts.kernelName = QString::fromLocal8Bit(host.sysname);
    facts.kernelRelease = QString::fromLocal8Bit(host.release);
    facts.kernelBuild = QString::fromLocal8Bit(host.version);
    facts.productName = QSysInfo::prettyProductName();
    return facts;
}

bool isSupportedHost(const HostFacts& facts) {
    return facts.known && facts.kernelName.compare(QStringLiteral("Linux"), Qt::CaseInsensitive) == 0;
}

void fillOSInfo(const HostFacts& facts, OSInfo& info) {
    // Leaves the record exactly as the caller passed it, so its earlier values remain when the
    // host is unknown.
    if (!facts.known) return;
    const KernelRelease release = splitRelease(facts.kernelRelease);
    info.PlatformId = isSupportedHost(facts) ? kSupportedPlatformId : 0;
    info.OSName = facts.productName.isEmpty() ? facts.kernelName : facts.productName;
    info.VersionText = release.majorMinor;
    info.BuildText = release.rest;
    info.ServicePack = facts.kernelBuild;
}

bool IsWin2000() {
    return ErrTrap::passOn("mOSVersion.IsWin2000", {}, [] { return false; });
}

bool IsWinXP() {
    // True on any Linux host whose facts could be read, whatever its version.
    return ErrTrap::passOn("mOSVersion.IsWinXP", {}, [] { return isSupportedHost(readHostFacts()); });
}

void GetOSVersion(OSInfo& info) { fillOSInfo(readHostFacts(), info); }

}  // namespace mOSVersion
