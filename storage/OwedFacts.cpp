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
#include "storage/OwedFactBlocks.h"
#include "storage/OwedFactsLegacy.h"
#include "storage/OwedFactsStore.h"
#include "storage/StorageState.h"

#include <QFile>
#include <QSet>
#include <algorithm>
#include <utility>

namespace storage {

namespace {

bool byEventTime(const OwedFact& a, const OwedFact& b) {
    return a.eventTime != b.eventTime ? a.eventTime < b.eventTime : a.taskId < b.taskId;
}

/// Whether two database keys are the same: the facts' own keys are the text kept, mostly shared
/// with the one asked for, so that the texts are compared only where they are not.
bool sameKey(const QString& a, const QString& b) { return a.isSharedWith(b) || a == b; }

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

OwedFacts::OwedFacts() = default;

OwedFacts::OwedFacts(const QString& folder) : folder_(folder) {
    openStore();
    takeOverLegacyFile();
    // Facts read now were put off in an earlier run: those put off to the next start are due.
    for (qsizetype place = 0; place < facts_.size(); ++place) {
        OwedFact& fact = facts_[place];
        if (fact.id != 0 && fact.action == OwedAction::Later && fact.laterTo.isZero()) fact.back = true;
    }
}

OwedFacts::~OwedFacts() = default;
OwedFacts::OwedFacts(OwedFacts&&) noexcept = default;
OwedFacts& OwedFacts::operator=(OwedFacts&&) noexcept = default;

QList<OwedFact> OwedFacts::facts() const {
    QList<OwedFact> all;
    all.reserve(size());
    // Kept in the order of their numbers.
    for (qsizetype place = 0; place < facts_.size(); ++place)
        if (facts_[place].id != 0) all.append(facts_[place]);
    return all;
}

QList<OwedFact> OwedFacts::factsOf(const QString& key) const {
    QList<OwedFact> owed;
    const std::optional<quint32> database = knownDatabase(key);
    if (!database || factsPerDatabase_[*database] == 0) return owed;
    owed.reserve(factsPerDatabase_[*database]);
    const QString& kept = databaseKeys_[*database];
    for (qsizetype place = 0; place < facts_.size(); ++place) {
        const OwedFact& fact = facts_[place];
        if (fact.id != 0 && sameKey(fact.identity, kept)) owed.append(fact);
    }
    std::sort(owed.begin(), owed.end(), byEventTime);
    return owed;
}

qsizetype OwedFacts::countOf(const QString& key) const {
    const std::optional<quint32> database = knownDatabase(key);
    return database ? factsPerDatabase_[*database] : 0;
}

QList<std::pair<QString, QString>> OwedFacts::databases() const {
    QList<std::pair<QString, QString>> databases;
    for (quint32 database = 0; database < quint32(databaseKeys_.size()); ++database) {
        if (factsPerDatabase_[database] == 0) continue;
        const QString& key = databaseKeys_[database];
        // The newest fact is the last one kept.
        qsizetype newest = facts_.size() - 1;
        while (facts_[newest].id == 0 || !sameKey(facts_[newest].identity, key)) --newest;
        const QString& path = facts_[newest].path;
        databases.append({key, path.isEmpty() ? pathOfKey(key) : path});
    }
    return databases;
}

std::optional<quint32> OwedFacts::knownDatabase(const QString& key) const {
    if (!databaseKeys_.isEmpty() && sameKey(lastDatabaseKey_, key)) return lastDatabase_;
    const auto it = databaseNumbers_.constFind(key);
    if (it == databaseNumbers_.cend()) return std::nullopt;
    return it.value();
}

quint32 OwedFacts::internedDatabase(QString& key) {
    std::optional<quint32> database = knownDatabase(key);
    if (!database) {
        database = quint32(databaseKeys_.size());
        databaseKeys_.append(key);
        databaseNumbers_.insert(key, *database);
        factsPerDatabase_.append(0);
    }
    lastDatabase_ = *database;
    lastDatabaseKey_ = databaseKeys_[*database];
    // The fact holds the text kept, not one of its own: its facts are told by that text.
    key = lastDatabaseKey_;
    return *database;
}

OwedFacts::Occurrence OwedFacts::internedOccurrenceOf(OwedFact& fact) {
    return Occurrence{internedDatabase(fact.identity), fact.taskId, fact.eventTime.serialSeconds()};
}

std::optional<OwedFacts::Occurrence> OwedFacts::knownOccurrence(const QString& identity, qint32 taskId,
                                                                vb::VbDate eventTime) const {
    const std::optional<quint32> database = knownDatabase(identity);
    if (!database) return std::nullopt;
    return Occurrence{*database, taskId, eventTime.serialSeconds()};
}

OwedFacts::Occurrence OwedFacts::occurrenceOf(const OwedFact& fact) const {
    return *knownOccurrence(fact.identity, fact.taskId, fact.eventTime);
}

qsizetype OwedFacts::placeOf(const QString& identity, qint32 taskId, vb::VbDate eventTime) const {
    const std::optional<Occurrence> occurrence = knownOccurrence(identity, taskId, eventTime);
    return occurrence ? placeByOccurrence_.value(*occurrence).at : -1;
}

const OwedFact* OwedFacts::find(const QString& identity, qint32 taskId, vb::VbDate eventTime) const {
    const qsizetype place = placeOf(identity, taskId, eventTime);
    return place < 0 ? nullptr : &facts_[place];
}

const OwedFact* OwedFacts::factById(qint64 id) const {
    const qsizetype place = placeById_.placeOf(id);
    return place < 0 ? nullptr : &facts_[place];
}

OwedFacts::Entries::iterator OwedFacts::entryOfFact(const QString& identity, qint32 taskId, vb::VbDate eventTime) {
    const std::optional<Occurrence> occurrence = knownOccurrence(identity, taskId, eventTime);
    if (!occurrence) return placeByOccurrence_.end();
    const auto entry = placeByOccurrence_.find(*occurrence);
    return entry == placeByOccurrence_.end() || entry->at < 0 ? placeByOccurrence_.end() : entry;
}

qint64 OwedFacts::keep(OwedFact fact, const Occurrence& occurrence, Place& entry) {
    fact.id = ++lastId_;
    fact.path = interned(fact.path);
    fact.file = interned(fact.file);
    entry.at = qint32(facts_.size());
    placeById_.add(fact.id, entry.at);
    ++factsPerDatabase_[occurrence.database];
    if (fact.action == OwedAction::Later && !fact.back && !fact.laterTo.isZero())
        laterTimes_.insert(fact.laterTo.serialSeconds(), fact.id);
    const qint64 id = fact.id;
    facts_.append(std::move(fact));
    ++generation_;
    return id;
}

qint64 OwedFacts::add(const OwedFact& fact) {
    OwedFact kept = fact;
    const Occurrence occurrence = internedOccurrenceOf(kept);
    // One look-up finds the occurrence's fact or makes its entry.
    Place& entry = placeByOccurrence_[occurrence];
    if (entry.at >= 0) return facts_[entry.at].id;
    kept.back = false;
    const qint64 id = keep(std::move(kept), occurrence, entry);
    note(entry, occurrence, fact.action == OwedAction::None ? Pending::Keep : Pending::KeepAction, id);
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
    const auto entry = entryOfFact(identity, taskId, eventTime);
    if (entry == placeByOccurrence_.end()) return;
    OwedFact& fact = facts_[entry->at];
    // Answered again once it came back at the time it was put off to: that postponement came due
    // then, as on a writable file, and the new answer is to its reminder.
    if (action != OwedAction::None && fact.action == OwedAction::Later && fact.back && !fact.laterTo.isZero())
        fact.comingBacks.append(fact.laterTo);
    applyAction(fact, action, laterTo, laterEachStartup);
    note(*entry, entry.key(), Pending::KeepAction, fact.id);
}

void OwedFacts::erase(Place& entry, const Occurrence& occurrence) {
    OwedFact& fact = facts_[entry.at];
    placeById_.remove(fact.id);
    unscheduleLater(fact);
    --factsPerDatabase_[occurrence.database];
    fact = OwedFact();
    entry.at = -1;
    ++emptyPlaces_;
    ++generation_;
}

void OwedFacts::letGoOf(Entries::iterator entry, Pending change) {
    const Occurrence occurrence = entry.key();
    const qint64 id = facts_[entry->at].id;
    erase(*entry, occurrence);
    // Without a store nothing is noted, and the entry goes with its fact; with one it stays
    // while its change is not written, so that the occurrence coming again finds that change.
    if (folder_.isEmpty()) placeByOccurrence_.erase(entry);
    else notePending(*entry, occurrence, change, id);
    packWhenSparse();
    flush();
}

void OwedFacts::packWhenSparse() {
    if (placeById_.count() == 0) {
        facts_.clear();
        placeById_.clear();
        emptyPlaces_ = 0;
        return;
    }
    if (emptyPlaces_ < placeById_.count()) return;
    // In their order still: each fact that moves is found at its new place.
    qsizetype to = 0;
    for (qsizetype from = 0; from < facts_.size(); ++from) {
        if (facts_[from].id == 0) continue;
        if (to != from) {
            facts_[to] = std::move(facts_[from]);
            placeById_.move(facts_[to].id, to);
            placeByOccurrence_[occurrenceOf(facts_[to])].at = qint32(to);
        }
        ++to;
    }
    facts_.truncate(to);
    emptyPlaces_ = 0;
    // The oldest fact kept stands first now.
    placeById_.dropBefore(facts_[0].id);
}

void OwedFacts::remove(const QString& identity, qint32 taskId, vb::VbDate eventTime) {
    const auto entry = entryOfFact(identity, taskId, eventTime);
    if (entry != placeByOccurrence_.end()) letGoOf(entry, Pending::Forget);
}

void OwedFacts::setAside(const QString& identity, qint32 taskId, vb::VbDate eventTime) {
    const auto entry = entryOfFact(identity, taskId, eventTime);
    if (entry == placeByOccurrence_.end()) return;
    ++news_.factsSetAside;
    news_.setAsideIn = store_ != nullptr ? store_->path() : folder_;
    letGoOf(entry, Pending::SetAside);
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
        const qsizetype place = placeById_.placeOf(id);
        if (place < 0) continue;
        OwedFact& fact = facts_[place];
        fact.back = true;
        back.append(fact);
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

void OwedFacts::note(Place& entry, const Occurrence& occurrence, Pending change, qint64 id) {
    if (folder_.isEmpty()) return;
    notePending(entry, occurrence, change, id);
    flush();
}

qsizetype OwedFacts::pendingAt(const Place& entry, const Occurrence& occurrence) const {
    const bool noted = entry.pending >= 0 && entry.pending < pendingOrder_.size() &&
                       pendingOrder_[entry.pending].occurrence == occurrence;
    return noted ? entry.pending : -1;
}

void OwedFacts::notePending(Place& entry, const Occurrence& occurrence, Pending change, qint64 id) {
    const qsizetype at = pendingAt(entry, occurrence);
    if (at < 0) {
        entry.pending = qint32(pendingOrder_.size());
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
    changes.reserve(pendingOrder_.size());
    // The occurrences that went are named by facts of their own, which stay where they are:
    // room for them all is taken before the first.
    gone.reserve(std::count_if(pendingOrder_.cbegin(), pendingOrder_.cend(), [](const PendingChange& pending) {
        return pending.change == Pending::Forget || pending.change == Pending::SetAside;
    }));
    // In the order they were noted: a pass's facts go into the store's index in its order.
    for (const PendingChange& pending : pendingOrder_) {
        const Occurrence& occurrence = pending.occurrence;
        const Pending change = pending.change;
        switch (change) {
        case Pending::Forget:
        case Pending::SetAside: {
            OwedFact& key = gone.emplace_back();
            key.identity = databaseKeys_[occurrence.database];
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
                            factById(pending.id)});
            break;
        }
        }
    }
    return changes;
}

void OwedFacts::flush() {
    if (writesHeld_ > 0 || pendingOrder_.isEmpty() || folder_.isEmpty()) return;
    if (store_ == nullptr || !store_->writable()) {
        noteNotKept();
        return;
    }
    try {
        QList<OwedFact> gone;
        store_->write(pendingChanges(gone));
        dropEntriesOfGone();
        pendingOrder_.clear();
        noteKeptAgain();
    } catch (const vb::VbError& error) {
        // Another copy writing a moment longer than the wait is tried again with the next change.
        if (classifyError(error.number()) != ErrorClass::Busy) noteNotKept();
    }
}

void OwedFacts::dropEntriesOfGone() {
    for (const PendingChange& pending : std::as_const(pendingOrder_)) {
        if (pending.change != Pending::Forget && pending.change != Pending::SetAside) continue;
        const auto entry = placeByOccurrence_.find(pending.occurrence);
        // The occurrence may have come again since.
        if (entry != placeByOccurrence_.end() && entry->at < 0) placeByOccurrence_.erase(entry);
    }
}

void OwedFacts::noteNotKept() {
    // A store that is not used at all was told as such.
    if (notKeptTold_ || refusedTold_) return;
    notKeptTold_ = true;
    news_.notKept = store_ != nullptr ? store_->path() : folder_ + QLatin1Char('/') + OwedFactsStore::kFileName;
}

void OwedFacts::noteKeptAgain() {
    if (!notKeptTold_) return;
    // A later spell is told again.
    notKeptTold_ = false;
    // Not yet told: nothing to take back.
    if (!news_.notKept.isEmpty()) news_.notKept.clear();
    else news_.keptAgain = true;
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
    placeByOccurrence_.reserve(placeByOccurrence_.size() + kept.size());
    for (OwedFact& row : kept) {
        const Occurrence occurrence = internedOccurrenceOf(row);
        // One look-up finds the occurrence's fact, or its change not written yet, or makes its
        // entry.
        Place& entry = placeByOccurrence_[occurrence];
        if (entry.at < 0) {
            // Forgotten or set aside here, not yet in the store: it stays out (only such an
            // entry holds no fact).
            if (pendingAt(entry, occurrence) < 0) keep(std::move(row), occurrence, entry);
            continue;
        }
        // What the user did in another copy counts where nothing was done here.
        OwedFact& mine = facts_[entry.at];
        if (mine.action == OwedAction::None && row.action != OwedAction::None) {
            applyAction(mine, row.action, row.laterTo, row.laterEachStartup);
            mine.comingBacks = row.comingBacks;
        }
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
    // A store that takes writes again while nothing waited for it holds every fact already.
    if (pendingOrder_.isEmpty() && store_->writable()) noteKeptAgain();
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
        const Occurrence occurrence = internedOccurrenceOf(*fact);
        Place& entry = placeByOccurrence_[occurrence];
        if (entry.at >= 0) continue;
        const qint64 id = keep(std::move(*fact), occurrence, entry);
        notePending(entry, occurrence, Pending::KeepAction, id);
        movedIds.append(id);
    }
    QList<OwedFactChange> moved;
    moved.reserve(movedIds.size());
    for (const qint64 id : movedIds) moved.append({OwedFactChange::Kind::KeepAction, factById(id)});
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
    // The entries of the changes left point at their new places; those of the changes written
    // point at none that names their occurrence.
    for (qsizetype at = 0; at < pendingOrder_.size(); ++at) {
        const auto entry = placeByOccurrence_.find(pendingOrder_[at].occurrence);
        if (entry != placeByOccurrence_.end()) entry->pending = qint32(at);
    }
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
