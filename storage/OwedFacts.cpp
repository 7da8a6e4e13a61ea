#include "storage/OwedFacts.h"

#include "core/StateFolder.h"
#include "runtime/dao/Database.h"
#include "runtime/dao/FileId.h"
#include "runtime/registry/Registry.h"
#include "runtime/vb/Clock.h"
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

const QString kPathKeyPrefix = QStringLiteral("path:");

/// The path a key names where the facts of a file without an identity go under its path.
QString pathOfKey(const QString& key) { return key.startsWith(kPathKeyPrefix) ? key.mid(kPathKeyPrefix.size()) : QString(); }

/// The file at `path` as a fact notes it ("device:inode"); empty where none is there or its file
/// system makes inode numbers up.
QString fileNotedAt(const QString& path) {
    const std::optional<dao::files::FileId> file = dao::files::fileIdAt(path);
    if (!file || !dao::files::keepsInodeNumbers(path)) return {};
    return QStringLiteral("%1:%2").arg(file->device).arg(file->inode);
}

/// The oldest occurrence a fact read now may have.
vb::VbDate oldestKept() {
    constexpr qint64 kSecondsPerDay = 24 * 60 * 60;
    return vb::VbDate::fromSerialSeconds(vb::Now().serialSeconds() - OwedFacts::kKeptDays * kSecondsPerDay);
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
        if (newest != nullptr) databases.append({it.key(), newest->path.isEmpty() ? pathOfKey(it.key()) : newest->path});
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
    // The key holds the text kept, not one of its own.
    fact.identity = interned(fact.identity);
    qint64& occurrenceEntry = byOccurrence_[occurrenceOf(fact)];
    return keep(std::move(fact), occurrenceEntry);
}

qint64 OwedFacts::keep(OwedFact fact, qint64& occurrenceEntry) {
    fact.id = ++lastId_;
    occurrenceEntry = fact.id;
    fact.identity = interned(fact.identity);
    fact.path = interned(fact.path);
    fact.file = interned(fact.file);
    byDatabase_[fact.identity].insert(fact.id);
    if (fact.action == OwedAction::Later && !fact.back && !fact.laterTo.isZero())
        laterTimes_.insert(fact.laterTo.serialSeconds(), fact.id);
    const qint64 id = fact.id;
    // Moved in: a copy of every fact kept cost as much as the rest of keeping it.
    byId_.emplace(id, std::move(fact));
    ++generation_;
    return id;
}

