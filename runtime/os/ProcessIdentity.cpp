#include "runtime/os/ProcessIdentity.h"

#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <pthread.h>
#include <unistd.h>

namespace os {

namespace {

constexpr QChar kSeparator = QLatin1Char('|');

QString firstLineOf(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromLatin1(file.readLine()).trimmed();
}

QString machineId() {
    const QString id = firstLineOf(QStringLiteral("/etc/machine-id"));
    return id.isEmpty() ? firstLineOf(QStringLiteral("/var/lib/dbus/machine-id")) : id;
}

QString bootId() { return firstLineOf(QStringLiteral("/proc/sys/kernel/random/boot_id")); }

QString pidNamespace() { return QFileInfo(QStringLiteral("/proc/self/ns/pid")).symLinkTarget().section(u'/', -1); }

/// The start in clock ticks since the boot (field 22) of the stat file at `path`; empty when
/// it cannot be read.
QString startIn(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray line = file.readAll();
    // The command name (field 2) may hold blanks and parentheses: fields count after its end.
    const qsizetype end = line.lastIndexOf(')');
    if (end < 0) return {};
    const QList<QByteArray> fields = line.mid(end + 2).split(' ');
    constexpr qsizetype kStartField = 22 - 3;  // field 3 is the first after the name
    return fields.size() > kStartField ? QString::fromLatin1(fields[kStartField]) : QString();
}

QString startOf(qint64 pid) { return startIn(QStringLiteral("/proc/%1/stat").arg(pid)); }

/// True when the /proc mounted here shows this process's PID namespace (a /proc of another
/// namespace names other processes by the same IDs).
bool procShowsOwnNamespace() {
    return QFileInfo(QStringLiteral("/proc/self")).symLinkTarget().section(u'/', -1) == QString::number(::getpid());
}

ProcessSight lookAt(qint64 pid, const QString& start) {
    // A signal test sees every process of the namespace, also those /proc hides.
    if (pid <= 0 || (::kill(pid_t(pid), 0) != 0 && errno == ESRCH)) return ProcessSight::NoSuchProcess;
    if (!procShowsOwnNamespace()) return ProcessSight::Hidden;
    const QString seen = startOf(pid);
    if (seen.isEmpty()) return ProcessSight::Hidden;
    return seen == start ? ProcessSight::Same : ProcessSight::Other;
}

QString joined(const ProcessVantage& vantage, qint64 pid, const QString& start) {
    return QStringList{vantage.machine, vantage.boot, vantage.pidNamespace, QString::number(pid), start}.join(kSeparator);
}

}  // namespace

const ProcessVantage& thisProcessVantage() {
    static const ProcessVantage vantage{machineId(), bootId(), pidNamespace(), lookAt};
    return vantage;
}

QString processIdentity() {
    // Asked for every due row a pass records: /proc is read once per process. A child forked
    // from this one is another process and names itself anew.
    static std::atomic<int> forks{0};
    static const bool watched = [] { return ::pthread_atfork(nullptr, nullptr, [] { forks.fetch_add(1); }) == 0; }();
    (void)watched;
    struct Known {
        int forks = -1;
        QString name;
    };
    thread_local Known known;
    const int now = forks.load(std::memory_order_relaxed);
    if (known.forks != now)
        known = {now, joined(thisProcessVantage(), ::getpid(), startIn(QStringLiteral("/proc/self/stat")))};
    return known.name;
}

QString processIdentity(qint64 pid) {
    const QString start = procShowsOwnNamespace() ? startOf(pid) : QString();
    return start.isEmpty() ? QString() : joined(thisProcessVantage(), pid, start);
}

ProcessState stateOfProcess(const QString& identity, const ProcessVantage& vantage) {
    const QStringList parts = identity.split(kSeparator);
    if (parts.size() != 5) return ProcessState::Unknown;
    const QString& machine = parts[0];
    const QString& boot = parts[1];
    const QString& space = parts[2];
    // Another boot of the same machine id may be a reboot, or a clone of this machine (clones
    // share /etc/machine-id) that runs now: nothing tells the two apart.
    if (machine.isEmpty() || machine != vantage.machine || boot.isEmpty() || boot != vantage.boot)
        return ProcessState::Unknown;
    if (space.isEmpty() || space != vantage.pidNamespace) return ProcessState::Unknown;
    bool number = false;
    const qint64 pid = parts[3].toLongLong(&number);
    if (!number || parts[4].isEmpty()) return ProcessState::Unknown;
    switch (vantage.look(pid, parts[4])) {
    case ProcessSight::Same: return ProcessState::Running;
    case ProcessSight::NoSuchProcess:
    case ProcessSight::Other: return ProcessState::Gone;
    case ProcessSight::Hidden: break;
    }
    return ProcessState::Unknown;
}

}  // namespace os
