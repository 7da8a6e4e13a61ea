#pragma once
// The places of the desktop popups: a fixed number of popups addressed by index, whose events
// arrive with the index of the place. See DesktopPopup.h for what one popup does.
//
// Contract: stateChanged(index) and itemClick(index, position) are the places' own events,
// raised synchronously as DesktopPopup describes; place(index) outside 0..count()-1 raises
// run-time error 9. Every place draws its item icons from the image list set here.

#include "runtime/controls/DesktopPopup.h"

#include <QObject>
#include <memory>
#include <vector>

namespace controls {

class DesktopPopups : public QObject {
    Q_OBJECT

public:
    explicit DesktopPopups(int places);
    ~DesktopPopups() override;

    int count() const { return static_cast<int>(places_.size()); }
    DesktopPopup& place(int index) const;
    void setImageList(const ImageList* images);

signals:
    void stateChanged(int index);
    void itemClick(int index, int position);

private:
    std::vector<std::unique_ptr<DesktopPopup>> places_;
};

}  // namespace controls
