// Which handler each control's event runs. Every handler runs its control's change handling
// exactly as a user's change would, also when code sets the value.

#include "ui/editor/Form2.h"

#include "core/ErrTrap.h"
#include "runtime/controls/CheckBoxArray.h"
#include "runtime/controls/DatePicker.h"
#include "runtime/controls/MonthView.h"
#include "runtime/controls/OptionButtonArray.h"
#include "runtime/controls/VbComboBox.h"
#include "ui/editor/PortText.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShortcut>
#include <QTimer>

namespace {

/// A handler whose only work is to refresh the summary, under its own name in reports.
template <class Sender, class Signal>
void forwardToSummary(Form2* window, Sender* sender, Signal signal, const char* name) {
    // The window is the connection's context object, so the connection ends when the window is
    // destroyed. The lambda takes no parameters, which lets signals with differing arguments share
    // this template: Qt drops what is not taken. Just the pointer to the name is kept, so it must
    // point to text that outlives the connection, such as a literal.
    QObject::connect(sender, signal, window, [window, name] {
        ErrTrap::topLevel(name, {}, [&] { window->ShowResume(); });
    });
}

/// A "00" button: sets its minutes picker to "00", whose own handling refreshes the summary.
void connectZero(Form2* window, QPushButton* button, controls::VbComboBox* minutes, const char* name) {
    // ShowResume is not called here. A click on bnDMinutesZero sets cmbDMinutes to "00", and the
    // list's own click event then runs the handler named "Form2.cmbDMinutes_Click", which
    // refreshes the summary. A picker passed in therefore also needs its entry in the lists table
    // of connectHandlers.
    QObject::connect(button, &QPushButton::clicked, window, [minutes, name] {
        ErrTrap::topLevel(name, {}, [&] { minutes->setText(QStringLiteral("00")); });
    });
}

}  // namespace

