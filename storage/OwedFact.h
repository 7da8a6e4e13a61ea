#pragma once
// One owed fact: an occurrence the program carried out while its task database could not be
// written (storage/OwedFacts.h keeps them).

#include "runtime/vb/VbDate.h"

#include <QList>
#include <QSharedData>
#include <QSharedDataPointer>
#include <QString>
#include <QTypeInfo>
#include <QtGlobal>

namespace storage {

enum class OwedAction : quint8 { None, Ok, Later };

/// The times a reminder put off while its file could not be written came back at and was
/// answered again, oldest first: each a postponement whose task came due then, as a writable
/// file records it. Few facts have any, and facts are copied whole: a fact holds only a pointer,
/// none where the list is empty.
class OwedComingBacks {
public:
    bool isEmpty() const { return !d_; }
    const QList<vb::VbDate>& times() const {
        static const QList<vb::VbDate> none;
        return d_ ? d_->times : none;
    }
    void append(vb::VbDate time) {
        if (!d_) d_ = new Data;
        d_->times.append(time);
    }
    friend bool operator==(const OwedComingBacks& a, const OwedComingBacks& b) { return a.times() == b.times(); }

private:
    struct Data : QSharedData {
        QList<vb::VbDate> times;
    };
    QSharedDataPointer<Data> d_;
};

// The fields stand by their size: a catch-up keeps tens of thousands of facts in memory.
struct OwedFact {
    /// The identity of the database the occurrence belongs to (OwedFactsKey).
    QString identity;
    /// The database's path when the occurrence was carried out, and its file there ("device:
    /// inode"): what tells the file without an identity from another one at that path later,
    /// and what names the database to the user.
    QString path;
    QString file;
    vb::VbDate eventTime;
    vb::VbDate executedTime;
    /// The zero date: none.
    vb::VbDate plannedTime;
    /// Where action is Later: the time the reminder comes again (the zero date: at the next
    /// start), and whether at each start (laterEachStartup).
    vb::VbDate laterTo;
    /// The times the reminder, put off to each, came back at before the answer `action` (the
    /// last one given); empty where it was answered only once.
    OwedComingBacks comingBacks;
    /// The fact's number during this run (0: not kept); never given to another fact.
    qint64 id = 0;
    qint32 taskId = 0;
    OwedAction action = OwedAction::None;
    bool missed = false;
    bool laterEachStartup = false;
    /// A reminder put off (Later) whose time has come: it is due again.
    bool back = false;

    bool sameOccurrence(const OwedFact& other) const {
        return identity == other.identity && taskId == other.taskId && eventTime == other.eventTime;
    }
};

}  // namespace storage

// Its texts and values may move in memory as they are: a list of facts that grows moves them
// by their bytes, not one by one.
Q_DECLARE_TYPEINFO(storage::OwedComingBacks, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(storage::OwedFact, Q_RELOCATABLE_TYPE);
