#include "ui/main/UpgradeProgressWindow.h"

#include "ui/main/Form1.h"
#include "ui/main/NoticeWindow.h"

#include "runtime/vb/AppFacts.h"
#include "texts/InterfaceTexts.h"

#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>

namespace mainwindow {

namespace {

/// The window of the progress: wherever it comes to stand (placed, framed by the desktop,
/// moved), the notice window steps aside from it.
class ProgressWidget final : public QWidget {
public:
    ProgressWidget() : QWidget(nullptr, Qt::Dialog) {}

protected:
    void showEvent(QShowEvent* event) override {
        QWidget::showEvent(event);
        NoticeWindow::keepClear();
    }
    void moveEvent(QMoveEvent* event) override {
        QWidget::moveEvent(event);
        NoticeWindow::keepClear();
    }
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        NoticeWindow::keepClear();
    }
};

QPointer<QWidget> gProgressWindow;

}  // namespace

UpgradeProgressWindow::UpgradeProgressWindow() = default;
UpgradeProgressWindow::~UpgradeProgressWindow() { delete window_.data(); }

QWidget* UpgradeProgressWindow::shown() {
    return gProgressWindow != nullptr && gProgressWindow->isVisible() ? gProgressWindow.data() : nullptr;
}

void UpgradeProgressWindow::build() {
    window_ = new ProgressWidget;
    gProgressWindow = window_;
    window_->setWindowTitle(vb::kProgramTitle);
    window_->setAttribute(Qt::WA_ShowWithoutActivating);
    auto* layout = new QVBoxLayout(window_.data());
    auto* what = new QLabel(lggUpgradingDatabase, window_.data());
    file_ = new QLabel(window_.data());
    // A path is shown as it is, never as markup, and breaks where it must.
    file_->setTextFormat(Qt::PlainText);
    file_->setWordWrap(true);
    bar_ = new QProgressBar(window_.data());
    bar_->setAccessibleName(lggUpgradingDatabase);
    layout->addWidget(what);
    layout->addWidget(file_);
    layout->addWidget(bar_);
    window_->setMinimumWidth(window_->fontMetrics().averageCharWidth() * 60);
}

void UpgradeProgressWindow::showUpgradeProgress(const QString& path, int done, int steps) {
    if (window_ == nullptr) build();
    file_->setText(path);
    bar_->setRange(0, steps);
    bar_->setValue(done);
    // Over the main window once it shows (the start shows it while the upgrade runs), else on
    // the screen; below the middle, where the notice that says why the reminders wait is not.
    QWidget* owner = gForm1 != nullptr && gForm1->isVisible() ? gForm1 : nullptr;
    if (window_->isVisible() && window_->parentWidget() == owner) return;
    window_->setParent(owner, Qt::Dialog);
    window_->adjustSize();
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect around = owner != nullptr ? owner->frameGeometry() : screen != nullptr ? screen->availableGeometry() : QRect();
    window_->move(around.center() + QPoint(0, around.height() / 4) - window_->rect().center());
    window_->show();
}

void UpgradeProgressWindow::upgradeEnded() {
    if (window_ != nullptr) window_->hide();
}

}  // namespace mainwindow
