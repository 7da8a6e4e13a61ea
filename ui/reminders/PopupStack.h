#pragma once
// The order in which the desktop popups of each corner were stacked. A popup's place in its
// corner's column is the first free one past the place of the popup of that corner stacked
// before it, so when one goes, those stacked after it close ranks towards the corner; where a
// place is not free (past the work area, or over the windows the user works in), those that
// follow stand further out, and one that finds no free place waits out of sight, keeping its
// turn, until one is free again.

#include <QList>
#include <QtGlobal>

#include <functional>

namespace reminders {

class PopupStack {
public:
    /// The place of a popup that has none free now.
    static constexpr int kNoPlace = -1;

    struct Entry {
        int popup = 0;     ///< the popup's index among the main window's popups
        qint16 corner = 0;
        int place = 0;     ///< its place in the corner's column now, kNoPlace for none
        bool givesWay = true;  ///< keeps clear of the windows the user works in
        bool operator==(const Entry&) const = default;
    };
    /// Whether `place` of its corner's column is free for the popup of `entry`.
    using PlaceFree = std::function<bool(const Entry& entry, int place)>;

    /// The place the next popup of `corner` takes where every place is free.
    int nextPlace(qint16 corner) const;
    /// Stacks popup `popup` last in its corner (taken away first from where it stood).
    void push(int popup, qint16 corner, bool givesWay = true);
    /// Takes popup `popup` away; false where it was not stacked.
    bool remove(int popup);
    void clear() { order_.clear(); }
    /// The popups stacked, in the order they were, each at its place now: the first place free
    /// for it among the five of its corner past the place of the one before it. Without `free`,
    /// every place is free.
    QList<Entry> entries(const PlaceFree& free = {}) const;

private:
    QList<Entry> order_;
};

}  // namespace reminders
