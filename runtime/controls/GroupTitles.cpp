#include "runtime/controls/GroupTitles.h"

#include "runtime/controls/Mnemonics.h"

#include <QFontMetrics>
#include <QGroupBox>
#include <QStyle>
#include <QStyleOptionGroupBox>

#include <algorithm>

namespace controls {

namespace {

/// The minimum width the window gave a box itself, kept beside it before the first change.
constexpr char kOwnMinimumWidth[] = "qbOwnMinimumWidth";

/// The width the box's title takes drawn in bold, with the style's indent on either side.
int titleWidth(const QGroupBox& box) {
    if (box.title().isEmpty()) return 0;
    QStyleOptionGroupBox option;
    option.initFrom(&box);
    option.text = box.title();
    option.textAlignment = box.alignment();
    option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
    const QRect title = box.style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, &box);
    QFont bold = box.font();
    bold.setBold(true);
    return 2 * std::max(0, title.left()) + QFontMetrics(bold).horizontalAdvance(withoutMnemonic(box.title()));
}

}  // namespace

void makeRoomForGroupTitles(QWidget& window) {
    for (QGroupBox* box : window.findChildren<QGroupBox*>()) {
        if (!box->property(kOwnMinimumWidth).isValid()) box->setProperty(kOwnMinimumWidth, box->minimumWidth());
        const int own = box->property(kOwnMinimumWidth).toInt();
        // Only where the title is wider than the contents: a minimum width set on a box stands
        // in for what its contents ask for.
        const int title = titleWidth(*box);
        const int wanted = title > box->minimumSizeHint().width() ? std::max(own, title) : own;
        if (box->minimumWidth() != wanted) box->setMinimumWidth(wanted);
    }
}

}  // namespace controls
