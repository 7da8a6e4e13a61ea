#include "storage/OwedFacts.h"

#include "core/StateFolder.h"
#include "runtime/registry/Registry.h"
#include "storage/DatabaseIdentity.h"
#include "storage/StorageState.h"

#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <optional>

namespace storage {

namespace {

constexpr int kFormat = 1;

const char* actionName(OwedAction action) {
    switch (action) {
    case OwedAction::Ok: return "ok";
    case OwedAction::Later: return "later";
    case OwedAction::None: break;
    }
    return "none";
}

std::optional<OwedAction> actionNamed(const QString& name) {
    if (name == QLatin1String("none")) return OwedAction::None;
    if (name == QLatin1String("ok")) return OwedAction::Ok;
    if (name == QLatin1String("later")) return OwedAction::Later;
    return std::nullopt;
}

QJsonValue dateValue(vb::VbDate date) { return QJsonValue(double(date.serialSeconds())); }

std::optional<vb::VbDate> dateOf(const QJsonValue& value) {
    if (!value.isDouble()) return std::nullopt;
    return vb::VbDate::fromSerialSeconds(qint64(value.toDouble()));
}

QJsonObject toJson(const OwedFact& fact) {
    QJsonObject object;
    object[QLatin1String("database")] = fact.identity;
    object[QLatin1String("task")] = fact.taskId;
    object[QLatin1String("event")] = dateValue(fact.eventTime);
    object[QLatin1String("executed")] = dateValue(fact.executedTime);
    object[QLatin1String("planned")] = dateValue(fact.plannedTime);
    object[QLatin1String("missed")] = fact.missed;
    object[QLatin1String("action")] = QLatin1String(actionName(fact.action));
    object[QLatin1String("laterTo")] = dateValue(fact.laterTo);
    object[QLatin1String("laterEachStartup")] = fact.laterEachStartup;
    return object;
}

/// The fact an entry of the file holds; nothing when any of its fields is missing or wrong.
std::optional<OwedFact> fromJson(const QJsonValue& value) {
    if (!value.isObject()) return std::nullopt;
    const QJsonObject object = value.toObject();
    const QJsonValue identity = object[QLatin1String("database")];
    const QJsonValue task = object[QLatin1String("task")];
    const QJsonValue missed = object[QLatin1String("missed")];
    const QJsonValue eachStartup = object[QLatin1String("laterEachStartup")];
    const std::optional<OwedAction> action = actionNamed(object[QLatin1String("action")].toString());
    const std::optional<vb::VbDate> event = dateOf(object[QLatin1String("event")]);
    const std::optional<vb::VbDate> executed = dateOf(object[QLatin1String("executed")]);
    const std::optional<vb::VbDate> planned = dateOf(object[QLatin1String("planned")]);
    const std::optional<vb::VbDate> laterTo = dateOf(object[QLatin1String("laterTo")]);
    if (!identity.isString() || identity.toString().isEmpty() || !task.isDouble() || !missed.isBool() ||
        !eachStartup.isBool() || !action || !event || !executed || !planned || !laterTo)
        return std::nullopt;
    OwedFact fact;
    fact.identity = identity.toString();
    fact.taskId = task.toInt();
    fact.eventTime = *event;
    fact.executedTime = *executed;
    fact.plannedTime = *planned;
    fact.missed = missed.toBool();
    fact.action = *action;
    fact.laterTo = *laterTo;
    fact.laterEachStartup = eachStartup.toBool();
    return fact;
}

/// The facts the file's text holds; nothing when it is not a file of facts.
std::optional<QList<OwedFact>> parse(const QByteArray& text) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) return std::nullopt;
    const QJsonObject root = document.object();
    if (root[QLatin1String("format")].toInt() != kFormat || !root[QLatin1String("facts")].isArray())
        return std::nullopt;
    QList<OwedFact> facts;
    for (const QJsonValue& entry : root[QLatin1String("facts")].toArray()) {
        std::optional<OwedFact> fact = fromJson(entry);
        if (!fact) return std::nullopt;
        facts.append(*fact);
    }
    return facts;
}

}  // namespace

OwedFacts::OwedFacts(QString path) : path_(std::move(path)) {}

