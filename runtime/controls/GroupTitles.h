#pragma once
// Group box titles drawn whole. The common styles draw a group box's title in bold but measure
// the box with its plain font, so a box sized by its contents can cut the end of a long title
// (seen under Adwaita with German texts).

class QWidget;

namespace controls {

/// Gives every titled group box of `window` at least the width its title takes in bold (and
/// never less than the width the window gave the box itself). Call once the titles are set,
/// before the window fits its contents; again after they change.
void makeRoomForGroupTitles(QWidget& window);

}  // namespace controls
