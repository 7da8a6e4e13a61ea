#pragma once
// The notices of states that last (storage/NoticeKey.h), whatever showed them: a balloon, the
// desktop's notification service or the notice window. Closing the notice window is reading its
// notices, but a state that still lasts is still news for whoever looks for it, and one of them
// offers to let reminders go: the status bar's notice opens the notice window again with these.
// A notice of the same key takes the place of the one before; taking it back ends it.

#include "ui/main/NoticeRows.h"

#include <QList>
#include <QObject>

namespace mainwindow {

class StandingNotices final : public QObject {
    Q_OBJECT
public:
    /// The program's notices that stand.
    static StandingNotices& instance();

    /// `notice` stands (a notice of a moment does not).
    void stand(const Notice& notice);
    void takeBack(const storage::NoticeKey& key);
    /// None stands any longer (the program's windows go).
    void clear();
    /// Oldest first.
    const QList<Notice>& notices() const { return notices_; }
    bool isEmpty() const { return notices_.isEmpty(); }

signals:
    void changed();

private:
    QList<Notice> notices_;
};

}  // namespace mainwindow
