#pragma once
// What the task database shows the user, in the program's windows: message boxes with the
// program's title, the tray icon's balloons, the busy pointer, the free-space texts, and an
// error report for stored data that had to be skipped. The start procedure installs it.

#include "storage/UserMessages.h"

namespace mainwindow {

class ProgramMessages final : public storage::UserMessages {
public:
    ~ProgramMessages() override;
    void showMessage(const QString& text, Icon icon) override;
    bool askYesNo(const QString& text) override;
    void showBalloon(const QString& title, const QString& text, int iconIndex) override;
    void setBusyPointer(bool busy) override;
    QString freeSpaceText(const QString& path) override;
    void reportSkippedData(const QString& text) override;

private:
    int busy_ = 0;
};

}  // namespace mainwindow
