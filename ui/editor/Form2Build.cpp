// The editor's controls and their places: the General page (kind pages, reminder timing,
// event period, clock, summary, message) and the Advanced page (object, e-mail, sound).

#include "ui/editor/Form2.h"

#include "runtime/controls/CheckBoxArray.h"
#include "runtime/controls/DatePicker.h"
#include "runtime/controls/DialogKeys.h"
#include "runtime/controls/Mnemonics.h"
#include "runtime/controls/MonthView.h"
#include "runtime/controls/OptionButtonArray.h"
#include "runtime/controls/GroupTitles.h"
#include "runtime/controls/ScrollingPages.h"
#include "runtime/controls/ValueFieldWheel.h"
#include "runtime/controls/VbComboBox.h"
#include "runtime/os/WindowFrame.h"
#include "scheduler/TaskRecord.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHash>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

/// The window's client area: 10590 x 8805 twips at 15 twips per pixel.
constexpr int kClientWidth = 706;
// 8805 / 15 gives 587, as 10590 / 15 gives 706 above. Both serve as a floor: fitToContents takes
// the larger of these and the size the contents ask for, before the screen sets its limit.
constexpr int kClientHeight = 587;
/// The schedule column of the General page; the clock, summary and message take the rest.
constexpr int kScheduleColumnWidth = 420;

// Gives a new widget its object name and hands the same pointer back, so a builder can create,
// name and store a control in one expression. W is deduced, so the result keeps its concrete type
// and needs no cast.
template <class W>
W* named(W* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// Lines the widgets up from left to right in a layout that has no parent yet; the caller must
// install it with addLayout or setLayout, which then takes it over. The trailing stretch keeps the
// widgets at their own width on the left. Pass false where one of them is to fill the row or where
// no spare room is wanted.
QHBoxLayout* row(std::initializer_list<QWidget*> widgets, bool stretch = true) {
    auto* layout = new QHBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget* widget : widgets) layout->addWidget(widget);
    if (stretch) layout->addStretch();
    return layout;
}

// Replaces the margins and spacing a layout already has, so it must come after row(), which sets
// the margins to zero.
void tighten(QLayout* layout) {
    layout->setContentsMargins(6, 4, 6, 4);
    layout->setSpacing(3);
}

/// The least width `column` needs as its parts show now. A part shown or hidden while its page
/// was hidden leaves its old size in the layouts above it until it is asked again: every part
/// is asked anew.
int freshMinimumWidth(QWidget& column) {
    // Drops the sizes remembered for the single widgets. That alone is not enough, because a
    // hidden widget does not pass the change on to the layout above it; the next loop therefore
    // clears the layouts themselves, the column's own included.
    for (QWidget* part : column.findChildren<QWidget*>()) part->updateGeometry();
    for (QLayout* layout : column.findChildren<QLayout*>()) layout->invalidate();
    return column.minimumSizeHint().width();
}

/// Places the boxes of an array in a grid of `columns` columns, in index order.
void placeBoxes(QGridLayout* grid, const controls::CheckBoxArray* boxes, int from, int to, int columns) {
    for (int index = from; index <= to; ++index) {
        // The grid counts from zero whatever the first index is. With from = 1 and 4 columns, box
        // 5 has position 4 and lands in row 1, column 0.
        const int position = index - from;
        grid->addWidget(boxes->box(index), position / columns, position % columns);
    }
}

}  // namespace

// Builds the window once, in an order the later steps rely on: the pages create the controls, the
// calls at the end work on those controls, and the fit comes last because it measures the finished
// result. Apart from fixed signs such as ":", "00" and "...", the controls get no texts here.
void Form2::buildWindow() {
    setObjectName(QStringLiteral("Form2"));
    setModal(false);
    setSizeGripEnabled(false);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    TabControl1 = named(new QTabWidget(this), "TabControl1");
    TabControlPage1 = named(buildGeneralPage(), "TabControlPage1");
    TabControlPage2 = named(buildAdvancedPage(), "TabControlPage2");
    // The pages were built without a parent; addTab makes them children of the tab control, which
    // owns them from here on. The General page has index 0 and the Advanced page index 1, both
    // with empty titles for now.
    TabControl1->addTab(TabControlPage1, QString());
    TabControl1->addTab(TabControlPage2, QString());
    bnSave = named(new QPushButton(this), "bnSave");
    bnCancel = named(new QPushButton(this), "bnCancel");
    // Esc cancels; a letter only where the fields leave one.
    bnCancel->setProperty(controls::kSpareMnemonic, true);
    // Sets a half-second interval only; nothing in this method starts the timer.
    Timer1 = named(new QTimer(this), "Timer1");
    Timer1->setInterval(500);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(4);
    // The pages scroll only where the screen is too small for them (a large font or scale on
    // a small screen), so that Save and Cancel always stay within reach.
    // The window keeps the size of its last fit while the kind's parts show and hide.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // With the fixed-size constraint above, the dialog follows the size hint of its layout, so the
    // size of this area decides the size of the window.
    pagesArea_ = new controls::ScrollingPages(TabControl1, controls::ScrollingPages::Sizing::Keep, this);
    layout->addWidget(pagesArea_);
    // Shown while a save waits for the secret store (a keyring may first ask its user).
    lblSaving_ = new QLabel(this);
    // Plain text keeps Qt from reading markup into whatever message is shown here.
    lblSaving_->setTextFormat(Qt::PlainText);
    lblSaving_->setWordWrap(true);
    lblSaving_->hide();
    auto* buttons = new QHBoxLayout;
    // While hidden, the label takes no room and the stretch after it pushes the buttons to the
    // right. Once shown, its factor of 1 wins the free width over the stretch's 0, so a long
    // message has space to wrap in.
    buttons->addWidget(lblSaving_, 1);
    buttons->addStretch();
    buttons->addWidget(bnSave);
    buttons->addWidget(bnCancel);
    layout->addLayout(buttons);
    // Enter saves from every field but the message boxes, where it starts a new line.
    controls::makeDefaultButton(*this, *bnSave);
    // Called when both pages are in place, so the window already holds its fields.
    controls::wheelChangesOnlyFocusedFields(*this);
    // Follows the pages, whose lists it dereferences, and precedes the fit, which would otherwise
    // measure the lists at their wider natural size.
    compactLists();
    fitToContents();
}

