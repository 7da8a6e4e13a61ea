#pragma once
// The notices that no desktop service could show (a desktop without a notification area and
// without a notification service): a window of their own that blocks nothing. It lists every
// notice not yet read, the newest on top, and is as tall as the newest needs (a longer list
// scrolls); a notice that comes while it is open joins the list, and the same notice again is
// not listed twice. A notice of a state (storage/NoticeKey.h) stands for as long as the state
// lasts: a newer notice of the state takes its place, and it is taken back when the state ends.
// The window opens without taking the keyboard from the window the user works in, and the
// popups, the editor and the lists go on working while it is open. Closing it is reading them
// all: the next notice opens it anew, and the status bar's notice opens it again with the notices
// whose state still lasts (ui/main/StandingNotices.h). A notice of reminders owed to a database
// that is not in use lets them go, once the user confirms it in a box that holds no event loop
// of its own; the box names the database and how many reminders go.

#include "ui/main/NoticeRows.h"

#include <QList>
#include <QWidget>

class QPushButton;

namespace mainwindow {

class NoticeList;

class NoticeWindow : public QWidget {
    Q_OBJECT
public:
    using Notice = mainwindow::Notice;

    /// Lists `notice` in the notice window, opening the window when it is not open.
    static void tell(const Notice& notice);
    /// The state `key` told of is over: its notice is taken back, and the window closes once it
    /// lists none.
    static void takeBack(const storage::NoticeKey& key);
    /// The user asks for the notices again: the notice window opens with every notice that
    /// stands, takes the keyboard, and its first command has the focus. False, and nothing
    /// opened, when no notice stands and the window is not open.
    static bool showStanding();
    /// The notice window while it is open; nullptr otherwise.
    static NoticeWindow* shown();
    /// The notice window, where it is open, steps aside from the desktop popups, the upgrade's
    /// progress window, the options window and the task editors that were shown or moved since
    /// it took its place.
    static void keepClear();

    ~NoticeWindow() override;

    /// The notices listed, the newest first.
    QList<Notice> notices() const;

    /// After a change of language: the window's own captions again (the notices keep the words
    /// they were told in).
    void Relabel();

    QPushButton* bnClose;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    NoticeWindow();
    void add(const Notice& notice);
    /// Shows the window in front of the main window, without taking the keyboard; while the
    /// main window is still coming, once it is on screen. A notice told while the main window
    /// is minimized or hidden stands on its own until the main window is back.
    void showInFront();
    static bool mainWindowOnItsWay();
    /// As tall as the newest notice needs, and the older ones up to a part of the screen.
    void fitToNotices();
    void placeOnScreen();
    /// Moved where it covers nothing of the upgrade's progress window, the options window and
    /// the task editors, where they are shown, and, where the screen has room for it, nothing of
    /// the desktop popups' column either.
    void standClear();
    void setCaptions();
    /// Tab goes from the list to the commands, the newest notice's first, then to Close.
    void orderTabs();
    void listChanged();
    /// Asks whether to let go of the reminders the notice of `key` tells of, and does so on Yes.
    void askLetGo(const storage::NoticeKey& key);

    NoticeList* list_;
    bool waitingForMainWindow_ = false;
    bool followingMainWindow_ = false;
};

}  // namespace mainwindow
