#include "app/OwedFactsWork.h"

#include "texts/InterfaceTexts.h"

namespace session {

using Run = OwedFactsHost::Run;

bool OwedFactsWork::timeToLook(vb::VbDate now, vb::VbDate& last) {
    // A clock set back looks at once as well.
    if (!last.isZero() && now >= last && now.serialSeconds() - last.serialSeconds() < kLookEverySeconds) return false;
    last = now;
    return true;
}

bool OwedFactsWork::dueAgain(const storage::OwedFact& fact, vb::VbDate now) {
    return fact.back || (!fact.laterTo.isZero() && fact.laterTo <= now);
}

void OwedFactsWork::atFill(vb::VbDate now) {
    settled_.reset();
    faulted_.reset();
    waiting_ = false;
    unfinished_ = false;
    storage::OwedFacts& facts = storage::owedFacts();
    facts.refresh();
    lastStoreLook_ = now;
    if (!facts.isEmpty()) record(host_.connectedOwner(), now);
    tellNews();
}

void OwedFactsWork::atTick(vb::VbDate now) {
    storage::OwedFacts& facts = storage::owedFacts();
    if (timeToLook(now, lastStoreLook_)) facts.refresh();
    if (const QList<storage::OwedFact> back = facts.takeComingBack(now); !back.isEmpty()) host_.listDue(back);
    if (!facts.isEmpty() && host_.takesWrites(now)) {
        const scheduler::OwedFactsOwner owner = host_.connectedOwner();
        const Settled current{owner.connection, facts.generation()};
        if (faulted_ != owner.connection && (waiting_ || settled_ != current)) {
            if (!scheduler::OwesAny(facts, owner)) {
                settled_ = current;
                tellNotRecorded(owner);
            } else if (record(owner, now) == Run::Done) {
                host_.noteAvailable();
                if (!unfinished_) host_.refillLists();
            }
        }
    }
    tellNews();
}

void OwedFactsWork::whileNotWritable(vb::VbDate now) {
    if (!timeToLook(now, lastTakeUpTry_) || !host_.connectWritable()) return;
    storage::owedFacts().refresh();
    // A file taken by another program at this moment is left to the ticks.
    if (record(host_.connectedOwner(), now) == Run::Unavailable) return;
    host_.noteAvailable();
    // Many facts take more slices, one at each of the next turns: the lists wait for the last.
    if (!unfinished_) host_.refillLists();
}

Run OwedFactsWork::record(const scheduler::OwedFactsOwner& owner, vb::VbDate now) {
    storage::OwedFacts& facts = storage::owedFacts();
    qsizetype left = 0;
    const Run run = host_.run([&] {
        // Each answer is applied in the slice's own transaction: thousands of reminders the user
        // dismissed cost one commit, not one each.
        left = host_.record(owner, [&](qint32 dueRow, const storage::OwedFact& fact) { apply(dueRow, fact, now); }).left;
    });
    waiting_ = run == Run::Unavailable;
    // A slice that left facts is not settled: the next turn records the next slice.
    unfinished_ = run == Run::Done && left > 0;
    if (run == Run::Faulted) faulted_ = owner.connection;
    if (run == Run::Faulted || (run == Run::Done && !unfinished_))
        settled_ = Settled{owner.connection, facts.generation()};
    else if (unfinished_)
        settled_.reset();
    if (run == Run::Done && !unfinished_) tellNotRecorded(owner);
    return run;
}

void OwedFactsWork::apply(qint32 dueRow, const storage::OwedFact& fact, vb::VbDate now) {
    // Each time it came back before the last answer, its postponement came due then, and the
    // next answer was to that postponement's reminder.
    for (const vb::VbDate back : fact.comingBacks.times()) {
        if (dueRow == 0) return;
        dueRow = host_.remindLaterCameBack(dueRow, back);
    }
    if (dueRow == 0) return;  // acknowledged or put off elsewhere meanwhile
    switch (fact.action) {
    case storage::OwedAction::Ok: host_.acknowledge(dueRow); return;
    case storage::OwedAction::Later:
        if (fact.laterEachStartup || !dueAgain(fact, now))
            host_.remindLater(dueRow, fact.laterTo, fact.laterEachStartup);
        // Put off to a time that has come: its postponed task came due then.
        else if (!fact.laterTo.isZero())
            host_.remindLaterCameBack(dueRow, fact.laterTo);
        return;
    case storage::OwedAction::None: return;
    }
}

void OwedFactsWork::tellNotRecorded(const scheduler::OwedFactsOwner& owner) {
    // What stays after a recording belongs to another database: the one whose path the facts
    // name, which the file in use may be at that path, or not.
    storage::OwedFacts& facts = storage::owedFacts();
    for (const auto& [key, path] : facts.databases()) {
        if (toldNotRecorded_.contains(key)) continue;
        toldNotRecorded_.insert(key);
        const qsizetype count = facts.countOf(key);
        // Facts that name no path are another database's whose file is not known here.
        const QString text = path.isEmpty()           ? lggOwedNotRecordedUnknown.arg(count).arg(owner.path)
                             : path == owner.path ? lggOwedNotRecorded.arg(count).arg(owner.path)
                                                  : lggOwedNotRecordedElsewhere.arg(count).arg(path, owner.path);
        host_.tellOf(storage::NoticeKey::owedFacts(key), lggStatusOwedNotRecorded, text);
    }
}

void OwedFactsWork::tellNews() {
    const storage::OwedFacts::News news = storage::owedFacts().takeNews();
    if (!news.any()) return;
    if (!news.refused.isEmpty()) host_.tell(lggStatusOwedNotKept, lggOwedFactsRefused.arg(news.refused));
    for (const QString& aside : news.setAside) host_.tell(lggStatusOwedNotRecorded, lggOwedFactsSetAside.arg(aside));
    if (news.factsSetAside > 0)
        host_.tell(lggStatusOwedNotRecorded, lggOwedFactsUnusable.arg(news.factsSetAside).arg(news.setAsideIn));
    // The store's trouble stands until it takes every change again.
    if (!news.notKept.isEmpty())
        host_.tellOf(storage::NoticeKey::owedStore(), lggStatusOwedNotKept, lggOwedFactsNotKept.arg(news.notKept));
    if (news.keptAgain) host_.tellOf(storage::NoticeKey::owedStore(), {}, {});
    if (news.factsTooOld > 0)
        host_.tell(lggStatusOwedNotRecorded, lggOwedFactsTooOld.arg(news.factsTooOld)
                                                 .arg(storage::OwedFacts::kKeptDays)
                                                 .arg(news.tooOldIn));
    for (const QString& file : news.unreadable) host_.tell(lggStatusOwedNotRecorded, lggOwedFactsUnreadable.arg(file));
}

}  // namespace session