// Call this once per window, after the controls exist: Qt keeps duplicate connections, so a second
// call would run the handlers twice per event. The hour lists and their AM/PM lists are connected
// in connectClockGroups instead.
void Form2::connectHandlers() {
    connect(bnSave, &QPushButton::clicked, this, &Form2::bnSave_Click);
    // Enter presses Save, the default button, except in the message boxes (a new line there);
    // these keys save from any field. Through the button, so that a read-only editor's disabled
    // Save saves nothing.
    for (const QKeySequence& keys : {QKeySequence(Qt::CTRL | Qt::Key_S), QKeySequence(Qt::CTRL | Qt::Key_Return),
                                    QKeySequence(Qt::CTRL | Qt::Key_Enter)})
        connect(new QShortcut(keys, this), &QShortcut::activated, bnSave, &QPushButton::click);
    connect(bnCancel, &QPushButton::clicked, this, &Form2::bnCancel_Click);
    connect(Timer1, &QTimer::timeout, this, &Form2::Timer1_Timer);

    // Kind pages
    connect(cmbType, &controls::VbComboBox::click, this, &Form2::cmbType_Click);
    connect(bnCheckAll, &QPushButton::clicked, this, &Form2::bnCheckAll_Click);
    connect(bnUncheckAll, &QPushButton::clicked, this, &Form2::bnUncheckAll_Click);
    // The two hour arrays write to each other. A tick in chHours12 is copied to chHours, whose
    // handler then refreshes the summary, so chHours12_Click has no ShowResume of its own.
    connect(chHours, &controls::CheckBoxArray::click, this, &Form2::chHours_Click);
    connect(chHours12, &controls::CheckBoxArray::click, this, &Form2::chHours12_Click);
    // toggled, unlike clicked, is also emitted when code changes the box with setChecked. Setting
    // the state the box already has emits nothing.
    connect(chTheWeekDay, &QCheckBox::toggled, this, &Form2::chTheWeekDay_Click);
    connect(chEnd, &QCheckBox::toggled, this, &Form2::chEnd_Click);
    // The position is the kind number, and intervalChanged and updateIntervalLabel index their own
    // arrays with it. Kind 2, for instance, is cmbWInterval, reported as
    // "Form2.cmbWInterval_Click" and labelled by Label26, so the order must stay the same in these
    // places.
    const controls::VbComboBox* intervals[] = {cmbHInterval, cmbDInterval, cmbWInterval, cmbMInterval, cmbYInterval};
    for (int kind = 0; kind < 5; ++kind)
        connect(intervals[kind], &controls::VbComboBox::click, this, [this, kind] { intervalChanged(kind); });
    forwardToSummary(this, chMinutes, &controls::CheckBoxArray::click, "Form2.chMinutes_Click(Index)");
    forwardToSummary(this, chWeekdays, &controls::CheckBoxArray::click, "Form2.chWeekdays_Click(Index)");
    forwardToSummary(this, chDays, &controls::CheckBoxArray::click, "Form2.chDays_Click(Index)");
    forwardToSummary(this, chMonths, &controls::CheckBoxArray::click, "Form2.chMonths_Click(Index)");
    // Lists whose handler has only the summary to refresh. cmbBeforeType is left out because its
    // handler also refills cmbBeforeValue. The table is gone when this method returns, but the
    // handlers hold copies of the name pointers, and the literals behind them last as long as the
    // program.
    const std::pair<controls::VbComboBox*, const char*> lists[] = {
        {cmbDMinutes, "Form2.cmbDMinutes_Click"},       {cmbWMinutes, "Form2.cmbWMinutes_Click"},
        {cmbMMinutes, "Form2.cmbMMinutes_Click"},       {cmbMWeekDayNumber, "Form2.cmbMWeekDayNumber_Click"},
        {cmbMWeekDay, "Form2.cmbMWeekDay_Click"},       {cmbYDays, "Form2.cmbYDays_Click"},
        {cmbYMinutes, "Form2.cmbYMinutes_Click"},       {cmbOMinutes, "Form2.cmbOMinutes_Click"},
        {cmbPMinutes, "Form2.cmbPMinutes_Click"},       {cmbStartMonth, "Form2.cmbStartMonth_Click"},
        {cmbStartYear, "Form2.cmbStartYear_Click"},     {cmbEndMonth, "Form2.cmbEndMonth_Click"},
        {cmbEndYear, "Form2.cmbEndYear_Click"},         {cmbBeforeValue, "Form2.cmbBeforeValue_Click"},
    };
    for (const auto& [list, name] : lists) forwardToSummary(this, list, &controls::VbComboBox::click, name);
    forwardToSummary(this, MonthView1, &controls::MonthView::selChange,
                     "Form2.MonthView1_SelChange(StartDate,EndDate,Cancel)");
    forwardToSummary(this, DTPicker2, &controls::DatePicker::change, "Form2.DTPicker2_Change");
    forwardToSummary(this, DTPicker3, &controls::DatePicker::change, "Form2.DTPicker3_Change");
    forwardToSummary(this, DTPicker4, &controls::DatePicker::change, "Form2.DTPicker4_Change");
    // A change of the active box, by mouse or keyboard, shows or hides the preview at once.
    forwardToSummary(this, chActive, &QCheckBox::toggled, "Form2.chActive_Click");
    connectZero(this, bnDMinutesZero, cmbDMinutes, "Form2.bnDMinutesZero_Click");
    connectZero(this, bnWMinutesZero, cmbWMinutes, "Form2.bnWMinutesZero_Click");
    connectZero(this, bnMMinutesZero, cmbMMinutes, "Form2.bnMMinutesZero_Click");
    connectZero(this, bnYMinutesZero, cmbYMinutes, "Form2.bnYMinutesZero_Click");
    connectZero(this, bnOMinutesZero, cmbOMinutes, "Form2.bnOMinutesZero_Click");
    connectZero(this, bnPMinutesZero, cmbPMinutes, "Form2.bnPMinutesZero_Click");

    // Reminder timing
    connect(opPlanned, &controls::OptionButtonArray::click, this, &Form2::opPlanned_Click);
    // This also runs on a change of kind: cmbType_Click clears the units and selects one again,
    // and that selection rebuilds cmbBeforeValue.
    connect(cmbBeforeType, &controls::VbComboBox::click, this, &Form2::cmbBeforeType_Click);

    // Action page
    connect(chEnableMessage, &QCheckBox::toggled, this, &Form2::chEnableMessage_Click);
    connect(chEnableTask, &QCheckBox::toggled, this, &Form2::chEnableTask_Click);
    connect(opFileFolder, &controls::OptionButtonArray::click, this, &Form2::opFileFolder_Click);
    connect(bnSelectObject, &QPushButton::clicked, this, &Form2::bnSelectObject_Click);
    connect(bnTaskTest, &QPushButton::clicked, this, &Form2::bnTaskTest_Click);
    connect(opSound, &controls::OptionButtonArray::click, this, &Form2::opSound_Click);
    connect(bnDefaultSound, &QPushButton::clicked, this, &Form2::bnDefaultSound_Click);
    connect(bnPlay, &QPushButton::clicked, this, &Form2::bnPlay_Click);

    // E-mail
    connect(chEnableEmail, &QCheckBox::toggled, this, &Form2::chEnableEmail_Click);
    connect(opEmail, &controls::OptionButtonArray::click, this, &Form2::opEmail_Click);
    connect(chAuthentication, &QCheckBox::toggled, this, &Form2::chAuthentication_Click);
    // textChanged also fires when code sets the text, which is why fillMailSettings has to raise
    // FillingMailSettings. The subject and the message are not connected, since neither choice of
    // mail settings fills them and editing them must not switch the choice.
    for (QLineEdit* setting : {txtServer, txtPort, txtFrom, txtTo, txtUserName, txtPassword})
        connect(setting, &QLineEdit::textChanged, this, &Form2::mailSettingEdited);
    connect(cmbPriority, &controls::VbComboBox::click, this, &Form2::mailSettingEdited);
    connect(cmbMailFormat, &controls::VbComboBox::click, this, &Form2::mailSettingEdited);
    // QLineEdit holds this signal back while its validator finds the text unacceptable. The
    // pattern below accepts zero digits, so an emptied port box is normalised too.
    connect(txtPort, &QLineEdit::editingFinished, this, &Form2::txtPort_Validate);
    connect(cmbTest, &QPushButton::clicked, this, &Form2::cmbTest_Click);
    // Digits only, typed or pasted, and no more than a port can have.
    txtPort->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,%1}").arg(editor::kMaxPortDigits)), txtPort));
    // The validator does not judge text set by code, whereas the length limit cuts that as well.
    txtPort->setMaxLength(editor::kMaxPortDigits);
    // The password is shown as "*" and cannot be copied out of the box.
    txtPassword->setEchoMode(QLineEdit::Password);
}

// The lambdas keep references to the elements of clocks_, not copies. The groups must be filled in
// before this call, and adding or moving elements afterwards would leave the handlers with
// dangling references.
void Form2::connectClockGroups() {
    for (const ClockGroup& group : clocks_) {
        connect(group.hours24, &controls::VbComboBox::click, this, [this, &group] { hours24_Click(group); });
        // Both 12-hour lists run the same conversion, because an hour needs its number and its
        // AM/PM half together; the flag only picks the reported name. The result is set in
        // hours24, whose handler then refreshes the summary.
        connect(group.hours12, &controls::VbComboBox::click, this, [this, &group] { hours12_Click(group, false); });
        connect(group.amPm, &controls::VbComboBox::click, this, [this, &group] { hours12_Click(group, true); });
    }
}
