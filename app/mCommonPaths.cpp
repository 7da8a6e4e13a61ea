#include "app/mCommonPaths.h"

#include "app/ErrTrap.h"
#include "storage/StorageState.h"
#include "texts/InterfaceTexts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <sys/statvfs.h>

namespace mCommon {

namespace {

const QChar kSeparator = QLatin1Char('/');
constexpr double kUnitFactor = 1024.0;
constexpr int kLargestUnit = 3;  // gigabytes
/// Every kept value then has decimals to cut from, even a whole count of units.
constexpr double kCutGuard = 0.0000001;
/// Numbers are written with 15 significant digits, as the language runtime writes them.
constexpr int kSignificantDigits = 15;

QString unitWord(int unit) {
    switch (unit) {
    case 0: return lggLBytes;
    case 1: return lggKB;
    case 2: return lggMB;
    case 3: return lggGB;
    default: return {};
    }
}

/// The decimal text of the integer part (cut toward zero), without digit grouping.
QString integerText(double value) { return QString::number(std::trunc(value), 'f', 0); }

/// The value written with the locale's decimal separator and no grouping, to 15 digits.
QString decimalText(double value, int integerDigits) {
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    return locale.toString(value, 'f', std::max(0, kSignificantDigits - integerDigits));
}

/// "#,##0": a whole number (halves away from zero) with the locale's digit grouping.
QString groupedWholeNumber(double value) {
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
    return locale.toString(static_cast<qlonglong>(std::llround(value)));
}

}  // namespace

QString SplitingFolder(const QString& sFullPath, const QString& point) {
    return ErrTrap::passOn("mCommon.SplitingFolder(sFullPath,point)",
                           ErrTrap::args(sFullPath, point), [&] {
        // An empty separator never splits: the whole text is one piece.
        if (point.isEmpty()) return QString();
        const QStringList pieces = sFullPath.split(point, Qt::KeepEmptyParts, Qt::CaseSensitive);
        return pieces.size() >= 2 ? pieces.last() : QString();
    });
}

QString SplitingParentFolder(const QString& sFullPath) {
    return ErrTrap::passOn("mCommon.SplitingParentFolder(sFullPath)", ErrTrap::args(sFullPath), [&] {
        const qsizetype last = sFullPath.lastIndexOf(kSeparator);
        if (last < 0) return QString();
        // The root keeps its separator, as a drive root does: "/report.txt" lies in "/".
        if (last == 0) return QString(kSeparator);
        return sFullPath.left(last);
    });
}

bool FolderExist(const QString& folderPath) {
    return ErrTrap::passOn("mCommon.FolderExist(folderPath)", ErrTrap::args(folderPath), [&] {
        return !folderPath.isEmpty() && QFileInfo::exists(folderPath);
    });
}

quint64 FileSizeWFD(quint32 plngFileSizeHigh, quint32 plngFileSizeLow) {
    const qint64 high = plngFileSizeHigh;
    const qint64 low = plngFileSizeLow;
    return ErrTrap::passOn("mCommon.FileSizeWFD(plngFileSizeHigh,plngFileSizeLow)",
                           ErrTrap::args(high, low), [&] {
        return (static_cast<quint64>(plngFileSizeHigh) << 32) | plngFileSizeLow;
    });
}

QString RoundEx(double num) {
    return ErrTrap::passOn("mCommon.RoundEx(num)", ErrTrap::args(num), [&] {
        double value = num;
        QString wholePart = integerText(value);
        int unit = 0;
        while (wholePart.size() >= 4 && unit < kLargestUnit) {
            value /= kUnitFactor;
            wholePart = integerText(value);
            ++unit;
        }
        QString kept;
        if (wholePart.size() >= 4) {
            kept = wholePart;  // a thousand gigabytes and more: the whole number of gigabytes
        } else {
            // The guard must not carry into the next whole number: 999.99999995 stays 999.
            const double guarded = integerText(value + kCutGuard) == wholePart ? value + kCutGuard : value;
            const QString text = decimalText(guarded, static_cast<int>(wholePart.size()));
            kept = text.left(wholePart.size() == 3 ? 3 : 4);
        }
        return kept + QLatin1Char(' ') + unitWord(unit);
    });
}

QString SizeCorrectView(double Size, qint16 NumberMode) {
    return ErrTrap::passOn("mCommon.SizeCorrectView(Size,NumberMode)",
                           ErrTrap::args(Size, NumberMode), [&] {
        switch (NumberMode) {
        case 0: return groupedWholeNumber(Size);
        case 1: return groupedWholeNumber(Size) + QLatin1Char(' ') + lggLBytes;
        case 2: return groupedWholeNumber(std::ceil(Size / kUnitFactor)) + QLatin1Char(' ') + lggKB;
        default: return QString();
        }
    });
}

QString sizeText(quint64 bytes, bool full) {
    const double size = static_cast<double>(bytes);
    const QString exact = SizeCorrectView(size, 1);
    if (bytes < 1000) return exact;
    const QString rounded = RoundEx(size);
    return full ? rounded + QStringLiteral(" (") + exact + QLatin1Char(')') : rounded;
}

QString sizeTextOfFile(const QString& path, bool full) {
    const QFileInfo file(path);
    const quint64 bytes = !path.isEmpty() && file.isFile() ? static_cast<quint64>(file.size()) : 0;
    return sizeText(bytes, full);
}

QString GetFileDBSize(bool Full) {
    return ErrTrap::passOn("mCommon.GetFileDBSize(Full)", ErrTrap::args(Full), [&] {
        return sizeTextOfFile(gDatabasePath, Full);
    });
}

QString GetFileExeSize(bool Full) {
    return ErrTrap::passOn("mCommon.GetFileExeSize(Full)", ErrTrap::args(Full), [&] {
        return sizeTextOfFile(QCoreApplication::applicationFilePath(), Full);
    });
}

quint64 freeBytesOnDiskOf(const QString& path) {
    if (!QDir::isAbsolutePath(path)) return 0;
    QString probe = QDir::cleanPath(path);
    for (;;) {
        struct statvfs disk {};
        if (::statvfs(QFile::encodeName(probe).constData(), &disk) == 0) {
            // All free blocks of the disk, not only those available to this user.
            return static_cast<quint64>(disk.f_bfree) * static_cast<quint64>(disk.f_frsize);
        }
        // A path not made yet, or one this user may not look into, lies on its parent's disk.
        const bool askParent = errno == ENOENT || errno == ENOTDIR || errno == EACCES;
        if (!askParent || probe == QDir::rootPath()) return 0;
        probe = QFileInfo(probe).path();
    }
}

QString GetFreeSpace(const QString& pPath) {
    return ErrTrap::passOn("mCommon.GetFreeSpace(pPath)", ErrTrap::args(pPath), [&] {
        const QString path = pPath.isEmpty() ? gDatabasePath : pPath;
        return sizeText(freeBytesOnDiskOf(path), true);
    });
}

}  // namespace mCommon
