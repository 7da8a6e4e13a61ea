/*
 * Stores only the stacking order; places are worked out afresh by entries() on a copy, so a
 * removal or a newly blocked place needs no repair of order_.
 */
#include "ui/reminders/PopupStack.h"

#include "ui/reminders/PopupGeometry.h"

#include <QHash>
#include <algorithm>

namespace reminders {

int PopupStack::nextPlace(qint16 corner) const {
    return int(std::count_if(order_.begin(), order_.end(), [corner](const Entry& e) { return e.corner == corner; }));
}

void PopupStack::push(int popup, qint16 corner, bool givesWay) {
    remove(popup);
    order_.append({popup, corner, nextPlace(corner), givesWay});
}

bool PopupStack::remove(int popup) {
    return order_.removeIf([popup](const Entry& e) { return e.popup == popup; }) > 0;
}

QList<PopupStack::Entry> PopupStack::entries(const PlaceFree& free) const {
    QList<Entry> placed = order_;
    QHash<qint16, int> firstUntaken;  // per corner
    // If place 0 is blocked for two popups of one corner, they get 1 and 2. A popup that finds no
    // place leaves the start unchanged, so a later one for which more places are free can still be
    // placed.
    for (Entry& e : placed) {
        int& from = firstUntaken[e.corner];
        e.place = kNoPlace;
        for (int place = from; place < kPopupPlaces; ++place) {
            if (free && !free(e, place)) continue;
            e.place = place;
            from = place + 1;
            break;
        }
    }
    return placed;
}

}  // namespace reminders
