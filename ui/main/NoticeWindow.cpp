#include "ui/main/NoticeWindow.h"

#include "ui/main/Form1.h"
#include "ui/main/NoticeList.h"
#include "ui/main/StandingNotices.h"
#include "ui/main/UpgradeProgressWindow.h"
#include "ui/main/WindowsApart.h"
#include "ui/main/mCommonWindows.h"

#include "app/DatabaseSession.h"
#include "runtime/controls/DesktopPopups.h"
#include "runtime/controls/DialogKeys.h"
#include "runtime/controls/Mnemonics.h"
#include "runtime/os/Screens.h"
#include "runtime/os/Services.h"
#include "storage/OwedFacts.h"
#include "texts/InterfaceTexts.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>

namespace mainwindow {

namespace {

QPointer<NoticeWindow> gNoticeWindow;

/// Wide enough for a sentence of a notice on a line, as the close notice is.
constexpr int kWidth = 440;

QRect workArea() { return os::services().screens().primary().workArea; }

/// A window the user works in while a notice comes, which must stay whole in view: the options
/// window, whose buttons are at its foot, or a task editor.
bool isWorkingWindow(const QObject& object) {
    const QString name = object.objectName();
    return object.isWidgetType() && static_cast<const QWidget&>(object).isWindow() &&
           (name == QLatin1String("Form4") || name == QLatin1String("Form2"));
}

QList<QRect> workingWindows() {
    QList<QRect> frames;
    for (const QWidget* window : QApplication::topLevelWidgets())
        if (isWorkingWindow(*window) && window->isVisible() && !window->isMinimized()) frames.append(frameOf(*window));
    return frames;
}

/// Sees the options window or an editor come while the notice window is open.
class WorkingWindowsWatch final : public QObject {
public:
    explicit WorkingWindowsWatch(QWidget& notices) : QObject(&notices) { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && isWorkingWindow(*watched))
            // Once the window has its place: it is placed as it shows.
            QMetaObject::invokeMethod(this, [] { NoticeWindow::keepClear(); }, Qt::QueuedConnection);
        return false;
    }
};

/// Where the desktop popups stand now: they stand above every window, so a notice under them
/// would be read only in part.
QRect popupColumn() {
    QRect column;
    if (gForm1 == nullptr) return column;
    const controls::DesktopPopups& popups = gForm1->PopupControl1;
    for (int i = 0; i < popups.count(); ++i) {
        const controls::DesktopPopup& popup = popups.place(i);
        if (popup.state() != controls::PopupState::Closed && !popup.isAside()) column |= popup.popupGeometry();
    }
    return column;
}

}  // namespace

void NoticeWindow::tell(const Notice& notice) {
    if (gNoticeWindow.isNull()) gNoticeWindow = new NoticeWindow;
    gNoticeWindow->add(notice);
}

void NoticeWindow::takeBack(const storage::NoticeKey& key) {
    StandingNotices::instance().takeBack(key);
    NoticeWindow* window = gNoticeWindow.data();
    if (window == nullptr || !window->list_->takeBack(key)) return;
    // Nothing left to read: a window of stale news is no news.
    if (window->list_->rows().isEmpty()) {
        window->close();
        return;
    }
    window->listChanged();
}

bool NoticeWindow::showStanding() {
    const QList<Notice>& standing = StandingNotices::instance().notices();
    if (standing.isEmpty() && gNoticeWindow.isNull()) return false;
    if (gNoticeWindow.isNull()) gNoticeWindow = new NoticeWindow;
    NoticeWindow& window = *gNoticeWindow;
    bool changed = false;
    // The oldest first: the newest stands on top.
    for (const Notice& notice : standing) changed = window.list_->add(notice) || changed;
    if (changed) window.listChanged();
    window.showInFront();
    // Asked for by the user's click or key: the keys go to it, first to what it offers.
    window.activateWindow();
    const QList<QPushButton*> offers = window.list_->letGoButtons();
    (offers.isEmpty() ? window.bnClose : offers.first())->setFocus(Qt::TabFocusReason);
    return true;
}

