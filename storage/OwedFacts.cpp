#include "storage/OwedFacts.h"

#include "core/StateFolder.h"
#include "runtime/dao/Database.h"
#include "runtime/registry/Registry.h"
#include "runtime/vb/VbError.h"
#include "storage/DatabaseIdentity.h"
#include "storage/ErrorClass.h"
#include "storage/OwedFactCheck.h"
#include "storage/OwedFactsLegacy.h"
#include "storage/OwedFactsStore.h"
#include "storage/StorageState.h"

#include <QFile>
#include <algorithm>
#include <utility>

namespace storage {

namespace {

OwedFacts::Occurrence occurrenceOf(const QString& identity, qint32 taskId, vb::VbDate eventTime) {
    return {identity, taskId, eventTime.serialSeconds()};
}

OwedFacts::Occurrence occurrenceOf(const OwedFact& fact) {
    return occurrenceOf(fact.identity, fact.taskId, fact.eventTime);
}

bool byEventTime(const OwedFact& a, const OwedFact& b) {
    return a.eventTime != b.eventTime ? a.eventTime < b.eventTime : a.taskId < b.taskId;
}

}  // namespace

size_t qHash(const OwedFacts::Occurrence& occurrence, size_t seed) {
    return qHashMulti(seed, occurrence.database, occurrence.task, occurrence.event);
}

OwedFacts::OwedFacts() = default;

OwedFacts::OwedFacts(const QString& folder) : folder_(folder) {
    openStore();
    takeOverLegacyFile();
    // Facts read now were put off in an earlier run: those put off to the next start are due.
    for (OwedFact& fact : byId_)
        if (fact.action == OwedAction::Later && fact.laterTo.isZero()) fact.back = true;
}

OwedFacts::~OwedFacts() = default;
OwedFacts::OwedFacts(OwedFacts&&) noexcept = default;
OwedFacts& OwedFacts::operator=(OwedFacts&&) noexcept = default;

QList<OwedFact> OwedFacts::facts() const {
    QList<OwedFact> all(byId_.cbegin(), byId_.cend());
    std::sort(all.begin(), all.end(), [](const OwedFact& a, const OwedFact& b) { return a.id < b.id; });
    return all;
}

QList<OwedFact> OwedFacts::factsOf(const QString& key) const {
    QList<OwedFact> owed;
    const auto ids = byDatabase_.constFind(key);
    if (ids == byDatabase_.cend()) return owed;
    owed.reserve(ids->size());
    for (const qint64 id : *ids) owed.append(byId_.value(id));
    std::sort(owed.begin(), owed.end(), byEventTime);
    return owed;
}

qsizetype OwedFacts::countOf(const QString& key) const { return byDatabase_.value(key).size(); }

QList<std::pair<QString, QString>> OwedFacts::databases() const {
    QList<std::pair<QString, QString>> databases;
    for (auto it = byDatabase_.cbegin(); it != byDatabase_.cend(); ++it) {
        const OwedFact* newest = nullptr;
        for (const qint64 id : it.value()) {
            const OwedFact* fact = factById(id);
            if (fact != nullptr && (newest == nullptr || fact->id > newest->id)) newest = fact;
        }
        if (newest != nullptr) databases.append({it.key(), newest->path});
    }
    return databases;
}

const OwedFact* OwedFacts::find(const QString& identity, qint32 taskId, vb::VbDate eventTime) const {
    return factById(byOccurrence_.value(occurrenceOf(identity, taskId, eventTime)));
}

const OwedFact* OwedFacts::factById(qint64 id) const {
    const auto it = byId_.constFind(id);
    return it == byId_.cend() ? nullptr : &it.value();
}

OwedFact* OwedFacts::mutableFact(const QString& identity, qint32 taskId, vb::VbDate eventTime) {
    const auto it = byId_.find(byOccurrence_.value(occurrenceOf(identity, taskId, eventTime)));
    return it == byId_.end() ? nullptr : &it.value();
}

qint64 OwedFacts::insert(OwedFact fact) {
    fact.id = ++lastId_;
    fact.identity = interned(fact.identity);
    fact.path = interned(fact.path);
    fact.file = interned(fact.file);
    byOccurrence_.insert(occurrenceOf(fact), fact.id);
    byDatabase_[fact.identity].insert(fact.id);
    if (fact.action == OwedAction::Later && !fact.back && !fact.laterTo.isZero())
        laterTimes_.insert(fact.laterTo.serialSeconds(), fact.id);
    byId_.insert(fact.id, fact);
    ++generation_;
    return fact.id;
}

qint64 OwedFacts::add(const OwedFact& fact) {
    if (const OwedFact* owed = find(fact.identity, fact.taskId, fact.eventTime)) return owed->id;
    OwedFact kept = fact;
    kept.back = false;
    const qint64 id = insert(kept);
    note(byId_[id], fact.action == OwedAction::None ? Pending::Keep : Pending::KeepAction);
    return id;
}

void OwedFacts::unscheduleLater(const OwedFact& fact) {
    if (fact.action != OwedAction::Later || fact.laterTo.isZero()) return;
    laterTimes_.remove(fact.laterTo.serialSeconds(), fact.id);
}

void OwedFacts::applyAction(OwedFact& fact, OwedAction action, vb::VbDate laterTo, bool laterEachStartup) {
    unscheduleLater(fact);
    fact.action = action;
    fact.laterTo = action == OwedAction::Later ? laterTo : vb::VbDate();
    fact.laterEachStartup = action == OwedAction::Later && laterEachStartup;
    fact.back = false;
    if (action == OwedAction::Later && !fact.laterTo.isZero())
        laterTimes_.insert(fact.laterTo.serialSeconds(), fact.id);
    ++generation_;
}

void OwedFacts::setAction(const QString& identity, qint32 taskId, vb::VbDate eventTime, OwedAction action,
                          vb::VbDate laterTo, bool laterEachStartup) {
    OwedFact* fact = mutableFact(identity, taskId, eventTime);
    if (fact == nullptr) return;
    applyAction(*fact, action, laterTo, laterEachStartup);
    note(*fact, Pending::KeepAction);
}

void OwedFacts::remove(const QString& identity, qint32 taskId, vb::VbDate eventTime) {
    const Occurrence occurrence = occurrenceOf(identity, taskId, eventTime);
    const qint64 id = byOccurrence_.take(occurrence);
    const auto it = byId_.find(id);
    if (it == byId_.end()) return;
    const OwedFact fact = it.value();
    byId_.erase(it);
    unscheduleLater(fact);
    const auto ids = byDatabase_.find(fact.identity);
    if (ids != byDatabase_.end()) {
        ids->remove(id);
        if (ids->isEmpty()) byDatabase_.erase(ids);
    }
    ++generation_;
    note(fact, Pending::Forget);
}

QList<OwedFact> OwedFacts::takeComingBack(vb::VbDate now) {
    QList<OwedFact> back;
    while (!laterTimes_.isEmpty() && laterTimes_.firstKey() <= now.serialSeconds()) {
        const qint64 id = laterTimes_.first();
        laterTimes_.erase(laterTimes_.begin());
        const auto it = byId_.find(id);
        if (it == byId_.end()) continue;
        it->back = true;
        back.append(it.value());
    }
    if (!back.isEmpty()) ++generation_;
    return back;
}

OwedFacts::WritesTogether::WritesTogether(OwedFacts* facts) : facts_(facts) {
    if (facts_ != nullptr) ++facts_->writesHeld_;
}

OwedFacts::WritesTogether::~WritesTogether() {
    if (facts_ != nullptr && --facts_->writesHeld_ == 0) facts_->flush();
}

void OwedFacts::note(const OwedFact& fact, Pending change) {
    if (folder_.isEmpty()) return;
    const Occurrence occurrence = occurrenceOf(fact);
    // An action noted before the row was written is written with it.
    if (change == Pending::Keep && pending_.value(occurrence, change) == Pending::KeepAction)
        change = Pending::KeepAction;
    pending_.insert(occurrence, change);
    flush();
}

QList<OwedFactChange> OwedFacts::pendingChanges() const {
    QList<OwedFactChange> changes;
    changes.reserve(pending_.size());
    for (auto it = pending_.cbegin(); it != pending_.cend(); ++it) {
        OwedFactChange change;
        if (it.value() == Pending::Forget) {
            change.kind = OwedFactChange::Kind::Forget;
            change.fact.identity = it.key().database;
            change.fact.taskId = it.key().task;
            change.fact.eventTime = vb::VbDate::fromSerialSeconds(it.key().event);
        } else {
            change.kind =
                it.value() == Pending::KeepAction ? OwedFactChange::Kind::KeepAction : OwedFactChange::Kind::Keep;
            change.fact = byId_.value(byOccurrence_.value(it.key()));
        }
        changes.append(change);
    }
    return changes;
}

void OwedFacts::flush() {
    if (writesHeld_ > 0 || pending_.isEmpty() || folder_.isEmpty()) return;
    if (store_ == nullptr || !store_->writable()) {
        noteNotKept();
        return;
    }
    try {
        store_->write(pendingChanges());
        pending_.clear();
    } catch (const vb::VbError& error) {
        // Another copy writing a moment longer than the wait is tried again with the next change.
        if (classifyError(error.number()) != ErrorClass::Busy) noteNotKept();
    }
}

void OwedFacts::noteNotKept() {
    // A store that is not used at all was told as such.
    if (notKeptTold_ || refusedTold_) return;
    notKeptTold_ = true;
    news_.notKept = store_ != nullptr ? store_->path() : folder_ + QLatin1Char('/') + OwedFactsStore::kFileName;
}

void OwedFacts::openStore() {
    OwedFactsStore::Opening opening;
    std::unique_ptr<OwedFactsStore> store = OwedFactsStore::open(folder_, opening);
    if (!opening.refused.isEmpty() && !refusedTold_) {
        refusedTold_ = true;
        news_.refused = opening.refused;
    }
    if (!opening.setAsideTo.isEmpty()) news_.setAside.append(opening.setAsideTo);
    if (opening.notKept) noteNotKept();
    if (store == nullptr) return;
    // A store no better than the one in use changes nothing.
    if (store_ != nullptr && !store->writable()) return;
    store_ = std::move(store);
    qsizetype setAside = 0;
    try {
        merge(store_->read(setAside));
    } catch (const vb::VbError&) {
        // Not readable after all (damaged in its middle): read again at the next refresh.
        store_.reset();
        return;
    }
    if (setAside > 0) {
        news_.factsSetAside += setAside;
        news_.setAsideIn = store_->path();
    }
}

void OwedFacts::merge(const QList<OwedFact>& kept) {
    for (const OwedFact& row : kept) {
        const Occurrence occurrence = occurrenceOf(row);
        // Forgotten here, not yet in the store: it stays forgotten.
        if (pending_.value(occurrence, Pending::Keep) == Pending::Forget) continue;
        if (OwedFact* mine = mutableFact(row.identity, row.taskId, row.eventTime)) {
            // What the user did in another copy counts where nothing was done here.
            if (mine->action == OwedAction::None && row.action != OwedAction::None)
                applyAction(*mine, row.action, row.laterTo, row.laterEachStartup);
            continue;
        }
        insert(row);
    }
}

void OwedFacts::refresh() {
    if (folder_.isEmpty()) return;
    // A store that could not be made, read or written before is tried again.
    if (store_ == nullptr || !store_->writable()) openStore();
    if (store_ == nullptr) return;
    try {
        if (store_->changedElsewhere()) {
            qsizetype setAside = 0;
            merge(store_->read(setAside));
            if (setAside > 0) {
                news_.factsSetAside += setAside;
                news_.setAsideIn = store_->path();
            }
        }
    } catch (const vb::VbError&) {
        // Busy or damaged a moment: looked at again at the next refresh.
    }
    flush();
}

void OwedFacts::takeOverLegacyFile() {
    const QString path = folder_ + QLatin1Char('/') + kLegacyFactsFileName;
    LegacyFacts legacy = readLegacyFacts(path);
    if (!legacy.setAsideTo.isEmpty()) news_.setAside.append(legacy.setAsideTo);
    if (!legacy.found) return;
    QList<StoredFact> refused;
    QList<OwedFactChange> moved;
    for (const StoredFact& stored : legacy.facts) {
        const std::optional<OwedFact> fact = checkedFact(stored);
        if (!fact) {
            refused.append(stored);
            continue;
        }
        if (find(fact->identity, fact->taskId, fact->eventTime) != nullptr) continue;
        const qint64 id = insert(*fact);
        pending_.insert(occurrenceOf(*fact), Pending::KeepAction);
        moved.append({OwedFactChange::Kind::KeepAction, byId_.value(id)});
    }
    news_.factsSetAside += refused.size();
    if (store_ == nullptr || !store_->writable()) {
        // Moved at a later start; meanwhile its facts count here.
        if (!refused.isEmpty()) news_.setAsideIn = path;
        return;
    }
    try {
        store_->write(moved);
        store_->keepSetAside(refused);
    } catch (const vb::VbError&) {
        noteNotKept();
        if (!refused.isEmpty()) news_.setAsideIn = path;
        return;
    }
    for (const OwedFactChange& change : moved) pending_.remove(occurrenceOf(change.fact));
    if (!refused.isEmpty()) news_.setAsideIn = store_->path();
    QFile::remove(path);
}

OwedFacts::News OwedFacts::takeNews() { return std::exchange(news_, News()); }

QString OwedFacts::interned(const QString& text) {
    if (text.isEmpty()) return text;
    const auto it = interned_.constFind(text);
    if (it != interned_.cend()) return it.value();
    interned_.insert(text, text);
    return text;
}

OwedFacts& owedFacts() {
    return registry::get<OwedFacts>([] { return std::make_shared<OwedFacts>(); });
}

std::shared_ptr<OwedFacts> ProgramOwedFacts() { return std::make_shared<OwedFacts>(core::stateFolder()); }

QString OwedFactsKey(const QString& identity, const QString& path) {
    return identity.isEmpty() ? QStringLiteral("path:") + path : identity;
}

QString ConnectedOwedFactsKey() { return OwedFactsKey(connectedDatabase().identity, gDatabasePath); }

QString OwedFactsFileOf(const dao::Database& database) {
    if (database.isNothing() || !database.isOpen()) return {};
    const std::optional<dao::files::FileId> file = database.OpenFileId();
    return file ? QStringLiteral("%1:%2").arg(file->device).arg(file->inode) : QString();
}

}  // namespace storage
