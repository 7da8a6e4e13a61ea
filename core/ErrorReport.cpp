// The error report file "ErrorReport.txt": one entry per reported error, only ever appended to.

#include "core/ErrTrap.h"
#include "core/ErrorReportHost.h"
#include "runtime/vb/Clock.h"
#include "runtime/vb/PrivateFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringConverter>
#include <QThread>

namespace ErrTrap {

namespace {

constexpr int kOpenAttempts = 10;
constexpr int kOpenPauseMs = 200;
constexpr qint64 kOpenGiveUpMs = 2000;

const QString kReportFileName = QStringLiteral("ErrorReport.txt");

/// A burst of identical errors (a failing timer) is counted, not written again, for as long as
/// the window that reported the first of them is open; once it is closed, the same error is
/// news again and is written and shown.
struct RepeatFilter {
    QString lastSignature;
    int repeats = 0;
};

RepeatFilter& repeatFilter() {
    static RepeatFilter f;
    return f;
}

/// The report without its time, so two reports of the same failure compare equal.
QString signatureOf(const QString& report) {
    static const QRegularExpression time(QStringLiteral("Time='[^']*'"));
    return QString(report).remove(time);
}

constexpr QFileDevice::Permissions kPrivateFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions kPrivateFolder =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
constexpr QFileDevice::Permissions kAnyoneElse =
    QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
    QFileDevice::WriteOther | QFileDevice::ExeOther;

/// The report file while an entry is written: opened by TryOpenFile, closed after the entry.
QFile& reportFile() {
    static QFile file;
    return file;
}

/// The folder that took the last report; empty before one was written.
QString& writtenFolder() {
    static QString folder;
    return folder;
}

/// `folder` made ready for the report: made where it is missing, private to the user.
bool preparePrivateFolder(const QString& folder) {
    if (!QFileInfo(folder).isDir()) return vb::makePrivateFolders(folder) == 0;
    if (QFile::permissions(folder) & kAnyoneElse) QFile::setPermissions(folder, kPrivateFolder);
    return true;
}

/// Opens the report file `fileName` in `folder`; a folder that cannot be written (a read-only
/// file system) is not waited for.
bool openReportIn(const QString& folder, const QString& fileName, bool& newFile) {
    if (!preparePrivateFolder(folder) || !QFileInfo(folder).isWritable()) return false;
    const QString path = QDir(folder).filePath(fileName);
    newFile = !QFileInfo::exists(path);
    return OpenFileRetry(path);
}

/// Opens the report file in the data folder, or in the state folder where the data folder cannot
/// take it (a roaming home read-only or full): the folder that holds it, empty when neither does.
QString openReportFile(const ErrorReportHost& host, const QString& fileName, bool& newFile) {
    for (const QString& folder : {host.dataFolder(), host.stateFolder()})
        if (openReportIn(folder, fileName, newFile)) return folder;
    return {};
}

}  // namespace

void detail::resetRepeatFilter() { repeatFilter() = RepeatFilter{}; }

void detail::resetReportFolder() { writtenFolder().clear(); }

bool TryOpenFile(const QString& path) {
    QFile& file = reportFile();
    file.close();
    file.setFileName(path);
    // Created with its final mode, never readable by others for a moment; one left wider by
    // something else is narrowed.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append, kPrivateFile)) return false;
    if (file.permissions() & kAnyoneElse) file.setPermissions(kPrivateFile);
    return true;
}

bool OpenFileRetry(const QString& path) {
    // A monotonic clock and a bounded count: the wait never depends on the time of day.
    const qint64 start = vb::clock().monotonicMs();
    for (int attempt = 1; attempt <= kOpenAttempts; ++attempt) {
        if (TryOpenFile(path)) return true;
        if (vb::clock().monotonicMs() - start > kOpenGiveUpMs) break;
        QThread::msleep(kOpenPauseMs);
    }
    return false;
}

QString ReportFolder() {
    const QString written = writtenFolder();
    return written.isEmpty() ? reportHost().dataFolder() : written;
}

void WriteErrorReport(const QString& fileName) {
    const QString report = GetErrorText();
    if (report.isEmpty()) return;
    ErrorReportHost& host = reportHost();
    bool newFile = false;
    const QString folder = openReportFile(host, fileName, newFile);
    if (folder.isEmpty()) return;
    writtenFolder() = folder;

    QFile& file = reportFile();
    const auto writeText = [&file](const QString& text) {
        const QByteArray bytes = text.toUtf8();
        if (file.write(bytes) != bytes.size()) throw vb::VbError(vb::err::kDiskFull, file.errorString());
    };
    const auto writeLine = [&writeText](const QString& text) { writeText(text + QStringLiteral("\r\n")); };
    try {
        RepeatFilter& repeats = repeatFilter();
        if (const QString request = host.requestLine(); newFile && !request.isEmpty()) {
            writeLine(request);
            writeLine(QStringLiteral(" "));
        }
        if (repeats.repeats > 0) {
            writeLine(QStringLiteral("(The previous report was repeated %1 more times.)").arg(repeats.repeats));
            writeLine(QString());
        }
        writeText(report);  // the report text ends with CR LF already
        writeLine(QString());
        host.writeFacts(writeLine);
    } catch (...) {
        // A failure while writing ends the entry; what was written stays, the window still shows.
    }
    file.close();
}

void ShowErrorReport() {
    if (isSilent(saved().number)) return;
    RepeatFilter& repeats = repeatFilter();
    ErrorReportHost& host = reportHost();
    const QString signature = signatureOf(GetErrorText());
    if (!signature.isEmpty() && signature == repeats.lastSignature && host.errorWindowOpen()) {
        ++repeats.repeats;
        return;  // counted; the window that tells of this failure is still open
    }
    WriteErrorReport(kReportFileName);
    repeats.lastSignature = signature;
    repeats.repeats = 0;
    if (host.errorWindowOpen()) return;  // at most one program-error window at a time
    host.showErrorWindow(host.mainWindowLoaded());
}

}  // namespace ErrTrap
