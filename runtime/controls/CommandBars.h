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
//   when it is clicked; for a popup bar once its menu has closed (from the event loop, never
//   inside the handler that showed it); for a menu filled with attachMenu() when its item is
//   triggered. Never for a sub-menu or a disabled control. The control lives at least until
//   the handler returns. Qt's own toggling of check items is undone: only setChecked() changes
//   a checked state. A handler may show further popup bars; it must not destroy these
//   CommandBars (a command that closes the window does so after the handler, e.g. deleteLater).
// - Popup bars are made with addPopupBar() for one showing: showPopup() takes the bar over and
//   returns at once, without waiting for the menu. The choice runs after the menu closed, only
//   while what the menu was opened for is still there (PopupRequest::stillMeant), and the
//   requester hears what came of it. closePopup() takes a menu away unchosen; menus still open
//   when these CommandBars go close without a word. attachMenu() fills a menu that lives on
//   (the tray icon's) and keeps the bar alive until the menu is filled again or destroyed.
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
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QMainWindow;
class QMenu;

namespace controls {

class ImageList;

/// How a popup bar shows, and what follows the user's choice.
struct PopupRequest {
    /// popupflags
    int flags = 0;
    /// The button that opened the menu: the menu shows at the pointer where the pointer is on
    /// the button, else below the button's left edge (a key pressed it), and never over it.
    const QWidget* opener = nullptr;
    /// Asked once the menu has closed with `chosen`, just before its command runs: false when
    /// what the command acts on (the row, the reminder the menu was opened for) has gone
    /// meanwhile, and nothing runs. It may make that again what the command acts on.
    std::function<bool(const CommandBarControl& chosen)> stillMeant;
    /// Told once, after the menu closed and the chosen command ran: the control that ran,
    /// nullptr when none did (dismissed, taken away, disabled meanwhile, no longer meant).
    std::function<void(const CommandBarControl* ran)> closed;
};

/// Names one showing of a popup bar; never the same twice in a run.
using PopupTicket = quint64;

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

    /// Shows the popup bar `bar` (from addPopupBar()) as a menu and returns at once. Raises
    /// run-time error 5 for another kind of bar.
    PopupTicket showPopup(std::unique_ptr<CommandBar> bar, PopupRequest request = {});
    /// Takes the menu of that showing away if it is still open; its `closed` hears that nothing ran.
    void closePopup(PopupTicket ticket);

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
    /// Raises execute for the control unless it is a sub-menu or disabled; true when it did.
    bool dispatch(CommandBarControl& control);
    /// A popup bar's menu closed with `chosen` (nullptr: dismissed).
    void answered(PopupTicket ticket, const CommandBarControl* chosen);
    struct Showing {
        PopupTicket ticket;
        std::unique_ptr<CommandBar> bar;
        PopupRequest request;
        std::shared_ptr<PopupPresenter> presenter;
    };
    std::optional<Showing> takeShowing(PopupTicket ticket);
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
    std::vector<Showing> showing_;
};

}  // namespace controls
