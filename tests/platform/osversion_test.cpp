/*
 * Checks how facts about the host turn into the version record and from there into the line of the
 * error report. Nearly all tests start from one made-up set of facts, change what they are about
 * and pass it on, so their results do not depend on the machine. The last test asks the real host
 * and therefore passes only on Linux with a kernel release that starts with two numbers.
 */
#include "platform/mOSVersion.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

using mOSVersion::HostFacts;
using mOSVersion::OSInfo;

// A complete set of facts with known set to true. Without that flag fillOSInfo writes nothing and
// isSupportedHost refuses the host.
HostFacts debianFacts() {
    HostFacts facts;
    facts.known = true;
    facts.kernelName = QStringLiteral("Linux");
    facts.kernelRelease = QStringLiteral("6.1.0-13-amd64");
    facts.kernelBuild = QStringLiteral("#1 SMP PREEMPT_DYNAMIC Debian 6.1.55-1 (2023-09-29)");
    facts.productName = QStringLiteral("Debian GNU/Linux 12 (bookworm)");
    return facts;
}

/// The error report's line, composed from the record as the report composes it.
QString osLine(const OSInfo& info) {
    // ServicePack carries the kernel's build text and BuildText the rest of its release. The
    // brackets are written even when ServicePack is empty.
    return QStringLiteral("OS: ") + info.OSName + QLatin1Char(' ') + info.VersionText + QStringLiteral(" build ") +
           info.BuildText + QStringLiteral(" (") + info.ServicePack + QLatin1Char(')');
}

TEST(OSVersion, RecordFromTheHostFacts) {
    OSInfo info;
    mOSVersion::fillOSInfo(debianFacts(), info);
    EXPECT_EQ(info.PlatformId, mOSVersion::kSupportedPlatformId);
    EXPECT_EQ(osLine(info), QStringLiteral("OS: Debian GNU/Linux 12 (bookworm) 6.1 build 0-13-amd64 "
                                           "(#1 SMP PREEMPT_DYNAMIC Debian 6.1.55-1 (2023-09-29))"));
}

TEST(OSVersion, ReleaseForms) {
    struct Case {
        const char* release;
        const char* version;
        const char* build;
    };
    const Case cases[] = {
        {"6.1.0-13-amd64", "6.1", "0-13-amd64"},
        {"5.15.153.1-microsoft-standard-WSL2", "5.15", "153.1-microsoft-standard-WSL2"},
        {"6.8", "6.8", ""},
        {"weird", "weird", ""},
    };
    for (const Case& c : cases) {
        HostFacts facts = debianFacts();
        facts.kernelRelease = QString::fromUtf8(c.release);
        OSInfo info;
        mOSVersion::fillOSInfo(facts, info);
        EXPECT_EQ(info.VersionText, QString::fromUtf8(c.version)) << c.release;
        EXPECT_EQ(info.BuildText, QString::fromUtf8(c.build)) << c.release;
    }
}

TEST(OSVersion, MissingPiecesStillGiveALine) {
    HostFacts facts = debianFacts();
    facts.productName.clear();
    facts.kernelBuild.clear();
    OSInfo info;
    mOSVersion::fillOSInfo(facts, info);
    // The kernel's name takes the place of the missing product name.
    EXPECT_EQ(osLine(info), QStringLiteral("OS: Linux 6.1 build 0-13-amd64 ()"));
}

TEST(OSVersion, UnknownFactsLeaveTheCallersRecord) {
    OSInfo info;
    info.OSName = QStringLiteral("kept");
    info.PlatformId = 7;
    // A default HostFacts is not known, so the values set above must come through untouched.
    mOSVersion::fillOSInfo(HostFacts{}, info);
    EXPECT_EQ(info.OSName, QStringLiteral("kept"));
    EXPECT_EQ(info.PlatformId, 7);
    EXPECT_TRUE(info.VersionText.isEmpty());
}

TEST(OSVersion, SupportedHosts) {
    struct Case {
        bool known;
        const char* kernel;
        bool supported;
    };
    // The case of the kernel's name does not matter, but the name alone is not enough: "Linux"
    // with unknown facts is refused.
    for (const Case& c : {Case{true, "Linux", true}, Case{true, "linux", true}, Case{true, "FreeBSD", false},
                          Case{true, "Darwin", false}, Case{false, "Linux", false}}) {
        HostFacts facts = debianFacts();
        facts.known = c.known;
        facts.kernelName = QString::fromUtf8(c.kernel);
        EXPECT_EQ(mOSVersion::isSupportedHost(facts), c.supported) << c.kernel << " known " << c.known;
    }
}

TEST(OSVersion, ThisHostPassesTheStartCheck) {
    // Either answer satisfies this condition. The next two lines settle which one a supported host
    // gives.
    EXPECT_TRUE(mOSVersion::IsWinXP() || mOSVersion::IsWin2000());
    EXPECT_TRUE(mOSVersion::IsWinXP());
    EXPECT_FALSE(mOSVersion::IsWin2000());
    OSInfo info;
    mOSVersion::GetOSVersion(info);
    EXPECT_FALSE(info.OSName.isEmpty());
    static const QRegularExpression version(QStringLiteral(R"(^\d+\.\d+$)"));
    // The version must be exactly two numbers with a dot. A release that cannot be split, such as
    // "weird" above, would fail here.
    EXPECT_TRUE(version.match(info.VersionText).hasMatch()) << info.VersionText.toStdString();
}

}  // namespace
