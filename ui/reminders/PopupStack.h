#pragma once
// The order in which the desktop popups of each corner were stacked. A popup's place in its
// corner's column is the number of popups of that corner stacked before it and still there, so
// when one goes, those stacked after it close ranks towards the corner.

#include <QList>
#include <QtGlobal>

namespace reminders {

class PopupStack {
public:
    struct Entry {
        int popup = 0;     ///< the popup's index among the main window's popups
        qint16 corner = 0;
        int place = 0;     ///< its place in the corner's column now
        bool operator==(const Entry&) const = default;
    };

    /// The place the next popup of `corner` takes.
    int nextPlace(qint16 corner) const;
    /// Stacks popup `popup` at its corner's next place (taken away first from where it stood).
    void push(int popup, qint16 corner);
    /// Takes popup `popup` away; false where it was not stacked.
    bool remove(int popup);
    void clear() { order_.clear(); }
    /// The popups stacked, in the order they were, each at its place now.
    QList<Entry> entries() const;

private:
    QList<Entry> order_;
};

}  // namespace reminders
