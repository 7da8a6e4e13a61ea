#pragma once
// The small window that shows how far the upgrade of a large task database has got while it
// runs on a thread of its own (storage/BackgroundUpgrade.h). It blocks nothing: the main window
// and the reminders go on beside it (it stands over the main window once that shows; the notice
// window steps aside from it), and it goes when the upgrade is over. The start procedure makes it
// and hands it the upgrade's signals.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

class QLabel;
class QProgressBar;

namespace mainwindow {

class UpgradeProgressWindow final : public QObject {
public:
    UpgradeProgressWindow();
    ~UpgradeProgressWindow() override;
    UpgradeProgressWindow(const UpgradeProgressWindow&) = delete;
    UpgradeProgressWindow& operator=(const UpgradeProgressWindow&) = delete;

    /// The upgrade of the file at `path` has done `done` of `steps` steps.
    void showUpgradeProgress(const QString& path, int done, int steps);
    /// It is over, whatever its outcome.
    void upgradeEnded();

    /// The window, once it was shown (tests look at it).
    QWidget* window() const { return window_.data(); }
    /// The progress window while it is shown; nullptr otherwise.
    static QWidget* shown();

private:
    void build();

    /// Its own until it stands over the main window, which then owns it.
    QPointer<QWidget> window_;
    QLabel* file_ = nullptr;
    QProgressBar* bar_ = nullptr;
};

}  // namespace mainwindow
