#pragma once
// The status bar's notice as the way back to the notices that stand (ui/main/StandingNotices.h):
// a click on it, or Space or Enter once Tab has brought the focus there, opens the notice window
// with them, where a notice's command can be reached again after the window was closed. It takes
// the focus only while a notice stands, and shows the focus as a selected row does.

#include <QObject>

class QLabel;

namespace mainwindow {

class NoticePane final : public QObject {
    Q_OBJECT
public:
    /// Watches `label`, the status bar's notice, for as long as it lives.
    explicit NoticePane(QLabel& label);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    /// Reachable, and a hand under the pointer, while a notice stands.
    void followStandingNotices();
    void showFocus(bool focused);

    QLabel& label_;
};

}  // namespace mainwindow
