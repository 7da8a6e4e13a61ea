#include "runtime/controls/PopupPresenter.h"

#include "runtime/controls/CommandBar.h"

#include <QMenu>

namespace controls {

const CommandBarControl* MenuPopupPresenter::present(const CommandBar& bar, QPoint globalPos, int flags) {
    QMenu menu;
    bar.renderInto(menu);
    QPoint at = globalPos;
    if (flags & popupflags::kAlignRight) at.rx() -= menu.sizeHint().width();
    return bar.controlOf(menu.exec(at));
}

}  // namespace controls