OwedFacts::Loaded OwedFacts::load() {
    facts_.clear();
    saved_ = true;
    Loaded loaded;
    QFile file(path_);
    if (path_.isEmpty() || !file.exists()) return loaded;
    if (!file.open(QIODevice::ReadOnly)) {
        loaded.unreadable = true;
        return loaded;
    }
    const QByteArray text = file.readAll();
    file.close();
    if (std::optional<QList<OwedFact>> facts = parse(text)) {
        facts_ = *facts;
        return loaded;
    }
    // Kept for whoever wants to look; a new file starts empty.
    const QString aside = path_ + QStringLiteral(".damaged-") +
                          QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddTHHmmssZ"));
    if (QFile::rename(path_, aside)) loaded.setAsideTo = aside;
    else loaded.unreadable = true;
    return loaded;
}

const OwedFact* OwedFacts::find(const QString& identity, qint32 taskId, vb::VbDate eventTime) const {
    for (const OwedFact& fact : facts_)
        if (fact.identity == identity && fact.taskId == taskId && fact.eventTime == eventTime) return &fact;
    return nullptr;
}

OwedFact* OwedFacts::findMutable(const QString& identity, qint32 taskId, vb::VbDate eventTime) {
    return const_cast<OwedFact*>(std::as_const(*this).find(identity, taskId, eventTime));
}

void OwedFacts::add(const OwedFact& fact) {
    if (find(fact.identity, fact.taskId, fact.eventTime) != nullptr) return;
    facts_.append(fact);
    save();
}

void OwedFacts::setAction(const QString& identity, qint32 taskId, vb::VbDate eventTime, OwedAction action,
                          vb::VbDate laterTo, bool laterEachStartup) {
    OwedFact* fact = findMutable(identity, taskId, eventTime);
    if (fact == nullptr) return;
    fact->action = action;
    fact->laterTo = action == OwedAction::Later ? laterTo : vb::VbDate();
    fact->laterEachStartup = action == OwedAction::Later && laterEachStartup;
    save();
}

void OwedFacts::remove(const QString& identity, qint32 taskId, vb::VbDate eventTime) {
    const qsizetype before = facts_.size();
    facts_.removeIf([&](const OwedFact& fact) {
        return fact.identity == identity && fact.taskId == taskId && fact.eventTime == eventTime;
    });
    if (facts_.size() != before) save();
}

qint32 OwedFacts::rowIdOf(const OwedFact& fact) {
    for (const auto& [id, named] : rowIds_)
        if (named.sameOccurrence(fact)) return id;
    const qint32 id = -qint32(rowIds_.size()) - 1;
    rowIds_.append({id, fact});
    return id;
}

const OwedFact* OwedFacts::factOfRow(qint32 rowId) const {
    for (const auto& [id, named] : rowIds_)
        if (id == rowId) return find(named.identity, named.taskId, named.eventTime);
    return nullptr;
}

OwedFacts::WritesTogether::WritesTogether(OwedFacts* facts) : facts_(facts) {
    if (facts_ != nullptr) ++facts_->writesHeld_;
}

OwedFacts::WritesTogether::~WritesTogether() {
    if (facts_ != nullptr && --facts_->writesHeld_ == 0 && !facts_->saved_) facts_->save();
}

void OwedFacts::save() {
    saved_ = false;
    if (writesHeld_ > 0) return;
    if (path_.isEmpty() || (facts_.isEmpty() && !QFile::exists(path_))) {
        saved_ = true;
        return;
    }
    QJsonArray entries;
    for (const OwedFact& fact : facts_) entries.append(toJson(fact));
    QJsonObject root;
    root[QLatin1String("format")] = kFormat;
    root[QLatin1String("facts")] = entries;
    QSaveFile file(path_);
    if (!file.open(QIODevice::WriteOnly)) return;
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write(QJsonDocument(root).toJson(QJsonDocument::Compact));
    saved_ = file.commit();
}

OwedFacts& owedFacts() {
    return registry::get<OwedFacts>([] { return std::make_shared<OwedFacts>(); });
}

std::shared_ptr<OwedFacts> ProgramOwedFacts(OwedFacts::Loaded& loaded) {
    core::makeStateFolder();
    auto facts = std::make_shared<OwedFacts>(core::stateFolder() + QStringLiteral("/owed-facts.json"));
    loaded = facts->load();
    return facts;
}

QString OwedFactsKey(const QString& identity, const QString& path) {
    return identity.isEmpty() ? QStringLiteral("path:") + path : identity;
}

}  // namespace storage

namespace storage {

namespace {
QString& setAsideAtStart() {
    static QString path;
    return path;
}
}  // namespace

void noteOwedFactsSetAside(const QString& path) { setAsideAtStart() = path; }

QString takeOwedFactsSetAside() { return std::exchange(setAsideAtStart(), QString()); }

QString ConnectedOwedFactsKey() { return OwedFactsKey(connectedDatabase().identity, gDatabasePath); }

}  // namespace storage
