#include "ui/main/NoticeWindow.h"

#include "ui/main/Form1.h"
#include "ui/main/mCommonWindows.h"

#include "runtime/controls/DialogKeys.h"
#include "runtime/controls/Mnemonics.h"
#include "runtime/os/PathLineBreaks.h"
#include "runtime/os/Screens.h"
#include "runtime/os/Services.h"
#include "texts/InterfaceTexts.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>

namespace mainwindow {

namespace {

QPointer<NoticeWindow> gNoticeWindow;

/// Wide enough for a sentence of a notice on a line, as the close notice is.
constexpr int kWidth = 440;

QLabel* plainLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(parent);
    // Notices name files and databases: their words are shown as they are, never as markup.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setText(os::withPathsBreakingAtSeparators(text));
    return label;
}

/// Titled by the newest notice, as its message box was: the taskbar and the window list say what
/// it is about, and it is never taken for the main window.
QString titleFor(const QList<NoticeWindow::Notice>& notices) {
    return notices.isEmpty() || notices.last().title.isEmpty() ? lggQuillaby : notices.last().title;
}

}  // namespace

void NoticeWindow::tell(const Notice& notice) {
    if (gNoticeWindow.isNull()) gNoticeWindow = new NoticeWindow;
    gNoticeWindow->add(notice);
}

NoticeWindow* NoticeWindow::shown() { return gNoticeWindow.data(); }

NoticeWindow::NoticeWindow()
    // Not kept above every window: a box the user must answer is never under it.
    : QWidget(nullptr, Qt::Window),
      bnClose(new QPushButton(this)),
      scroll_(new QScrollArea(this)),
      list_(new QWidget),
      listLayout_(new QVBoxLayout(list_)) {
    // A window of the program, closed with the others at the end.
    setObjectName(QStringLiteral("frmNotices"));
    setAttribute(Qt::WA_DeleteOnClose);
    // A notice never takes the keyboard from the window the user types in.
    setAttribute(Qt::WA_ShowWithoutActivating);
    bnClose->setObjectName(QStringLiteral("bnClose"));
    listLayout_->setContentsMargins(0, 0, 0, 0);
    scroll_->setWidget(list_);
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(scroll_);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(bnClose);
    layout->addLayout(row);
    setFixedWidth(kWidth);
    connect(bnClose, &QPushButton::clicked, this, &QWidget::close);
    controls::addDialogKeys(*this, *bnClose, *bnClose);
    setCaptions();
    mCommon::SetFormFont(this);
}

NoticeWindow::~NoticeWindow() = default;

void NoticeWindow::closeEvent(QCloseEvent* event) {
    // Read: a notice told from now on opens a window of its own, even before this one is gone.
    if (gNoticeWindow == this) gNoticeWindow = nullptr;
    event->accept();
}

void NoticeWindow::Relabel() { setCaptions(); }

void NoticeWindow::setCaptions() {
    setWindowTitle(titleFor(notices_));
    bnClose->setText(lggClose);
    controls::assignMnemonics(*this);
}

void NoticeWindow::add(const Notice& notice) {
    if (!notices_.contains(notice)) {
        if (!notices_.isEmpty()) {
            // A line between one notice and the next.
            auto* line = new QFrame(list_);
            line->setFrameShape(QFrame::HLine);
            line->setFrameShadow(QFrame::Sunken);
            listLayout_->addWidget(line);
        }
        notices_.append(notice);
        listLayout_->addWidget(entryFor(notice));
        setWindowTitle(titleFor(notices_));
        fitToNotices();
    }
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
    if (isVisible()) {
        raise();
        return;
    }
    if (mainWindowOnItsWay()) {
        // Held until the main window is on screen: a filter on the application sees it show,
        // change its state and come on screen.
        if (!waitingForMainWindow_) qApp->installEventFilter(this);
        waitingForMainWindow_ = true;
        return;
    }
    // Kept in front of the main window by the desktop, as its dialogs are; a window of its own
    // while the main window is minimized or hidden, where it would be hidden with it.
    QWidget* owner = gForm1->isVisible() && !gForm1->isMinimized() ? gForm1 : nullptr;
    if (parentWidget() != owner) setParent(owner, windowFlags());
    placeOnScreen();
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
    }
    return QWidget::eventFilter(watched, event);
}

QWidget* NoticeWindow::entryFor(const Notice& notice) {
    auto* entry = new QWidget(list_);
    auto* row = new QHBoxLayout(entry);
    row->setContentsMargins(0, 0, 0, 0);
    auto* icon = new QLabel(entry);
    const QStyle::StandardPixmap image = notice.iconKind >= 3 ? QStyle::SP_MessageBoxCritical : QStyle::SP_MessageBoxWarning;
    icon->setPixmap(style()->standardIcon(image).pixmap(style()->pixelMetric(QStyle::PM_MessageBoxIconSize)));
    row->addWidget(icon, 0, Qt::AlignTop);
    auto* words = new QVBoxLayout;
    QLabel* title = plainLabel(notice.title, entry);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    words->addWidget(title);
    words->addWidget(plainLabel(notice.text, entry));
    row->addLayout(words, 1);
    return entry;
}

void NoticeWindow::fitToNotices() {
    const QRect work = os::services().screens().primary().workArea;
    const QMargins margins = layout()->contentsMargins();
    const int listWidth = kWidth - margins.left() - margins.right();
    const int wanted = listLayout_->totalHeightForWidth(listWidth);
    scroll_->setFixedHeight(std::min(wanted, work.height() * 2 / 3));
    adjustSize();
    if (!isVisible()) return;
    // Grown by a notice: still inside the screen's work area.
    const QRect onScreen = os::clampOntoScreens(frameGeometry(), os::services().screens().screens());
    if (onScreen.topLeft() != frameGeometry().topLeft()) move(onScreen.topLeft());
}

void NoticeWindow::placeOnScreen() {
    const QRect work = os::services().screens().primary().workArea;
    const QRect centred(work.center() - QPoint(width() / 2, height() / 2), size());
    move(os::clampOntoScreens(centred, os::services().screens().screens()).topLeft());
}

}  // namespace mainwindow