// Sizes the window in at most two tries: first with the General page's columns side by side and,
// only if that leaves the pages scrolling sideways, again with the columns stacked. It can be
// repeated, since each run starts again from the side-by-side arrangement.
void Form2::fitToContents() {
    // The design's size, or more where the texts, the language or the font need it; never more
    // than the work area of the owner's screen leaves, where the pages scroll instead (up and
    // down: where the General page's two columns are wider than the work area, the clock,
    // summary and message go below the schedule).
    controls::makeRoomForGroupTitles(*this);
    // Must run before the fit, so that the measured width already covers the widest kind and
    // choosing another kind later does not need a wider column.
    reserveWidestKind();
    // expandedTo takes the larger value in each direction separately: contents of 760 x 560 ask
    // for 760 x 587, the width from the contents and the height from the design. The limit of the
    // work area is applied to that result.
    const auto fit = [this] {
        pagesArea_->fitWindow([this](QSize whole) {
            return os::sizeWithinWorkArea(*os::frameOf(this), QSize(kClientWidth, kClientHeight).expandedTo(whole));
        });
    };
    // Undoes the stacking of an earlier fit; without this the columns would stay stacked even
    // after a smaller font or shorter texts made room for both.
    generalColumns_->setDirection(QBoxLayout::LeftToRight);
    fit();
    // Means something only after a fit, as it tells whether the width just granted was enough.
    if (!pagesArea_->scrollsSideways()) return;
    stackGeneralColumns();
    fit();
}

