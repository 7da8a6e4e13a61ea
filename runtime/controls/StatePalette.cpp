#include "runtime/controls/StatePalette.h"

#include <QApplication>
#include <QWidget>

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

void setEnabledFace(QWidget& field, const QColor& face) {
    QPalette palette = field.palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) palette.setColor(group, QPalette::Base, face);
    field.setPalette(palette);
}

}  // namespace controls
