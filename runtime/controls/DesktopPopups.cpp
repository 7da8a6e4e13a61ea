/*
 * Builds a fixed number of popups and passes on their events with the index of the place, captured
 * when the popup is made. The places are not reordered or removed later, so that index stays
 * right.
 */
#include "runtime/controls/DesktopPopups.h"

#include "runtime/vb/VbError.h"

namespace controls {

DesktopPopups::DesktopPopups(int places) {
    // A count of zero or less makes no places; place() then raises error 9 for every index.
    for (int index = 0; index < places; ++index) {
        places_.push_back(std::make_unique<DesktopPopup>());
        DesktopPopup* popup = places_.back().get();
        connect(popup, &DesktopPopup::stateChanged, this, [this, index] { emit stateChanged(index); });
        connect(popup, &DesktopPopup::itemClick, this,
                [this, index](int position) { emit itemClick(index, position); });
    }
}

DesktopPopups::~DesktopPopups() {
    // Closing popups while the places go raises no more events.
    for (auto& popup : places_) popup->disconnect(this);
}

DesktopPopup& DesktopPopups::place(int index) const {
    if (index < 0 || index >= count()) vb::Raise(vb::err::kSubscriptOutOfRange);
    return *places_[static_cast<size_t>(index)];
}

void DesktopPopups::setImageList(const ImageList* images) {
    for (auto& popup : places_) popup->setImageList(images);
}

}  // namespace controls
