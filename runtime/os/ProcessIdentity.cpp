#include "runtime/os/ProcessIdentity.h"

#include <QFile>
#include <QSysInfo>
#include <unistd.h>

namespace os {

namespace {

QString bootId() {
    QFile file(QStringLiteral("/proc/sys/kernel/random/boot_id"));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromLatin1(file.readAll()).trimmed();
}

/// The start of process `pid` in clock ticks since the boot (field 22 of its stat line); empty
/// when it does not run.
QString startOf(qint64 pid) {
    QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray line = file.readAll();
    // The command name (field 2) may hold blanks and parentheses: fields count after its end.
    const qsizetype end = line.lastIndexOf(')');
    if (end < 0) return {};
    const QList<QByteArray> fields = line.mid(end + 2).split(' ');
    constexpr qsizetype kStartField = 22 - 3;  // field 3 is the first after the name
    return fields.size() > kStartField ? QString::fromLatin1(fields[kStartField]) : QString();
}

QString hostName() { return QSysInfo::machineHostName(); }

}  // namespace

QString processIdentity() { return processIdentity(::getpid()); }

QString processIdentity(qint64 pid) {
    const QString start = startOf(pid);
    if (start.isEmpty()) return {};
    return QStringLiteral("%1|%2|%3|%4").arg(hostName(), bootId()).arg(pid).arg(start);
}

ProcessState stateOfProcess(const QString& identity) {
    const QStringList parts = identity.split(QLatin1Char('|'));
    if (parts.size() != 4 || parts[0] != hostName()) return ProcessState::Unknown;
    if (parts[1] != bootId()) return ProcessState::Gone;  // the machine started again since
    bool number = false;
    const qint64 pid = parts[2].toLongLong(&number);
    if (!number) return ProcessState::Unknown;
    const QString start = startOf(pid);
    return !start.isEmpty() && start == parts[3] ? ProcessState::Running : ProcessState::Gone;
}

}  // namespace os