NoticeWindow* NoticeWindow::shown() { return gNoticeWindow.data(); }

void NoticeWindow::keepClear() {
    if (gNoticeWindow != nullptr && gNoticeWindow->isVisible()) gNoticeWindow->standClear();
}

NoticeWindow::NoticeWindow()
    // A dialog of the main window, not kept above every window: a box the user must answer is
    // never under it.
    : QWidget(nullptr, Qt::Dialog), bnClose(new QPushButton(this)) {
    // A window of the program, closed with the others at the end.
    setObjectName(QStringLiteral("frmNotices"));
    setAttribute(Qt::WA_DeleteOnClose);
    // A notice never takes the keyboard from the window the user types in.
    setAttribute(Qt::WA_ShowWithoutActivating);
    bnClose->setObjectName(QStringLiteral("bnClose"));
    auto* layout = new QVBoxLayout(this);
    const QMargins margins = layout->contentsMargins();
    list_ = new NoticeList(kWidth - margins.left() - margins.right(), this);
    layout->addWidget(list_);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(bnClose);
    layout->addLayout(row);
    setFixedWidth(kWidth);
    connect(bnClose, &QPushButton::clicked, this, &QWidget::close);
    connect(list_, &NoticeList::letGoAsked, this, &NoticeWindow::askLetGo);
    new WorkingWindowsWatch(*this);
    controls::addDialogKeys(*this, *bnClose, *bnClose);
    setCaptions();
    mCommon::SetFormFont(this);
}

NoticeWindow::~NoticeWindow() = default;

QList<NoticeWindow::Notice> NoticeWindow::notices() const {
    QList<Notice> listed;
    for (qsizetype row = 0; row < list_->rows().count(); ++row) listed.append(list_->rows().at(row));
    return listed;
}

void NoticeWindow::closeEvent(QCloseEvent* event) {
    // Read: a notice told from now on opens a window of its own, even before this one is gone.
    if (gNoticeWindow == this) gNoticeWindow = nullptr;
    event->accept();
}

void NoticeWindow::Relabel() {
    list_->relabel();
    setCaptions();
}

void NoticeWindow::setCaptions() {
    // Titled by the newest notice, as its message box was: the taskbar and the window list say
    // what it is about, and it is never taken for the main window.
    const NoticeRows& rows = list_->rows();
    setWindowTitle(rows.isEmpty() || rows.at(0).title.isEmpty() ? lggQuillaby : rows.at(0).title);
    bnClose->setText(lggClose);
    controls::assignMnemonics(*this);
}

void NoticeWindow::orderTabs() {
    QWidget* before = list_;
    for (QPushButton* offer : list_->letGoButtons()) {
        setTabOrder(before, offer);
        before = offer;
    }
    setTabOrder(before, bnClose);
}

void NoticeWindow::listChanged() {
    setCaptions();
    orderTabs();
    fitToNotices();
}

