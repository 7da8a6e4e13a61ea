#pragma once
// What the task database would show the user while the program ends. An end request (log-off,
// SIGTERM, Exit) never waits on a dialog: the desktop ends a program that does not end, and a
// message box nobody sees would hold the log-off. Messages go to the program's log instead,
// every question is answered No; the hourglass, the free-space texts and the error reports are
// those of the implementation in use before.

#include "storage/UserMessages.h"

namespace mainwindow {

class ClosingMessages final : public storage::UserMessages {
public:
    explicit ClosingMessages(storage::UserMessages& before) : before_(before) {}
    void showMessage(const QString& text, Icon icon) override;
    bool askYesNo(const QString& text) override;
    void showBalloon(const QString& title, const QString& text, int iconIndex) override;
    void setBusyPointer(bool busy) override;
    QString freeSpaceText(const QString& path) override;
    void reportSkippedData(const QString& text) override;

private:
    storage::UserMessages& before_;
};

}  // namespace mainwindow
