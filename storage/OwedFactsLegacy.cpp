/*
 * Turns the JSON text of an owed-facts file into StoredFact records that still have to be checked.
 * readLegacyFacts tests the path, reads the whole file and hands the text to parse, which builds
 * one record per entry through storedFactOf. The small converters below it never reject a value:
 * one that does not fit is passed on as it was or as a default-made variant. Only the outer shape
 * of the JSON decides whether the file counts as facts or is renamed.
 */
#include "storage/OwedFactsLegacy.h"

#include "runtime/vb/CivilCalendar.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace storage {

const QString kLegacyFactsFileName = QStringLiteral("owed-facts.json");

namespace {

constexpr int kFormat = 1;

// lstat looks at the link itself, so a symbolic link fails S_ISREG even when its target is a
// regular file of this user.
bool isOwnRegularFile(const QString& path) {
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISREG(info.st_mode) &&
           info.st_uid == ::geteuid();
}

vb::Variant textOf(const QJsonValue& value) { return value.isString() ? vb::Variant(value.toString()) : vb::Variant(); }

/// The file kept times as serial seconds: one that names a moment goes over in the stored
/// form, anything else as it was (the check refuses it).
vb::Variant dateOf(const QJsonValue& value) {
    if (!value.isDouble()) return vb::Variant();
    const double seconds = value.toDouble();
    if (seconds == 0) return vb::Variant::Null();
    // Tested before the cast, since converting a double outside the range of qint64 is undefined.
    // A value such as 1.5 goes on as the number 1.5.
    if (std::floor(seconds) != seconds || seconds < double(vb::civil::kFirstSerialSecond) ||
        seconds > double(vb::civil::kLastSerialSecond))
        return vb::Variant(seconds);
    return vb::Variant(vb::VbDate::fromSerialSeconds(qint64(seconds)).toStorageText());
}

/// The event and execution times were never zero: zero stays a number, which the check refuses.
vb::Variant requiredDateOf(const QJsonValue& value) {
    const vb::Variant date = dateOf(value);
    return date.isNull() ? vb::Variant(0.0) : date;
}

vb::Variant flagOf(const QJsonValue& value) {
    return value.isBool() ? vb::Variant(qint32(value.toBool() ? 1 : 0)) : vb::Variant();
}

vb::Variant taskOf(const QJsonValue& value) {
    if (!value.isDouble()) return vb::Variant();
    const double task = value.toDouble();
    // The upper bound is the largest qint32, so the cast below cannot overflow; 0 or 2.5 stays a
    // double.
    if (std::floor(task) != task || task < 1 || task > 2147483647.0) return vb::Variant(task);
    return vb::Variant(qint32(task));
}

// A missing key reads as an undefined JSON value, which the converters treat like one of the wrong
// type.
StoredFact storedFactOf(const QJsonObject& object) {
    StoredFact stored;
    stored.database = textOf(object[QLatin1String("database")]);
    stored.task = taskOf(object[QLatin1String("task")]);
    stored.event = requiredDateOf(object[QLatin1String("event")]);
    stored.executed = requiredDateOf(object[QLatin1String("executed")]);
    stored.planned = dateOf(object[QLatin1String("planned")]);
    stored.missed = flagOf(object[QLatin1String("missed")]);
    stored.action = textOf(object[QLatin1String("action")]);
    stored.laterTo = dateOf(object[QLatin1String("laterTo")]);
    stored.laterEachStartup = flagOf(object[QLatin1String("laterEachStartup")]);
    stored.path = vb::Variant::Null();
    stored.file = vb::Variant::Null();
    return stored;
}

/// The entries the file's text holds; nothing when it is not a file of facts.
std::optional<QList<StoredFact>> parse(const QByteArray& text) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) return std::nullopt;
    const QJsonObject root = document.object();
    // toInt gives 0 for a missing or non-numeric format, which differs from kFormat.
    if (root[QLatin1String("format")].toInt() != kFormat || !root[QLatin1String("facts")].isArray())
        return std::nullopt;
    QList<StoredFact> facts;
    for (const QJsonValue& entry : root[QLatin1String("facts")].toArray()) {
        // One entry that is no object rejects the whole file, while a bad field affects only its
        // own record.
        if (!entry.isObject()) return std::nullopt;
        facts.append(storedFactOf(entry.toObject()));
    }
    return facts;
}

}  // namespace

LegacyFacts readLegacyFacts(const QString& path) {
    LegacyFacts legacy;
    if (!isOwnRegularFile(path)) return legacy;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        legacy.unreadable = true;
        return legacy;
    }
    legacy.found = true;
    const QByteArray text = file.readAll();
    file.close();
    if (std::optional<QList<StoredFact>> facts = parse(text)) {
        legacy.facts = std::move(*facts);
        return legacy;
    }
    const QString aside = setAsideName(path);
    if (QFile::rename(path, aside)) legacy.setAsideTo = aside;
    // Cleared even when the rename failed, so that the caller does not remove a file whose facts
    // were not taken; setAsideTo then stays empty.
    legacy.found = false;
    return legacy;
}

}  // namespace storage