qint64 OwedFacts::add(const OwedFact& fact) {
    if (const OwedFact* owed = find(fact.identity, fact.taskId, fact.eventTime)) return owed->id;
    OwedFact kept = fact;
    kept.back = false;
    const qint64 id = insert(std::move(kept));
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

void OwedFacts::erase(const OwedFact& fact) {
    byOccurrence_.remove(occurrenceOf(fact));
    byId_.remove(fact.id);
    unscheduleLater(fact);
    const auto ids = byDatabase_.find(fact.identity);
    if (ids != byDatabase_.end()) {
        ids->remove(fact.id);
        if (ids->isEmpty()) byDatabase_.erase(ids);
    }
    ++generation_;
}

void OwedFacts::remove(const QString& identity, qint32 taskId, vb::VbDate eventTime) {
    const OwedFact* fact = find(identity, taskId, eventTime);
    if (fact == nullptr) return;
    const OwedFact gone = *fact;
    erase(gone);
    note(gone, Pending::Forget);
}

void OwedFacts::setAside(const QString& identity, qint32 taskId, vb::VbDate eventTime) {
    const OwedFact* fact = find(identity, taskId, eventTime);
    if (fact == nullptr) return;
    const OwedFact refused = *fact;
    erase(refused);
    ++news_.factsSetAside;
    news_.setAsideIn = store_ != nullptr ? store_->path() : folder_;
    note(refused, Pending::SetAside);
}

qsizetype OwedFacts::letGo(const QString& key) {
    // What another copy left under the key goes as well.
    refresh();
    const QList<OwedFact> owed = factsOf(key);
    const WritesTogether oneWrite(this);
    for (const OwedFact& fact : owed) remove(fact.identity, fact.taskId, fact.eventTime);
    return owed.size();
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
    notePending(occurrenceOf(fact), change, fact.id);
    flush();
}

void OwedFacts::notePending(const Occurrence& occurrence, Pending change, qint64 id) {
    qsizetype& at = pending_[occurrence].at;
    if (at < 0) {
        at = pendingOrder_.size();
        pendingOrder_.append({occurrence, change, id});
        return;
    }
    PendingChange& noted = pendingOrder_[at];
    // The fact of the occurrence now, where one is kept (another one than before, where the
    // occurrence went and came again).
    noted.id = id;
    // An action noted before the row was written is written with it.
    if (change != Pending::Keep || noted.change != Pending::KeepAction) noted.change = change;
}

QList<OwedFactChange> OwedFacts::pendingChanges(QList<OwedFact>& gone) const {
    QList<OwedFactChange> changes;
    changes.reserve(pending_.size());
    // The occurrences that went are named by facts of their own, which stay where they are.
    gone.reserve(pending_.size());
    // In the order they were noted: a pass's facts go into the store's index in its order.
    for (const PendingChange& pending : pendingOrder_) {
        const Occurrence& occurrence = pending.occurrence;
        const Pending change = pending.change;
        switch (change) {
        case Pending::Forget:
        case Pending::SetAside: {
            OwedFact& key = gone.emplace_back();
            key.identity = occurrence.database;
            key.taskId = occurrence.task;
            key.eventTime = vb::VbDate::fromSerialSeconds(occurrence.event);
            const bool forget = change == Pending::Forget;
            changes.append({forget ? OwedFactChange::Kind::Forget : OwedFactChange::Kind::SetAside, &key});
            break;
        }
        case Pending::Keep:
        case Pending::KeepAction: {
            const bool withAction = change == Pending::KeepAction;
            changes.append({withAction ? OwedFactChange::Kind::KeepAction : OwedFactChange::Kind::Keep,
                            &byId_.find(pending.id).value()});
            break;
        }
        }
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
        QList<OwedFact> gone;
        store_->write(pendingChanges(gone));
        pending_.clear();
        pendingOrder_.clear();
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
    try {
        readStore();
    } catch (const vb::VbError&) {
        // Not readable after all (damaged in its middle): read again at the next refresh.
        store_.reset();
    }
}

void OwedFacts::readStore() {
    OwedFactsStore::Read read = store_->read(oldestKept());
    merge(std::move(read.facts));
    if (read.refused > 0) {
        news_.factsSetAside += read.refused;
        news_.setAsideIn = store_->path();
    }
    if (read.tooOld > 0) {
        news_.factsTooOld += read.tooOld;
        news_.tooOldIn = store_->path();
    }
}

void OwedFacts::merge(QList<OwedFact>&& kept) {
    byId_.reserve(byId_.size() + kept.size());
    byOccurrence_.reserve(byOccurrence_.size() + kept.size());
    for (OwedFact& row : kept) {
        // The key holds the text kept, not the row's own.
        row.identity = interned(row.identity);
        const Occurrence occurrence = occurrenceOf(row);
        // Forgotten or set aside here, not yet in the store: it stays out.
        if (!pending_.isEmpty()) {
            const qsizetype at = pending_.value(occurrence).at;
            const Pending change = at < 0 ? Pending::Keep : pendingOrder_[at].change;
            if (change == Pending::Forget || change == Pending::SetAside) continue;
        }
        // One look-up finds the occurrence's fact or makes its entry.
        qint64& entry = byOccurrence_[occurrence];
        if (entry == 0) {
            keep(std::move(row), entry);
            continue;
        }
        // What the user did in another copy counts where nothing was done here.
        OwedFact& mine = byId_[entry];
        if (mine.action == OwedAction::None && row.action != OwedAction::None)
            applyAction(mine, row.action, row.laterTo, row.laterEachStartup);
    }
}

void OwedFacts::refresh() {
    if (folder_.isEmpty()) return;
    // A store that could not be made, read or written before is tried again.
    if (store_ == nullptr || !store_->writable()) openStore();
    if (store_ == nullptr) return;
    try {
        if (store_->changedElsewhere()) readStore();
    } catch (const vb::VbError&) {
        // Busy or damaged a moment: looked at again at the next refresh.
    }
    flush();
}

void OwedFacts::releaseMemory() const {
    if (store_ != nullptr) store_->releaseMemory();
}

void OwedFacts::takeOverLegacyFile() {
    const QString path = folder_ + QLatin1Char('/') + kLegacyFactsFileName;
    LegacyFacts legacy = readLegacyFacts(path);
    if (!legacy.setAsideTo.isEmpty()) news_.setAside.append(legacy.setAsideTo);
    if (legacy.unreadable) news_.unreadable.append(path);
    if (!legacy.found) return;
    QList<StoredFact> refused;
    QList<qint64> movedIds;
    for (const StoredFact& stored : legacy.facts) {
        std::optional<OwedFact> fact = checkedFact(stored);
        if (!fact) {
            refused.append(stored);
            continue;
        }
        // The file kept no path: a fact of a file without an identity names it in its key, and
        // belongs to the file found there now (the one the earlier version last ran with).
        if (const QString keyPath = pathOfKey(fact->identity); !keyPath.isEmpty()) {
            fact->path = keyPath;
            fact->file = fileNotedAt(keyPath);
        }
        if (find(fact->identity, fact->taskId, fact->eventTime) != nullptr) continue;
        const Occurrence occurrence = occurrenceOf(*fact);
        const qint64 id = insert(std::move(*fact));
        notePending(occurrence, Pending::KeepAction, id);
        movedIds.append(id);
    }
    QList<OwedFactChange> moved;
    moved.reserve(movedIds.size());
    for (const qint64 id : movedIds) moved.append({OwedFactChange::Kind::KeepAction, &byId_.find(id).value()});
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
    forgetPending(movedIds);
    if (!refused.isEmpty()) news_.setAsideIn = store_->path();
    QFile::remove(path);
}

void OwedFacts::forgetPending(const QList<qint64>& written) {
    const QSet<qint64> ids(written.cbegin(), written.cend());
    pendingOrder_.removeIf([&ids](const PendingChange& pending) {
        return (pending.change == Pending::Keep || pending.change == Pending::KeepAction) && ids.contains(pending.id);
    });
    pending_.clear();
    for (qsizetype at = 0; at < pendingOrder_.size(); ++at) pending_[pendingOrder_[at].occurrence].at = at;
}

OwedFacts::News OwedFacts::takeNews() { return std::exchange(news_, News()); }

QString OwedFacts::interned(const QString& text) {
    if (text.isEmpty()) return text;
    // A pass hands the same texts over and over, and the store's rows repeat them in texts of
    // their own: the one kept already needs no look-up.
    for (const QString& recent : recentlyInterned_)
        if (recent.isSharedWith(text)) return recent;
    for (const QString& recent : recentlyInterned_)
        if (recent == text) return recent;
    const auto it = interned_.constFind(text);
    const QString kept = it != interned_.cend() ? it.value() : *interned_.insert(text, text);
    recentlyInterned_[nextRecent_++ % recentlyInterned_.size()] = kept;
    return kept;
}

OwedFacts& owedFacts() {
    return registry::get<OwedFacts>([] { return std::make_shared<OwedFacts>(); });
}

std::shared_ptr<OwedFacts> ProgramOwedFacts() { return std::make_shared<OwedFacts>(core::stateFolder()); }

QString OwedFactsKey(const QString& identity, const QString& path) {
    return identity.isEmpty() ? kPathKeyPrefix + path : identity;
}

QString ConnectedOwedFactsKey() { return OwedFactsKey(connectedDatabase().identity, gDatabasePath); }

QString OwedFactsFileOf(const dao::Database& database) {
    if (database.isNothing() || !database.isOpen()) return {};
    const std::optional<dao::files::FileId> file = database.OpenFileId();
    return file ? QStringLiteral("%1:%2").arg(file->device).arg(file->inode) : QString();
}

}  // namespace storage
