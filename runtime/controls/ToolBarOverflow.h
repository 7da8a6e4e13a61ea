#pragma once
// The commands of a toolbar that do not fit, behind its overflow arrow: a menu of them that opens
// below the arrow, as the menu of any other button does. (Qt's own arrow unfolds a second row of
// buttons over the window below the bar, where it covers the tabs of the main window.) The arrow
// is a Tab stop like the bar's buttons; Space, Enter or Down opens its menu.

#include <QObject>

class QMenu;
class QToolBar;
class QToolButton;

namespace controls {

class ToolBarOverflow : public QObject {
public:
    /// Takes over the overflow arrow of `bar` for as long as the bar lives.
    explicit ToolBarOverflow(QToolBar& bar);

    /// The overflow arrow (shown by the bar only while some command does not fit).
    QToolButton* arrow() const { return arrow_; }
    /// The menu of the commands that do not fit, filled anew each time it opens.
    QMenu* menu() const { return menu_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void open();
    void fill();

    QToolBar& bar_;
    QToolButton* arrow_ = nullptr;
    QMenu* menu_ = nullptr;
};

}  // namespace controls
