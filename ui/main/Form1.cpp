/*
 * Builds the main window's controls and list entries, sets the timers' intervals and connects
 * their handlers, and owns the mail service. Each list owns its entries object, while the window
 * keeps a plain pointer to it for direct access. The mail parts are made service first and taken
 * down window first, because Form77 holds a reference to the service.
 */
#include "ui/main/Form1.h"

#include "ui/mail/Form77.h"
#include "ui/main/OccurrenceEntries.h"
#include "ui/main/StoredPreviews.h"
#include "ui/main/TaskEntries.h"

#include "app/DatabaseSession.h"
#include "mail/MailService.h"
#include "runtime/controls/ReportList.h"
#include "runtime/vb/AppFacts.h"

#include <QLabel>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

Form1* gForm1 = nullptr;
Form77* gForm77 = nullptr;
Form5* gForm5 = nullptr;

namespace {

constexpr int kClockMs = 1000;
constexpr int kMinuteMs = 60000;
constexpr int kWatchdogMs = 3000;
constexpr int kTickMs = 1000;

controls::ReportList* newList(const char* name, QWidget* parent) {
    auto* list = new controls::ReportList(parent);
    list->setObjectName(QString::fromLatin1(name));
    return list;
}

}  // namespace

Form1::Form1() : QMainWindow(nullptr), session_(session::databaseSession()) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(vb::kProgramTitle);
    buildControls();
    Timer1.setInterval(kClockMs);
    Timer2.setInterval(kMinuteMs);
    Timer22.setInterval(kWatchdogMs);
    tmrCheck.setInterval(kTickMs);
    connect(&Timer1, &QTimer::timeout, this, &Form1::Timer1_Timer);
    connect(&Timer2, &QTimer::timeout, this, &Form1::Timer2_Timer);
    connect(&Timer22, &QTimer::timeout, this, &Form1::Timer22_Timer);
    connect(&tmrCheck, &QTimer::timeout, this, &Form1::tmrCheck_Timer);
    connectSession();
}

Form1::~Form1() {
    // Stopped first, so that no tick reaches a handler while the mail parts are taken down.
    Timer1.stop();
    Timer2.stop();
    Timer22.stop();
    tmrCheck.stop();
    // The mail-sending window shows the service's log: it goes before the service.
    delete gForm77;
    gForm77 = nullptr;
    stopMailService();
    // A pointer to another window is left alone.
    if (gForm1 == this) gForm1 = nullptr;
}

