#pragma once
// Facts about the running system: the supported-system check of the start procedure and the
// description of the system for the error report's "OS: " line.

#include <QString>

namespace mOSVersion {

/// The identifier of the supported desktop platform (the value the checks require).
inline constexpr qint32 kSupportedPlatformId = 2;

/// The system's description, filled by GetOSVersion into a record the caller owns. The
/// error report writes "OS: " OSName " " VersionText " build " BuildText " (" ServicePack ")".
struct OSInfo {
    qint32 PlatformId = 0;
    QString OSName;       ///< the distribution, e.g. "Debian GNU/Linux 12 (bookworm)"
    QString VersionText;  ///< the kernel's major and minor version, e.g. "6.1"
    QString ServicePack;  ///< the kernel's build text, e.g. "#1 SMP PREEMPT_DYNAMIC ..."
    QString BuildText;    ///< the rest of the kernel release, e.g. "0-13-amd64"
};

/// What the host says about itself; `known` is false when it could not be asked.
struct HostFacts {
    bool known = false;
    QString kernelName;     ///< "Linux"
    QString kernelRelease;  ///< "6.1.0-13-amd64"
    QString kernelBuild;    ///< "#1 SMP PREEMPT_DYNAMIC Debian 6.1.55-1 (2023-09-29)"
    QString productName;    ///< "Debian GNU/Linux 12 (bookworm)"
};

/// The running host's facts (uname and the distribution's release file).
HostFacts readHostFacts();
/// The desktop this program is built for: a Linux kernel.
bool isSupportedHost(const HostFacts& facts);
/// Fills `info` from `facts`; leaves it unchanged when the facts are unknown.
void fillOSInfo(const HostFacts& facts, OSInfo& info);

/// The older of the two systems the start procedure accepts; there is none here: False.
bool IsWin2000();
/// The supported system: True on the Linux desktop this program is built for.
bool IsWinXP();
/// Fills the caller's record with the running system's description.
void GetOSVersion(OSInfo& info);

}  // namespace mOSVersion
