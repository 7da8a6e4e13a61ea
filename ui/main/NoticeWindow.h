#pragma once
// The notices that no desktop service could show (a desktop without a notification area and
// without a notification service): a window of their own that blocks nothing. It lists every
// notice not yet read, oldest first; a notice that comes while it is open joins the list, and
// the same notice again is not listed twice. It opens without taking the keyboard from the
// window the user works in, and the popups, the editor and the lists go on working while it is
// open. Closing it is reading them all: the next notice opens it anew.

#include <QList>
#include <QString>
#include <QWidget>

class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace mainwindow {

class NoticeWindow : public QWidget {
    Q_OBJECT
public:
    struct Notice {
        QString title;
        QString text;
        int iconKind = 2;  ///< as the balloons': 2 warning, 3 error
        bool operator==(const Notice&) const = default;
    };

    /// Lists `notice` in the notice window, opening the window when it is not open.
    static void tell(const Notice& notice);
    /// The notice window while it is open; nullptr otherwise.
    static NoticeWindow* shown();

    ~NoticeWindow() override;

    /// The notices listed, oldest first.
    const QList<Notice>& notices() const { return notices_; }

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
    /// main window is still coming, once it is on screen.
    void showInFront();
    static bool mainWindowOnItsWay();
    QWidget* entryFor(const Notice& notice);
    /// As tall as the notices need, up to a part of the screen; a longer list scrolls.
    void fitToNotices();
    void placeOnScreen();
    void setCaptions();

    QList<Notice> notices_;
    QScrollArea* scroll_;
    QWidget* list_;
    QVBoxLayout* listLayout_;
    bool waitingForMainWindow_ = false;
};

}  // namespace mainwindow
