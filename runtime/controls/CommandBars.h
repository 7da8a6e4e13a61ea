#pragma once
// The command bars of a main window: its toolbar, its status bar and the popup bars (context
// menus) it builds, with one shared state per command ID and one execute event for all.
//
// What windows may rely on:
// - Shared state per ID: setEnabled(id)/setChecked(id) apply to every live control with that
//   ID, in any bar or menu, and to every control made later with that ID; the state outlives
//   the menus. A new ID starts enabled and unchecked. actionIds() lists every ID that has a
//   state (made by a control, by a state call or by addAction()); register the whole command
//   table with addAction() so that a bulk switch also reaches menus built later.
// - Captions belong to the controls (a sub-menu and its first item may share an ID with
//   different captions); setCaption(id) relabels every live control with that ID.
// - Images: a control shows the image keyed by the decimal text of its iconId(); toolbar
//   buttons look in the large list first, menu items in the small one; a key in neither list
//   means no image. Lists set later apply to the controls that exist.
// - execute(control) is raised synchronously, once per chosen control: for a toolbar button
//   when it is clicked; for a popup bar inside CommandBar::showPopup() before it returns; for
//   a menu filled with attachMenu() when its item is triggered. Never for a sub-menu or a
//   disabled control. The control lives at least until the handler returns. Qt's own toggling
//   of check items is undone: only setChecked() changes a checked state. A handler may show
//   further popup bars (they nest); it must not destroy these CommandBars or the bar being
//   shown (a command that closes the window does so after the handler, e.g. deleteLater).
// - Popup bars are made with addPopupBar() for one showing and belong to the caller; they
//   must go before their CommandBars. attachMenu() fills a menu that lives on (the tray
//   icon's) and keeps the bar alive until the menu is filled again or destroyed.
// - The PopupPresenter is the test seam of every popup bar (PopupPresenter.h).
// - A toolbar's commands that do not fit are in the menu of its overflow arrow, which opens
//   below the arrow (ToolBarOverflow.h).

#include "runtime/controls/CommandBar.h"
#include "runtime/controls/PopupPresenter.h"
#include "runtime/controls/StatusBar.h"

#include <QHash>
#include <QList>
#include <QMultiHash>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QMainWindow;
class QMenu;

namespace controls {

class ImageList;

class CommandBars : public QObject {
    Q_OBJECT

public:
    /// The bars of `window`: toolbars dock at its top, the status bar becomes its status bar.
    explicit CommandBars(QMainWindow& window);
    ~CommandBars() override;

    CommandBar& addToolBar(const QString& title);
    std::unique_ptr<CommandBar> addPopupBar(const QString& name);
    StatusBar& statusBar() { return *statusBar_; }

    void attachMenu(QMenu& menu, std::unique_ptr<CommandBar> bar);

    void addAction(int id);
    QList<int> actionIds() const;
    void setEnabled(int id, bool enabled);
    bool isEnabled(int id) const;
    void setChecked(int id, bool checked);
    bool isChecked(int id) const;
    void setCaption(int id, const QString& caption);

    void setImageLists(const ImageList* small, const ImageList* large);
    void setShowToolTips(bool show);
    bool showToolTips() const { return showToolTips_; }

    void setPopupPresenter(std::shared_ptr<PopupPresenter> presenter);
    PopupPresenter& popupPresenter() const { return *presenter_; }

    /// While it lives, the popups shown open at `place` (screen coordinates) instead of at the
    /// pointer or below their button: a list's menu opens at the row it is about, also where a
    /// key asked for it and the pointer is elsewhere.
    class PopupPlace {
    public:
        PopupPlace(CommandBars& bars, QPoint place) : bars_(bars), previous_(std::exchange(bars.popupPlace_, place)) {}
        ~PopupPlace() { bars_.popupPlace_ = previous_; }
        PopupPlace(const PopupPlace&) = delete;
        PopupPlace& operator=(const PopupPlace&) = delete;

    private:
        CommandBars& bars_;
        std::optional<QPoint> previous_;
    };

signals:
    void execute(controls::CommandBarControl* control);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class CommandBar;
    friend class CommandBarControl;
    struct State {
        bool enabled = true;
        bool checked = false;
    };

    void registerControl(CommandBarControl& control);
    void unregisterControl(CommandBarControl& control);
    void applyState(CommandBarControl& control) const;
    void applyImage(CommandBarControl& control) const;
    void dispatch(CommandBarControl& control);
    void onTriggered(CommandBarControl& control);
    State& stateOf(int id);

    QMainWindow& window_;
    std::unique_ptr<StatusBar> statusBar_;
    std::vector<std::unique_ptr<CommandBar>> toolBars_;
    std::vector<std::pair<QPointer<QMenu>, std::unique_ptr<CommandBar>>> attached_;
    QHash<int, State> states_;
    QList<int> order_;  // IDs in the order their state was made
    QMultiHash<int, CommandBarControl*> live_;
    const ImageList* small_ = nullptr;
    const ImageList* large_ = nullptr;
    bool showToolTips_ = true;
    std::shared_ptr<PopupPresenter> presenter_;
    std::optional<QPoint> popupPlace_;
};

}  // namespace controls
