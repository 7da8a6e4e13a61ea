#include "app/mCommonSizes.h"

#include "core/ErrTrap.h"
#include "storage/StorageState.h"
#include "texts/InterfaceTexts.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>
#include <cmath>

namespace mCommon {

namespace {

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

QString GetFreeSpace(const QString& pPath) {
    return ErrTrap::passOn("mCommon.GetFreeSpace(pPath)", ErrTrap::args(pPath), [&] {
        const QString path = pPath.isEmpty() ? gDatabasePath : pPath;
        return sizeText(freeBytesOnDiskOf(path), true);
    });
}

}  // namespace mCommon
