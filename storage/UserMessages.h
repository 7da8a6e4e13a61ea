#pragma once
// What the task database shows the user: modal messages, the one question of the clear
// command, balloon tips of the backup, the hourglass pointer and the free-space text of the
// disk messages. The program installs its window-based implementation in the registry
// (registry::install or registry::Scoped of storage::UserMessages); tests install a recorder.
// Without an installed implementation nothing is shown (a message counts as "No").

#include <QString>

namespace storage {

class UserMessages {
public:
    enum class Icon { Critical, Exclamation, Information, Question };

    virtual ~UserMessages() = default;

    /// A modal message box with the program's title as caption and an OK button.
    virtual void showMessage(const QString& text, Icon icon) = 0;
    /// A modal Yes/No question with the question icon and No preselected; True for Yes.
    virtual bool askYesNo(const QString& text) = 0;
    /// A balloon tip on the notification-area icon (icon 1 information, 2 warning, 3 error).
    virtual void showBalloon(const QString& title, const QString& text, int iconIndex) = 0;
    /// The hourglass pointer over the whole program (true) or the default pointer (false).
    virtual void setBusyPointer(bool busy) = 0;
    /// The free-space text of the disk that holds `path` (the empty path: the database's).
    virtual QString freeSpaceText(const QString& path) = 0;
    /// A problem found in stored data that was skipped so the program can go on; written to
    /// the error report without stopping anything.
    virtual void reportSkippedData(const QString& text) = 0;
};

/// The implementation in use (a silent one until the program installs its own).
UserMessages& userMessages();

/// Shows the hourglass for its lifetime, whatever way the scope is left.
class BusyPointer {
public:
    BusyPointer() { userMessages().setBusyPointer(true); }
    ~BusyPointer() { userMessages().setBusyPointer(false); }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;
};

}  // namespace storage