// Finds the width the schedule column needs for its widest kind by showing each kind's parts in
// turn, and stores it in the spacer scheduleWidth_. The parts of the chosen kind are shown again
// at the end, so the visible state is the same before and after.
void Form2::reserveWidestKind() {
    // Before a kind is chosen every part shows: nothing to measure yet.
    const int chosen = cmbType->listIndex();
    if (chosen < 0) return;
    // Back to the design's width first: the spacer counts in the measurement, so the result of an
    // earlier fit would act as a floor and the column could never become narrower again.
    scheduleWidth_->changeSize(kScheduleColumnWidth, 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
    // Each kind's parts in turn, measured as they would show; the values stay as they are. (The
    // fits come while the window loads, shows or takes a new language, never while the user
    // works in it, so no part that holds the focus is hidden meanwhile.)
    int widest = kScheduleColumnWidth;
    // Relies on the kinds being consecutive values with ttHourly first and ttOnce last; a kind
    // added outside that range would not be measured.
    for (int kind = scheduler::ttHourly; kind <= scheduler::ttOnce; ++kind) {
        showPartsOf(kind);
        // Starting from 420, kinds that measure 398, 455 and 431 leave 455; if no kind needs more
        // than 420, the design's width stays.
        widest = std::max(widest, freshMinimumWidth(*scheduleColumn_));
    }
    // The list index is passed where the loop passes a kind, so the rows of cmbType have to stand
    // in the order of the kind values.
    showPartsOf(chosen);
    scheduleWidth_->changeSize(widest, 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
    // Changing a spacer does not tell its layout. Without this the layout could go on using the
    // width it remembered from the last kind measured.
    scheduleColumn_->layout()->invalidate();
}

// Puts the clock, summary and message below the schedule and settles the new arrangement before
// returning, so the caller can measure at once.
void Form2::stackGeneralColumns() {
    if (generalColumns_->direction() == QBoxLayout::TopToBottom) return;
    generalColumns_->setDirection(QBoxLayout::TopToBottom);
    // Layout requests normally wait for the event loop. Delivering them now, with no particular
    // receiver and therefore for every object, keeps the fit that follows from working with the
    // sizes of the side-by-side arrangement.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

namespace {

/// The width of a drop-down list that shows `characters` digits, measured once per program on
/// a list of its own (measuring every window's lists would build each list's drop-down part).
int narrowListWidth(int characters) {
    // Keyed by the number of characters. compactLists asks for 2, 3, 4 and 5, so four probes serve
    // every list it narrows.
    static QHash<int, int> widths;
    if (!widths.contains(characters)) {
        QComboBox probe;
        probe.setMinimumContentsLength(characters);
        // The probe has no items, so its size hint must come from the minimum length set above and
        // not from its contents.
        probe.setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        widths.insert(characters, probe.sizeHint().width());
    }
    return widths.value(characters);
}

}  // namespace

// Fixes the widths of the lists with short items and of the "00" buttons. Lists of longer or
// translated entries, such as cmbType, cmbBeforeType and cmbMWeekDay, are left out on purpose of
// their width: a fixed one could cut their texts.
void Form2::compactLists() {
    // The short lists of numbers are as wide as their items, so the pages fit the fixed window.
    const auto narrow = [](controls::VbComboBox* list, int characters) {
        // The width is set on the combo box inside the control. As it is fixed, filling the list
        // afterwards no longer changes the layout.
        list->comboBox()->setFixedWidth(narrowListWidth(characters));
    };
    for (controls::VbComboBox* list : {cmbOHours, cmbPHours, cmbWHours, cmbMHours, cmbYHours, cmbOHours12,
                                       cmbPHours12, cmbWHours12, cmbMHours12, cmbYHours12, cmbDMinutes, cmbWMinutes,
                                       cmbMMinutes, cmbYMinutes, cmbOMinutes, cmbPMinutes, cmbYDays, cmbBeforeValue})
        narrow(list, 2);
    // The hours of the period get room for five characters, against two for the hours of the time
    // groups.
    for (controls::VbComboBox* list : {cmbStartHours, cmbEndHours, cmbStartHours12, cmbEndHours12}) narrow(list, 5);
    for (controls::VbComboBox* list : {cmbOAMPM, cmbPAMPM, cmbWAMPM, cmbMAMPM, cmbYAMPM, cmbStartAMPM, cmbEndAMPM})
        narrow(list, 4);
    for (controls::VbComboBox* list : {cmbHInterval, cmbDInterval, cmbWInterval, cmbMInterval, cmbYInterval})
        narrow(list, 3);
    // Room for three zeros around a text of two, plus 12 pixels for the frame. If a zero is 7
    // pixels wide, the button becomes 21 + 12 = 33 pixels. Measuring with the button's own font
    // lets the width grow with it.
    for (QPushButton* zero : {bnDMinutesZero, bnWMinutesZero, bnMMinutesZero, bnYMinutesZero, bnOMinutesZero,
                              bnPMinutesZero})
        zero->setFixedWidth(zero->fontMetrics().horizontalAdvance(QStringLiteral("000")) + 12);
}

// Builds the two columns and keeps the layout that holds them in generalColumns_, whose direction
// fitToContents may change later. The page is returned without a parent; the tab control adopts
// it.
QWidget* Form2::buildGeneralPage() {
    auto* page = new QWidget;
    // The schedule column first, then the clock, the summary and the message: each part joins
    // the Tab order as it is placed, so Tab follows the page top to bottom, column by column.
    QWidget* schedule = buildScheduleColumn(page);
    Frame8 = named(new QGroupBox(page), "Frame8");
    CurrentDateTime = named(new QLabel(Frame8), "CurrentDateTime");
    Frame13 = named(new QGroupBox(page), "Frame13");
    fdSummary = named(new QPlainTextEdit(Frame13), "fdSummary");
    fdSummary->setReadOnly(true);
    // A scroll bar that is always there keeps the text's line width the same whether or not the
    // summary overflows.
    fdSummary->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    chEnableMessage = named(new QCheckBox(page), "chEnableMessage");
    // The label gives the message its access key (the box above only switches it on and off).
    lblNote = named(new QLabel(page), "lblNote");
    fdNote = named(new QPlainTextEdit(page), "fdNote");
    fdNote->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves on to the next field instead of typing a tab character, so the keyboard can leave
    // the message box.
    fdNote->setTabChangesFocus(true);
    controls::nameField(*lblNote, *fdNote);

    auto* clock = new QVBoxLayout(Frame8);
    tighten(clock);
    clock->addWidget(CurrentDateTime);
    auto* summary = new QVBoxLayout(Frame13);
    tighten(summary);
    summary->addWidget(fdSummary);
    // This column is a layout without a widget of its own; its parts are already children of the
    // page or of their frames.
    auto* right = new QVBoxLayout;
    right->setSpacing(3);
    right->addWidget(Frame8);
    // Spare height is shared 3 to 2 between the summary and the message: of 100 extra pixels,
    // about 60 go here and 40 to fdNote. The clock, the check box and the label have no factor and
    // keep their height.
    right->addWidget(Frame13, 3);
    right->addWidget(chEnableMessage);
    right->addWidget(lblNote);
    right->addWidget(fdNote, 2);

    // A plain QBoxLayout and not a QHBoxLayout, because its direction is switched at run time when
    // the columns have to be stacked.
    generalColumns_ = new QBoxLayout(QBoxLayout::LeftToRight, page);
    generalColumns_->setContentsMargins(4, 4, 4, 4);
    generalColumns_->addWidget(schedule);
    // The factor gives the spare room to this column, so a wider window widens the summary and
    // message while the schedule keeps its width.
    generalColumns_->addLayout(right, 1);
    return page;
}

// Stacks the kind list, the pages of the kinds, the two check-all buttons, the timing and the
// period. It also stores scheduleColumn_ and scheduleWidth_, which reserveWidestKind measures and
// adjusts, so no fit may run before this has been called.
QWidget* Form2::buildScheduleColumn(QWidget* page) {
    auto* schedule = new QWidget(page);
    // The layout is in place before the parts are added, so that each joins the Tab order now.
    auto* left = new QVBoxLayout(schedule);
    left->setContentsMargins(0, 0, 0, 0);
    left->setSpacing(3);
    Label13 = named(new QLabel(schedule), "Label13");
    cmbType = named(new controls::VbComboBox(schedule), "cmbType");
    chActive = named(new QCheckBox(schedule), "chActive");
    chActive->setChecked(true);
    left->addLayout(row({Label13, cmbType, chActive}));
    left->addWidget(buildKindPages());
    bnCheckAll = named(new QPushButton(schedule), "bnCheckAll");
    bnUncheckAll = named(new QPushButton(schedule), "bnUncheckAll");
    left->addLayout(row({bnCheckAll, bnUncheckAll}));
    left->addWidget(buildTimingFrame());
    left->addWidget(buildPeriodFrame());
    // Takes up the height left over when the shown kind needs less than the column has, so the
    // parts stay together at the top.
    left->addStretch();
    // The design's width, or more where the style's boxes and the language's texts need it (a
    // minimum width set on the column itself would hold it at the design's width and cut them);
    // each fit widens it to the widest kind.
    scheduleWidth_ = new QSpacerItem(kScheduleColumnWidth, 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
    left->addSpacerItem(scheduleWidth_);
    scheduleColumn_ = schedule;
    return schedule;
}

// Creates the pages of all six kinds and lays them on top of each other in one grid cell. Which
// one shows is not decided here.
QWidget* Form2::buildKindPages() {
    // The six pages share one place; the kind shows one of them.
    auto* place = new QWidget;
    auto* stack = new QGridLayout(place);
    stack->setContentsMargins(0, 0, 0, 0);
    // The elements of a braced list are evaluated from left to right, so the pages are created in
    // the order written, which is also the order of their controls in the Tab chain.
    for (QGroupBox* page : {buildHourlyPage(), buildDailyPage(), buildWeeklyPage(), buildMonthlyPage(),
                            buildYearlyPage(), buildOncePage()}) {
        page->setProperty(controls::kOwnPage, true);  // never shown together: letters may repeat
        // Aligned to the top, a low page keeps its own height in the shared cell instead of being
        // stretched to that of the tallest.
        stack->addWidget(page, 0, 0, Qt::AlignTop);
    }
    return place;
}

namespace {

/// The every-N row of a repeating page.
QHBoxLayout* intervalRow(QLabel* every, controls::VbComboBox* list, QLabel* unit) {
    return row({every, list, unit});
}

}  // namespace

// Lays out the interval row and one box for each minute of the hour.
QGroupBox* Form2::buildHourlyPage() {
    pHourly = named(new QGroupBox, "pHourly");
    Label19 = named(new QLabel(pHourly), "Label19");
    cmbHInterval = named(new controls::VbComboBox(pHourly), "cmbHInterval");
    Label20 = named(new QLabel(pHourly), "Label20");
    Frame1 = named(new QGroupBox(pHourly), "Frame1");
    chMinutes = new controls::CheckBoxArray(0, 59, Frame1, QStringLiteral("chMinutes"));
    auto* grid = new QGridLayout(Frame1);
    tighten(grid);
    // Ten columns make the row the tens and the column the units: minute 37 sits in row 3, column
    // 7.
    placeBoxes(grid, chMinutes, 0, 59, 10);
    auto* layout = new QVBoxLayout(pHourly);
    tighten(layout);
    layout->addLayout(intervalRow(Label19, cmbHInterval, Label20));
    layout->addWidget(Frame1);
    return pHourly;
}

// Holds the hours twice, as one 24-hour grid in Frame2 and as two half-day grids in Frame6 and
// Frame7. Both sets are built, and this method hides neither.
QGroupBox* Form2::buildDailyPage() {
    pDaily = named(new QGroupBox, "pDaily");
    Label17 = named(new QLabel(pDaily), "Label17");
    cmbDInterval = named(new controls::VbComboBox(pDaily), "cmbDInterval");
    Label18 = named(new QLabel(pDaily), "Label18");
    Frame2 = named(new QGroupBox(pDaily), "Frame2");
    chHours = new controls::CheckBoxArray(0, 23, Frame2, QStringLiteral("chHours"));
    auto* hours = new QGridLayout(Frame2);
    tighten(hours);
    // Three rows of eight: hour 14 is in row 1, column 6.
    placeBoxes(hours, chHours, 0, 23, 8);
    Frame6 = named(new QGroupBox(pDaily), "Frame6");
    Frame7 = named(new QGroupBox(pDaily), "Frame7");
    // One array covers both halves of the day, so an index means the same hour as in chHours. All
    // 24 boxes start out in Frame6.
    chHours12 = new controls::CheckBoxArray(0, 23, Frame6, QStringLiteral("chHours12"));
    auto* am = new QGridLayout(Frame6);
    tighten(am);
    placeBoxes(am, chHours12, 0, 11, 6);
    auto* pm = new QGridLayout(Frame7);
    tighten(pm);
    // The second half moves to the frame whose grid places it. Only the parent changes, not the
    // index: box 14 is still hour 14 and has position 2 in Frame7, so row 0, column 2.
    for (int hour = 12; hour <= 23; ++hour) chHours12->box(hour)->setParent(Frame7);
    placeBoxes(pm, chHours12, 12, 23, 6);
    GroupBox10 = named(new QGroupBox(pDaily), "GroupBox10");
    Label1 = named(new QLabel(GroupBox10), "Label1");
    cmbDMinutes = named(new controls::VbComboBox(GroupBox10), "cmbDMinutes");
    bnDMinutesZero = named(new QPushButton(QStringLiteral("00"), GroupBox10), "bnDMinutesZero");
    auto* minutes = row({Label1, cmbDMinutes, bnDMinutesZero});
    GroupBox10->setLayout(minutes);
    tighten(minutes);

    auto* layout = new QVBoxLayout(pDaily);
    tighten(layout);
    layout->addLayout(intervalRow(Label17, cmbDInterval, Label18));
    layout->addWidget(Frame2);
    layout->addWidget(Frame6);
    layout->addWidget(Frame7);
    layout->addWidget(GroupBox10);
    return pDaily;
}

namespace {

/// A time group: "Time:", the 24-hour list with the 12-hour list in its place, ":", the
/// minutes, the AM/PM list and the "00" button.
void layOutTime(QGroupBox* group, QLabel* caption, controls::VbComboBox* hours24, controls::VbComboBox* hours12,
                QLabel* colon, controls::VbComboBox* minutes, controls::VbComboBox* amPm, QPushButton* zero) {
    // The two hour lists stand next to each other, so whichever one is shown takes the same place
    // after the caption.
    auto* layout = row({caption, hours24, hours12, colon, minutes, amPm, zero});
    // Undoes the zero margins from row(), because here the row is the whole content of a framed
    // group and needs distance from its border.
    tighten(layout);
    group->setLayout(layout);
}

}  // namespace

QGroupBox* Form2::buildWeeklyPage() {
    pWeekly = named(new QGroupBox, "pWeekly");
    Label25 = named(new QLabel(pWeekly), "Label25");
    cmbWInterval = named(new controls::VbComboBox(pWeekly), "cmbWInterval");
    Label26 = named(new QLabel(pWeekly), "Label26");
    Frame5 = named(new QGroupBox(pWeekly), "Frame5");
    chWeekdays = new controls::CheckBoxArray(1, 7, Frame5, QStringLiteral("chWeekdays"));
    auto* days = new QGridLayout(Frame5);
    tighten(days);
    // Seven days in four columns: days 1 to 4 fill the first row and 5 to 7 the second. The
    // indexes begin at 1, not 0.
    placeBoxes(days, chWeekdays, 1, 7, 4);
    GroupBox7 = named(new QGroupBox(pWeekly), "GroupBox7");
    Label9 = named(new QLabel(GroupBox7), "Label9");
    cmbWHours = named(new controls::VbComboBox(GroupBox7), "cmbWHours");
    cmbWHours12 = named(new controls::VbComboBox(GroupBox7), "cmbWHours12");
    Label3 = named(new QLabel(QStringLiteral(":"), GroupBox7), "Label3");
    cmbWMinutes = named(new controls::VbComboBox(GroupBox7), "cmbWMinutes");
    cmbWAMPM = named(new controls::VbComboBox(GroupBox7), "cmbWAMPM");
    bnWMinutesZero = named(new QPushButton(QStringLiteral("00"), GroupBox7), "bnWMinutesZero");
    layOutTime(GroupBox7, Label9, cmbWHours, cmbWHours12, Label3, cmbWMinutes, cmbWAMPM, bnWMinutesZero);
    auto* layout = new QVBoxLayout(pWeekly);
    tighten(layout);
    layout->addLayout(intervalRow(Label25, cmbWInterval, Label26));
    layout->addWidget(Frame5);
    layout->addWidget(GroupBox7);
    return pWeekly;
}

QGroupBox* Form2::buildMonthlyPage() {
    pMonthly = named(new QGroupBox, "pMonthly");
    Label23 = named(new QLabel(pMonthly), "Label23");
    cmbMInterval = named(new controls::VbComboBox(pMonthly), "cmbMInterval");
    Label24 = named(new QLabel(pMonthly), "Label24");
    Frame4 = named(new QGroupBox(pMonthly), "Frame4");
    // Created before the day boxes, so that Tab reaches this row first, as it stands above them.
    chTheWeekDay = named(new QCheckBox(Frame4), "chTheWeekDay");
    cmbMWeekDayNumber = named(new controls::VbComboBox(Frame4), "cmbMWeekDayNumber");
    cmbMWeekDay = named(new controls::VbComboBox(Frame4), "cmbMWeekDay");
    chDays = new controls::CheckBoxArray(1, 31, Frame4, QStringLiteral("chDays"));
    auto* frame = new QVBoxLayout(Frame4);
    tighten(frame);
    frame->addLayout(row({chTheWeekDay, cmbMWeekDayNumber, cmbMWeekDay}));
    auto* days = new QGridLayout;
    // Only the spacing is set: the grid is nested in the frame's layout, which already supplies
    // the margins.
    days->setSpacing(2);
    // Day 31 has position 30 and with eight columns falls in row 3, column 6, so the last row
    // holds seven days.
    placeBoxes(days, chDays, 1, 31, 8);
    frame->addLayout(days);
    GroupBox5 = named(new QGroupBox(pMonthly), "GroupBox5");
    Label5 = named(new QLabel(GroupBox5), "Label5");
    cmbMHours = named(new controls::VbComboBox(GroupBox5), "cmbMHours");
    cmbMHours12 = named(new controls::VbComboBox(GroupBox5), "cmbMHours12");
    Label4 = named(new QLabel(QStringLiteral(":"), GroupBox5), "Label4");
    cmbMMinutes = named(new controls::VbComboBox(GroupBox5), "cmbMMinutes");
    cmbMAMPM = named(new controls::VbComboBox(GroupBox5), "cmbMAMPM");
    bnMMinutesZero = named(new QPushButton(QStringLiteral("00"), GroupBox5), "bnMMinutesZero");
    layOutTime(GroupBox5, Label5, cmbMHours, cmbMHours12, Label4, cmbMMinutes, cmbMAMPM, bnMMinutesZero);
    auto* layout = new QVBoxLayout(pMonthly);
    tighten(layout);
    layout->addLayout(intervalRow(Label23, cmbMInterval, Label24));
    layout->addWidget(Frame4);
    layout->addWidget(GroupBox5);
    return pMonthly;
}

QGroupBox* Form2::buildYearlyPage() {
    pYearly = named(new QGroupBox, "pYearly");
    Label21 = named(new QLabel(pYearly), "Label21");
    cmbYInterval = named(new controls::VbComboBox(pYearly), "cmbYInterval");
    Label22 = named(new QLabel(pYearly), "Label22");
    Frame3 = named(new QGroupBox(pYearly), "Frame3");
    chMonths = new controls::CheckBoxArray(1, 12, Frame3, QStringLiteral("chMonths"));
    auto* months = new QGridLayout(Frame3);
    tighten(months);
    // Three rows of four months: month 7 has position 6 and sits in row 1, column 2.
    placeBoxes(months, chMonths, 1, 12, 4);
    GroupBox9 = named(new QGroupBox(pYearly), "GroupBox9");
    Label8 = named(new QLabel(GroupBox9), "Label8");
    cmbYDays = named(new controls::VbComboBox(GroupBox9), "cmbYDays");
    auto* day = row({Label8, cmbYDays});
    tighten(day);
    GroupBox9->setLayout(day);
    GroupBox8 = named(new QGroupBox(pYearly), "GroupBox8");
    Label6 = named(new QLabel(GroupBox8), "Label6");
    cmbYHours = named(new controls::VbComboBox(GroupBox8), "cmbYHours");
    cmbYHours12 = named(new controls::VbComboBox(GroupBox8), "cmbYHours12");
    Label7 = named(new QLabel(QStringLiteral(":"), GroupBox8), "Label7");
    cmbYMinutes = named(new controls::VbComboBox(GroupBox8), "cmbYMinutes");
    cmbYAMPM = named(new controls::VbComboBox(GroupBox8), "cmbYAMPM");
    bnYMinutesZero = named(new QPushButton(QStringLiteral("00"), GroupBox8), "bnYMinutesZero");
    layOutTime(GroupBox8, Label6, cmbYHours, cmbYHours12, Label7, cmbYMinutes, cmbYAMPM, bnYMinutesZero);
    auto* layout = new QVBoxLayout(pYearly);
    tighten(layout);
    layout->addLayout(intervalRow(Label21, cmbYInterval, Label22));
    layout->addWidget(Frame3);
    // The day of the month and the time share one row, which saves the page a line of height.
    layout->addLayout(row({GroupBox9, GroupBox8}));
    return pYearly;
}

// Unlike the repeating kinds, this page has no interval row: it takes one date from the calendar
// and one time.
QGroupBox* Form2::buildOncePage() {
    pOnce = named(new QGroupBox, "pOnce");
    MonthView1 = named(new controls::MonthView(pOnce), "MonthView1");
    GroupBox4 = named(new QGroupBox(pOnce), "GroupBox4");
    Label10 = named(new QLabel(GroupBox4), "Label10");
    cmbOHours = named(new controls::VbComboBox(GroupBox4), "cmbOHours");
    cmbOHours12 = named(new controls::VbComboBox(GroupBox4), "cmbOHours12");
    Label2 = named(new QLabel(QStringLiteral(":"), GroupBox4), "Label2");
    cmbOMinutes = named(new controls::VbComboBox(GroupBox4), "cmbOMinutes");
    cmbOAMPM = named(new controls::VbComboBox(GroupBox4), "cmbOAMPM");
    bnOMinutesZero = named(new QPushButton(QStringLiteral("00"), GroupBox4), "bnOMinutesZero");
    layOutTime(GroupBox4, Label10, cmbOHours, cmbOHours12, Label2, cmbOMinutes, cmbOAMPM, bnOMinutesZero);
    auto* layout = new QVBoxLayout(pOnce);
    tighten(layout);
    layout->addWidget(MonthView1);
    layout->addWidget(GroupBox4);
    return pOnce;
}

// Builds five options and places their buttons one by one, so that the fields an option needs can
// stand beside it (option 1) or below it (option 2).
QGroupBox* Form2::buildTimingFrame() {
    Frame11 = named(new QGroupBox, "Frame11");
    opPlanned = new controls::OptionButtonArray(5, Frame11, QStringLiteral("opPlanned"));
    cmbBeforeValue = named(new controls::VbComboBox(Frame11), "cmbBeforeValue");
    cmbBeforeType = named(new controls::VbComboBox(Frame11), "cmbBeforeType");
    Label15 = named(new QLabel(Frame11), "Label15");
    DTPicker2 = named(new controls::DatePicker(Frame11), "DTPicker2");
    GroupBox6 = named(new QGroupBox(Frame11), "GroupBox6");
    Label11 = named(new QLabel(GroupBox6), "Label11");
    cmbPHours = named(new controls::VbComboBox(GroupBox6), "cmbPHours");
    cmbPHours12 = named(new controls::VbComboBox(GroupBox6), "cmbPHours12");
    Label14 = named(new QLabel(QStringLiteral(":"), GroupBox6), "Label14");
    cmbPMinutes = named(new controls::VbComboBox(GroupBox6), "cmbPMinutes");
    cmbPAMPM = named(new controls::VbComboBox(GroupBox6), "cmbPAMPM");
    bnPMinutesZero = named(new QPushButton(QStringLiteral("00"), GroupBox6), "bnPMinutesZero");
    layOutTime(GroupBox6, Label11, cmbPHours, cmbPHours12, Label14, cmbPMinutes, cmbPAMPM, bnPMinutesZero);
    auto* layout = new QVBoxLayout(Frame11);
    tighten(layout);
    layout->addWidget(opPlanned->button(0));
    layout->addLayout(row({opPlanned->button(1), cmbBeforeValue, cmbBeforeType, Label15}));
    layout->addWidget(opPlanned->button(2));
    // The date box above the clock rather than beside it: side by side they were the widest
    // row of the page, wider than a screen at 1.5x holds under styles with roomier boxes.
    layout->addLayout(row({DTPicker2}));
    // Wrapped in a row for its trailing stretch, which keeps the group at its own width; added
    // directly, it would be drawn across the whole frame.
    layout->addLayout(row({GroupBox6}));
    layout->addWidget(opPlanned->button(3));
    layout->addWidget(opPlanned->button(4));
    layout->addStretch();
    return Frame11;
}

// Lays out the start and the end of the period as two rows of the same make-up. Each has a date
// box, a month list, a year list and an hour group; none of them is hidden here.
QGroupBox* Form2::buildPeriodFrame() {
    frmStartEnd = named(new QGroupBox, "frmStartEnd");
    Label27 = named(new QLabel(frmStartEnd), "Label27");
    DTPicker3 = named(new controls::DatePicker(frmStartEnd), "DTPicker3");
    cmbStartMonth = named(new controls::VbComboBox(frmStartEnd), "cmbStartMonth");
    cmbStartYear = named(new controls::VbComboBox(frmStartEnd), "cmbStartYear");
    GroupBox11 = named(new QGroupBox(frmStartEnd), "GroupBox11");
    cmbStartHours = named(new controls::VbComboBox(GroupBox11), "cmbStartHours");
    cmbStartHours12 = named(new controls::VbComboBox(GroupBox11), "cmbStartHours12");
    cmbStartAMPM = named(new controls::VbComboBox(GroupBox11), "cmbStartAMPM");
    chEnd = named(new QCheckBox(frmStartEnd), "chEnd");
    DTPicker4 = named(new controls::DatePicker(frmStartEnd), "DTPicker4");
    cmbEndMonth = named(new controls::VbComboBox(frmStartEnd), "cmbEndMonth");
    cmbEndYear = named(new controls::VbComboBox(frmStartEnd), "cmbEndYear");
    GroupBox12 = named(new QGroupBox(frmStartEnd), "GroupBox12");
    cmbEndHours = named(new controls::VbComboBox(GroupBox12), "cmbEndHours");
    cmbEndHours12 = named(new controls::VbComboBox(GroupBox12), "cmbEndHours12");
    cmbEndAMPM = named(new controls::VbComboBox(GroupBox12), "cmbEndAMPM");
    // The tuples copy the pointers, so the loop has to follow the creation of both groups.
    for (auto [group, hours24, hours12, amPm] :
         {std::tuple{GroupBox11, cmbStartHours, cmbStartHours12, cmbStartAMPM},
          std::tuple{GroupBox12, cmbEndHours, cmbEndHours12, cmbEndAMPM}}) {
        auto* layout = row({hours24, hours12, amPm}, false);
        // No margin above or below, so that the hour lists line up with the date fields in the
        // same row.
        layout->setContentsMargins(2, 0, 2, 0);
        group->setLayout(layout);
        group->setFlat(true);
    }
    auto* grid = new QGridLayout(frmStartEnd);
    tighten(grid);
    grid->addWidget(Label27, 0, 0);
    grid->addLayout(row({DTPicker3, cmbStartMonth, cmbStartYear, GroupBox11}), 0, 1);
    // Column 0 becomes as wide as the wider of the label and the check box, so both rows of fields
    // start at the same place; spare width goes to the fields.
    grid->setColumnStretch(1, 1);
    grid->addWidget(chEnd, 1, 0);
    grid->addLayout(row({DTPicker4, cmbEndMonth, cmbEndYear, GroupBox12}), 1, 1);
    return frmStartEnd;
}

// Stacks the object, e-mail and sound groups. Only the e-mail group has a stretch factor, so extra
// height goes to its message box.
QWidget* Form2::buildAdvancedPage() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(buildTaskGroup());
    layout->addWidget(buildEmailGroup(), 1);
    layout->addWidget(buildSoundGroup());
    return page;
}

// The indexes of the two option arrays carry meaning for the handlers in Form2Action.cpp: in
// opFileFolder 0 is a file and 1 a folder, in opRunExplorer 0 runs the object and 1 shows it in
// the file manager. Swapping buttons here would reverse those choices.
QGroupBox* Form2::buildTaskGroup() {
    GroupBox2 = named(new QGroupBox, "GroupBox2");
    chEnableTask = named(new QCheckBox(GroupBox2), "chEnableTask");
    GroupBox14 = named(new QGroupBox(GroupBox2), "GroupBox14");
    opFileFolder = new controls::OptionButtonArray(2, GroupBox14, QStringLiteral("opFileFolder"));
    GroupBox15 = named(new QGroupBox(GroupBox2), "GroupBox15");
    opRunExplorer = new controls::OptionButtonArray(2, GroupBox15, QStringLiteral("opRunExplorer"));
    fdObjectPath = named(new QLineEdit(GroupBox2), "fdObjectPath");
    bnSelectObject = named(new QPushButton(QStringLiteral("..."), GroupBox2), "bnSelectObject");
    bnTaskTest = named(new QPushButton(GroupBox2), "bnTaskTest");
    chAskBeforeActionTask = named(new QCheckBox(GroupBox2), "chAskBeforeActionTask");
    auto* object = row({opFileFolder->button(0), opFileFolder->button(1)});
    tighten(object);
    GroupBox14->setLayout(object);
    auto* action = row({opRunExplorer->button(0), opRunExplorer->button(1)});
    tighten(action);
    GroupBox15->setLayout(action);
    auto* layout = new QVBoxLayout(GroupBox2);
    tighten(layout);
    layout->addLayout(row({chEnableTask, GroupBox14, GroupBox15}));
    auto* path = row({fdObjectPath, bnSelectObject, bnTaskTest}, false);
    // The path field takes the free width, which is why the row was made without a closing
    // stretch; the two buttons keep their size.
    path->setStretch(0, 1);
    layout->addLayout(path);
    layout->addWidget(chAskBeforeActionTask);
    return GroupBox2;
}

// Creates the controls first and arranges them afterwards, since the loops below copy the member
// pointers. The addresses, subject and message go to the left, the sending options and the test
// button to the right.
QGroupBox* Form2::buildEmailGroup() {
    GroupBox1 = named(new QGroupBox, "GroupBox1");
    chEnableEmail = named(new QCheckBox(GroupBox1), "chEnableEmail");
    opEmail = new controls::OptionButtonArray(2, GroupBox1, QStringLiteral("opEmail"));
    // Takes the members by reference because it assigns them. The label and its box are made
    // together, so each call adds one pair in the Tab order.
    const auto labelled = [this](QLabel*& label, const char* labelName, QLineEdit*& box, const char* boxName) {
        label = named(new QLabel(GroupBox1), labelName);
        box = named(new QLineEdit(GroupBox1), boxName);
    };
    labelled(lblServer, "lblServer", txtServer, "txtServer");
    labelled(lblPort, "lblPort", txtPort, "txtPort");
    labelled(lblFrom, "lblFrom", txtFrom, "txtFrom");
    labelled(lblTo, "lblTo", txtTo, "txtTo");
    labelled(lblSubject, "lblSubject", txtSubject, "txtSubject");
    lblEmailMessage = named(new QLabel(GroupBox1), "lblEmailMessage");
    txtMessage = named(new QPlainTextEdit(GroupBox1), "txtMessage");
    txtMessage->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtMessage->setTabChangesFocus(true);
    chAskBeforeActionEmail = named(new QCheckBox(GroupBox1), "chAskBeforeActionEmail");
    fraOptions = named(new QGroupBox(GroupBox1), "fraOptions");
    lblPriority = named(new QLabel(fraOptions), "lblPriority");
    cmbPriority = named(new controls::VbComboBox(fraOptions), "cmbPriority");
    lblMailFormat = named(new QLabel(fraOptions), "lblMailFormat");
    cmbMailFormat = named(new controls::VbComboBox(fraOptions), "cmbMailFormat");
    chAuthentication = named(new QCheckBox(fraOptions), "chAuthentication");
    lblUsername = named(new QLabel(fraOptions), "lblUsername");
    txtUserName = named(new QLineEdit(fraOptions), "txtUserName");
    lblPassword = named(new QLabel(fraOptions), "lblPassword");
    txtPassword = named(new QLineEdit(fraOptions), "txtPassword");
    cmbTest = named(new QPushButton(GroupBox1), "cmbTest");

    auto* fields = new QGridLayout;
    fields->setSpacing(3);
    int line = 0;
    // The first pair spells out its type so that the short braces after it can take the same one.
    // QWidget* is needed because the last box is a QPlainTextEdit and the others are QLineEdits.
    for (auto [label, box] : {std::pair<QLabel*, QWidget*>{lblServer, txtServer}, {lblPort, txtPort},
                              {lblFrom, txtFrom}, {lblTo, txtTo}, {lblSubject, txtSubject},
                              {lblEmailMessage, txtMessage}}) {
        controls::nameField(*label, *box);
        // Keeps a label beside the first line of its box, which matters for the tall message box.
        fields->addWidget(label, line, 0, Qt::AlignTop);
        fields->addWidget(box, line, 1);
        ++line;
    }
    auto* options = new QGridLayout(fraOptions);
    tighten(options);
    options->addWidget(lblPriority, 0, 0);
    options->addWidget(cmbPriority, 0, 1);
    options->addWidget(lblMailFormat, 1, 0);
    options->addWidget(cmbMailFormat, 1, 1);
    // Spans both columns, so its long text does not widen the column of the labels.
    options->addWidget(chAuthentication, 2, 0, 1, 2);
    options->addWidget(lblUsername, 3, 0);
    options->addWidget(txtUserName, 3, 1);
    options->addWidget(lblPassword, 4, 0);
    options->addWidget(txtPassword, 4, 1);
    for (auto [label, field] : {std::pair<QLabel*, QWidget*>{lblPriority, cmbPriority}, {lblMailFormat, cmbMailFormat},
                                {lblUsername, txtUserName}, {lblPassword, txtPassword}})
        controls::nameField(*label, *field);
    auto* right = new QVBoxLayout;
    right->addWidget(fraOptions);
    // Pushes the test button to the bottom, level with the end of the message box.
    right->addStretch();
    right->addWidget(cmbTest);
    auto* body = new QHBoxLayout;
    // The fields and the options share the width 3 to 2: of 500 pixels, about 300 go to the
    // fields, unless a part's minimum width asks for more.
    body->addLayout(fields, 3);
    body->addLayout(right, 2);
    auto* layout = new QVBoxLayout(GroupBox1);
    tighten(layout);
    layout->addLayout(row({chEnableEmail, opEmail->button(0), opEmail->button(1), chAskBeforeActionEmail}));
    layout->addLayout(body);
    return GroupBox1;
}

// The order of the three options is fixed by opSound_Click: 0 clears and disables the file, 1
// shows gDefaultSound, and 2 shows the task's own TaskSoundPath and enables the chooser.
QGroupBox* Form2::buildSoundGroup() {
    GroupBox3 = named(new QGroupBox, "GroupBox3");
    opSound = new controls::OptionButtonArray(3, GroupBox3, QStringLiteral("opSound"));
    fdDefaultSound = named(new QLineEdit(GroupBox3), "fdDefaultSound");
    // The path can be selected and copied but not typed. It changes only through code, so the
    // field cannot drift away from TaskSoundPath, which bnDefaultSound_Click sets together with
    // it.
    fdDefaultSound->setReadOnly(true);
    bnDefaultSound = named(new QPushButton(QStringLiteral("..."), GroupBox3), "bnDefaultSound");
    bnPlay = named(new QPushButton(GroupBox3), "bnPlay");
    auto* layout = new QVBoxLayout(GroupBox3);
    tighten(layout);
    layout->addLayout(row({opSound->button(0), opSound->button(1), opSound->button(2)}));
    auto* file = row({fdDefaultSound, bnDefaultSound, bnPlay}, false);
    // The file path gets the free width, as long paths need it more than the buttons do.
    file->setStretch(0, 1);
    layout->addLayout(file);
    return GroupBox3;
}
