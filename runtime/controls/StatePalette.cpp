#include "runtime/controls/StatePalette.h"

#include <QApplication>

namespace controls {

QPalette withDistinctStates(QPalette palette) {
    // Text and its faces without the focus as with it; the highlight keeps its own colours.
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::BrightText,
                                           QPalette::PlaceholderText, QPalette::Base, QPalette::AlternateBase,
                                           QPalette::Button, QPalette::Window})
        palette.setBrush(QPalette::Inactive, role, palette.brush(QPalette::Active, role));
    // A disabled field on the window's face, its text in the disabled colour.
    palette.setBrush(QPalette::Disabled, QPalette::Base, palette.brush(QPalette::Disabled, QPalette::Window));
    palette.setBrush(QPalette::Disabled, QPalette::AlternateBase, palette.brush(QPalette::Disabled, QPalette::Window));
    return palette;
}

void useDistinctStatesInTheApplicationPalette() { QApplication::setPalette(withDistinctStates(QApplication::palette())); }

}  // namespace controls