void Form1::buildControls() {
    CommandBars1 = std::make_unique<controls::CommandBars>(*this);
    connect(CommandBars1.get(), &controls::CommandBars::execute, this, &Form1::CommandBars1_Execute);
    // The status bar belongs to CommandBars1, so this pointer is good only as long as that object
    // lives.
    StatusBar = &CommandBars1->statusBar();

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(4, 4, 4, 0);
    layout->setSpacing(0);
    TabControl1 = new QTabBar(central);
    TabControl1->setObjectName(QStringLiteral("TabControl1"));
    TabControl1->setExpanding(false);
    TabControl1->setDrawBase(false);
    SearchBar = new QWidget(central);
    SearchBar->setObjectName(QStringLiteral("SearchBar"));
    SearchBar->setVisible(false);
    Picture1 = new QStackedWidget(central);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    repTasksShow = newList("repTasksShow", Picture1);
    repTasksOnce = newList("repTasksOnce", Picture1);
    repTasksRegular = newList("repTasksRegular", Picture1);
    repTasksLog = newList("repTasksLog", Picture1);
    // The pages are added in the order of listOfTab's indexes, 0 to 3.
    for (controls::ReportList* l : {repTasksShow, repTasksOnce, repTasksRegular, repTasksLog}) Picture1->addWidget(l);
    // Every list keeps compact entries; the due list and the history read their preview texts
    // when needed.
    auto once = std::make_unique<mainwindow::TaskEntries>(true);
    // Taken before the move empties the unique_ptr; it holds as long as the list keeps these
    // entries.
    onceEntries_ = once.get();
    repTasksOnce->setEntries(std::move(once));
    auto regular = std::make_unique<mainwindow::TaskEntries>(false);
    regularEntries_ = regular.get();
    repTasksRegular->setEntries(std::move(regular));
    auto due = std::make_unique<mainwindow::OccurrenceEntries>(std::make_unique<mainwindow::StoredPreviews>(false));
    dueEntries_ = due.get();
    repTasksShow->setEntries(std::move(due));
    auto previews = std::make_unique<mainwindow::StoredPreviews>(true);
    // Ownership goes two steps down: the entries take the previews, then the list takes the
    // entries. This pointer must be read before the first of these moves.
    historyPreviews_ = previews.get();
    auto history = std::make_unique<mainwindow::OccurrenceEntries>(std::move(previews));
    historyEntries_ = history.get();
    repTasksLog->setEntries(std::move(history));
    lblFontContainer = new QLabel(central);
    lblFontContainer->setObjectName(QStringLiteral("lblFontContainer"));
    // Hidden and left out of the layout: the label only carries a font.
    lblFontContainer->setVisible(false);
    layout->addWidget(TabControl1);
    layout->addWidget(SearchBar);
    layout->addWidget(Picture1, 1);
    setCentralWidget(central);
    // QTabBar emits currentChanged as soon as its first tab is added, so the lists must exist
    // before a tab does.
    connect(TabControl1, &QTabBar::currentChanged, this, &Form1::TabControl1_SelectedChanged);
    buildSearchBar();
    connectListEvents();
}

controls::ReportList* Form1::listOfTab(int index) const {
    switch (index) {
    case 0: return repTasksShow;
    case 1: return repTasksOnce;
    case 2: return repTasksRegular;
    case 3: return repTasksLog;
    // QTabBar's index is -1 while it has no current tab, which gives null here; callers have to
    // allow for it.
    default: return nullptr;
    }
}

mainwindow::TaskEntries& Form1::taskEntries(scheduler::TaskList which) const {
    // Everything except Once gives the repeating list's entries, even Show and Log, so only the
    // two task lists should be passed.
    return which == scheduler::TaskList::Once ? *onceEntries_ : *regularEntries_;
}

controls::ReportList* Form1::list(scheduler::TaskList which) const {
    switch (which) {
    case scheduler::TaskList::Show: return repTasksShow;
    case scheduler::TaskList::Once: return repTasksOnce;
    case scheduler::TaskList::Regular: return repTasksRegular;
    case scheduler::TaskList::Log: return repTasksLog;
    }
    // Reached only by a value outside the enumeration. Without a default case the compiler can
    // warn of an enumerator that was forgotten above.
    return nullptr;
}

void Form1::startMailService() {
    mailService_ = std::make_unique<mail::MailService>();
    mail::setHandOver(mailService_.get());
    // As a child, the window would be deleted only by the base class's destructor, after the
    // member mailService_ is gone. The destructor of Form1 therefore deletes it by hand.
    gForm77 = new Form77(*mailService_, this);
}

void Form1::stopMail() {
    // Disconnected but not destroyed, since Form77 still refers to the service.
    if (mailService_) mailService_->Disconnect();
}

void Form1::UnloadMailWindow() {
    if (gForm77 != nullptr) gForm77->Unload();
    // Withdrawn only if it is this window's own service; another one registered meanwhile stays in
    // place.
    if (mailService_ && mail::handOver() == mailService_.get()) mail::setHandOver(nullptr);
}

void Form1::stopMailService() {
    if (!mailService_) return;
    // UnloadMailWindow may have done this already; the test makes a repeat harmless. It has to
    // precede the reset, which would leave the registered pointer dangling.
    if (mail::handOver() == mailService_.get()) mail::setHandOver(nullptr);
    mailService_.reset();
}
