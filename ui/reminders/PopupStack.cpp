#include "ui/reminders/PopupStack.h"

#include <algorithm>

namespace reminders {

int PopupStack::nextPlace(qint16 corner) const {
    return int(std::count_if(order_.begin(), order_.end(), [corner](const Entry& e) { return e.corner == corner; }));
}

void PopupStack::push(int popup, qint16 corner) {
    remove(popup);
    order_.append({popup, corner, nextPlace(corner)});
}

bool PopupStack::remove(int popup) {
    return order_.removeIf([popup](const Entry& e) { return e.popup == popup; }) > 0;
}

QList<PopupStack::Entry> PopupStack::entries() const {
    QList<Entry> placed = order_;
    for (qsizetype i = 0; i < placed.size(); ++i)
        placed[i].place = int(std::count_if(placed.begin(), placed.begin() + i,
                                            [&](const Entry& e) { return e.corner == placed[i].corner; }));
    return placed;
}

}  // namespace reminders