void NoticeWindow::askLetGo(const storage::NoticeKey& key) {
    // Modal to this window alone, and answered in a slot: the popups and the minute's work go
    // on while the user decides.
    auto* box = new QMessageBox(QMessageBox::Question, lggQuillaby, LetGoQuestion(storage::owedFacts(), key.which),
                                QMessageBox::Yes | QMessageBox::No, this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    // What is let go cannot come back: a stray Enter or Escape keeps it.
    box->setDefaultButton(QMessageBox::No);
    box->setEscapeButton(QMessageBox::No);
    connect(box, &QMessageBox::buttonClicked, this, [box, database = key.which](QAbstractButton* button) {
        // The session takes the notice back once the reminders are gone.
        if (box->standardButton(button) == QMessageBox::Yes) session::databaseSession().letGoOwedFacts(database);
    });
    box->open();
}

void NoticeWindow::add(const Notice& notice) {
    if (list_->add(notice)) listChanged();
    // Shown in a turn of its own: a notice told while the start builds its windows finds the
    // main window there to stand in front of.
    QMetaObject::invokeMethod(this, &NoticeWindow::showInFront, Qt::QueuedConnection);
}

bool NoticeWindow::mainWindowOnItsWay() {
    // Before the main window exists, or while it is shown but not yet on screen, a window shown
    // now would be placed first and the main window, activated as it maps, put over it.
    if (gForm1 == nullptr) return true;
    const QWindow* handle = gForm1->windowHandle();
    return gForm1->isVisible() && !gForm1->isMinimized() && (handle == nullptr || !handle->isExposed());
}

void NoticeWindow::showInFront() {
    if (mainWindowOnItsWay()) {
        // Held until the main window is on screen: a filter on the application sees it show,
        // change its state and come on screen.
        if (!waitingForMainWindow_) qApp->installEventFilter(this);
        waitingForMainWindow_ = true;
        return;
    }
    if (!followingMainWindow_) {
        // A notice of its own becomes the main window's dialog once that comes on screen.
        gForm1->installEventFilter(this);
        followingMainWindow_ = true;
    }
    // A dialog of the main window while that is on screen: the desktop keeps it in front of the
    // main window, whatever is clicked there, and minimizes it with the main window. A notice
    // told while the main window is minimized or hidden is a window of its own, where it is seen.
    QWidget* owner = gForm1->isVisible() && !gForm1->isMinimized() ? gForm1 : nullptr;
    // A window of another owner is made anew, hidden meanwhile, and placed as a new one.
    if (parentWidget() != owner) setParent(owner, windowFlags());
    if (!isVisible()) placeOnScreen();
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
}

bool NoticeWindow::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    const bool mayShowMainWindow = type == QEvent::Expose || type == QEvent::Show || type == QEvent::WindowStateChange;
    if (waitingForMainWindow_ && mayShowMainWindow && !mainWindowOnItsWay()) {
        qApp->removeEventFilter(this);
        waitingForMainWindow_ = false;
        // Shown once the main window has taken its place on screen, after this event.
        QMetaObject::invokeMethod(this, &NoticeWindow::showInFront, Qt::QueuedConnection);
    } else if (watched == gForm1 && (type == QEvent::Show || type == QEvent::WindowStateChange) && isVisible() &&
               parentWidget() == nullptr && !gForm1->isMinimized()) {
        QMetaObject::invokeMethod(this, &NoticeWindow::showInFront, Qt::QueuedConnection);
    }
    return QWidget::eventFilter(watched, event);
}

void NoticeWindow::fitToNotices() {
    list_->setFixedHeight(list_->fittingHeight(workArea().height() * 2 / 3));
    adjustSize();
    if (!isVisible()) return;
    // Grown by a notice: still inside the screen's work area, and clear of the progress window.
    const QRect onScreen = os::clampOntoScreens(frameGeometry(), os::services().screens().screens());
    if (onScreen.topLeft() != frameGeometry().topLeft()) move(onScreen.topLeft());
    standClear();
}

void NoticeWindow::placeOnScreen() {
    const QRect work = workArea();
    const QRect centred(work.center() - QPoint(width() / 2, height() / 2), size());
    move(os::clampOntoScreens(centred, os::services().screens().screens()).topLeft());
    standClear();
}

void NoticeWindow::standClear() {
    const QRect frame = frameOf(*this);
    const QRect work = workArea();
    // The progress window and the windows the user works in stay in view as far as the screen
    // allows; the popups go on filling their column as reminders come, and are kept clear of
    // where there is room for both.
    QList<QRect> whole = workingWindows();
    if (const QWidget* progress = UpgradeProgressWindow::shown()) whole.append(frameOf(*progress));
    QRect apart = placedApart(frame, whole, work);
    if (const QRect popups = popupColumn(); !popups.isEmpty()) {
        QList<QRect> all = whole;
        all.append(popups);
        const QRect clearOfAll = placedApart(apart, all, work);
        if (std::none_of(all.cbegin(), all.cend(), [&](const QRect& other) { return clearOfAll.intersects(other); }))
            apart = clearOfAll;
    }
    if (apart != frame) move(apart.topLeft());
}

}  // namespace mainwindow
