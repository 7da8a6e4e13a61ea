// The values a window starts with, the defaults of a new task, and the load of a stored task
// (or of a history entry) into the controls. Every value set runs its control's handling.

#include "ui/editor/Form2.h"

#include "ui/editor/ClosingRecordset.h"
#include "ui/editor/HourConversion.h"
#include "ui/editor/ScopedFlag.h"

#include "app/mRegSettings.h"
#include "core/ErrTrap.h"
#include "core/PreferenceState.h"
#include "core/ProgramState.h"
#include "core/mCommonValues.h"
#include "runtime/controls/CheckBoxArray.h"
#include "runtime/controls/ControlErrors.h"
#include "runtime/controls/DatePicker.h"
#include "runtime/controls/MonthView.h"
#include "runtime/controls/OptionButtonArray.h"
#include "runtime/controls/VbComboBox.h"
#include "runtime/dao/Recordset.h"
#include "runtime/os/MessageBoxes.h"
#include "runtime/vb/Clock.h"
#include "runtime/vb/Strings.h"
#include "scheduler/TaskRecord.h"
#include "storage/StorageState.h"
#include "storage/TaskPasswords.h"
#include "texts/InterfaceTexts.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>

namespace {

using vb::Variant;
using vb::VbDate;

// Gives the padded form of the day and minute items that IniOthers adds, so that 5 is set as "05".
QString twoDigits(int value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); }

// A Null column reads as empty text, so optional text columns need no check of their own.
QString textOf(const Variant& value) { return mCommon::Nz(value, QString()).toString(); }
// Null counts as not set and is tested first, so toBool is not asked to convert it.
bool isSet(const Variant& value) { return !value.isNull() && value.toBool(); }

/// The errors a stored value raises that the editor's controls cannot take: missing (Null), of
/// another type, out of its range or of a list's.
bool isStoredValueFault(qint32 number) {
    switch (number) {
    case vb::err::kInvalidProcedureCall:
    case vb::err::kOverflow:
    case vb::err::kTypeMismatch:
    case vb::err::kInvalidUseOfNull:
    case controls::err::kInvalidPropertyValue:
    case controls::err::kTextNotInList:
    case controls::err::kNoSuchMember:
    case controls::err::kDateOutOfRange: return true;
    default: return false;
    }
}

}  // namespace

// Puts the current date and time into the schedule pages, whichever kind is selected. The ticks
// set at the end matter to loadStoredRow, which has to remove them again before it shows a stored
// selection.
void Form2::setStartValues() {
    const auto now = [] { return vb::Now(); };
    cmbDMinutes->setText(twoDigits(vb::Minute(now())));
    for (auto [hours, minutes] : {std::pair{cmbWHours, cmbWMinutes}, std::pair{cmbMHours, cmbMMinutes},
                                  std::pair{cmbYHours, cmbYMinutes}}) {
        hours->setText(twoDigits(vb::Hour(now())));
        minutes->setText(twoDigits(vb::Minute(now())));
    }
    cmbYDays->setText(twoDigits(vb::Day(now())));
    MonthView1->setValue(now().datePart());
    for (auto [hours, minutes] : {std::pair{cmbOHours, cmbOMinutes}, std::pair{cmbPHours, cmbPMinutes}}) {
        hours->setText(twoDigits(vb::Hour(now())));
        minutes->setText(twoDigits(vb::Minute(now())));
    }
    // The period's hour items carry a suffix, so the text is built with the same HourItem call as
    // the items. A period starts at the beginning of an hour and ends in its last minute, hence
    // ":00" and ":59".
    cmbStartHours->setText(editor::HourItem(vb::Hour(now()), QStringLiteral(":00")));
    cmbEndHours->setText(editor::HourItem(vb::Hour(now()), QStringLiteral(":59")));
    for (controls::DatePicker* picker : {DTPicker2, DTPicker3, DTPicker4}) picker->setValue(now().datePart());
    for (auto [month, year] : {std::pair{cmbStartMonth, cmbStartYear}, std::pair{cmbEndMonth, cmbEndYear}}) {
        // The month lists are zero-based: March, month 3, is index 2.
        month->setListIndex(vb::Month(now()) - 1);
        year->setText(QString::number(vb::Year(now())));
    }
    cmbMWeekDayNumber->setListIndex(0);
    cmbMWeekDay->setListIndex(0);
    chMinutes->setValue(vb::Minute(now()), 1);
    chHours->setValue(vb::Hour(now()), 1);
    // The weekday is counted from gFirstDayOfWeek, as IniWeekdays does for the captions; another
    // first day here would tick the wrong box.
    chWeekdays->setValue(vb::Weekday(now(), gFirstDayOfWeek), 1);
    chDays->setValue(vb::Day(now()), 1);
    chMonths->setValue(vb::Month(now()), 1);
}

// Prepares the controls for a task that has no row yet. The mail boxes show the preferences'
// settings, and the password may follow later if it has not been read.
void Form2::setNewTaskDefaults() {
    cmbType->setListIndex(scheduler::ttOnce);
    opPlanned->setValue(scheduler::poAtEvent);
    chEnd->setChecked(false);
    // Clearing a box that is already clear emits no signal, so the handler is called directly to
    // bring the dependent controls into line.
    chEnd_Click();
    chTheWeekDay->setChecked(false);
    chTheWeekDay_Click();
    chActive->setChecked(true);
    TaskEmailPort = 25;
    opFileFolder->setValue(0);
    opRunExplorer->setValue(0);
    setMailSettings(gEmailSMTPServer, gEmailSenderEmail, gEmailRecipientEmail, gEmailPort, gEmailPriority,
                    gEmailSMTPAuthentication, gEmailUsername, mRegSettings::EmailPassword(), gEmailFormat);
    opEmail->setValue(0);
    fdDefaultSound->setText(gDefaultSound);
    opSound->setValue(1);
    chEnableMessage->setChecked(true);
    // Remembers the password as filled in, after setMailSettings has run. showPasswordRead
    // compares the box with it to tell whether the user has typed since.
    loadedPassword_ = txtPassword->text();
    if (mRegSettings::EmailPasswordUnknown())
        mRegSettings::WhenEmailPasswordRead(this, [this] { preferencesPasswordRead(); });
}

// Takes over a password that was read, at once or later. With sameRow false, for a copy or a
// reactivated entry, neither rowPassword_ nor the unreadable mark is set: the new row holds no
// password yet, so a save must write the one in the box.
void Form2::storedPasswordRead(const storage::StoredPassword& password, bool sameRow) {
    TaskEmailPassword = password.password;
    passwordUnreadable_ = sameRow && !password.readable;
    // rowPassword_ takes only a password known to be in the row. passwordToStore skips writing
    // when the box equals it, so a failed read must not put its text here.
    if (sameRow && password.readable) rowPassword_ = password.password;
}

// Fills in a password that arrives after the window was loaded, unless the box has changed since.
void Form2::showPasswordRead(const QString& password) {
    if (txtPassword->text() != loadedPassword_) return;  // typed over meanwhile: the user's stands
    // The flag is up only while the text is set, marking the change as a fill by the program and
    // not typing.
    const editor::ScopedFlag filling(FillingMailSettings);
    txtPassword->setText(password);
    // The baseline moves with the box; otherwise the filled-in password would later look like one
    // the user typed.
    loadedPassword_ = password;
    loadedAction_.password = password;  // filled in, not edited
}

void Form2::preferencesPasswordRead() {
    ErrTrap::topLevel("Form2.preferencesPasswordRead", {}, [&] {
        // The user may have switched to the task's own mail settings while the password was being
        // read. It goes into the box only if the preferences' option, 0, is still selected.
        if (opEmail->value(0)) showPasswordRead(gEmailPassword);
    });
}

// Ticks the boxes named in a stored line, whose elements are box indexes separated by "|". The
// tick from setStartValues goes first: with default 20, the line "5|35" clears 20 and ticks 5 and
// 35, while "5|20" clears 20 and ticks it again. An empty line changes nothing, so the default
// tick stays.
void Form2::loadBoxes(controls::CheckBoxArray* boxes, const QString& line, int defaultTick) {
    if (line.isEmpty()) return;
    boxes->setValue(defaultTick, 0);
    for (const QString& element : line.split(QLatin1Char('|'))) boxes->setValue(Variant(element).toInteger(), 1);
}

void Form2::loadYear(controls::VbComboBox* list, int year) {
    // A stored year outside the lists is added to them, never refused.
    widenYears(year);
    list->setText(QString::number(year));
}

// Reads the row named by pID, from TasksLog for a reactivation and otherwise from Tasks. It
// returns false only for a history entry whose values the controls cannot take, after telling the
// user; other errors are passed on to the caller.
bool Form2::LoadNode() {
    return ErrTrap::passOn("Form2.LoadNode", {}, [&] {
        const QString sql = pReactivate ? QStringLiteral("SELECT * FROM TasksLog WHERE ID = ?")
                                        : QStringLiteral("SELECT * FROM Tasks WHERE ID = ?");
        // The ID is copied before pID can be cleared below, since the query still needs it.
        const qint32 sourceId = pID;
        // True only when a later save writes back to the row read here. A copy and a reactivated
        // entry become new tasks: pID 0 makes storeRequest ask for task 0 and takeResult treat the
        // task as not stored before.
        const bool sameRow = !pReactivate && !pCopy;
        if (!sameRow) pID = 0;
        bool loaded = false;
        {
            // The recordset lives only in this inner block, which is why loaded is declared
            // outside it.
            const editor::ClosingRecordset row(gDatabase.OpenRecordset(sql, dao::dbOpenSnapshot, {Variant(sourceId)}));
            if (!pReactivate) {
                // A fault in a row of Tasks is not turned into the history message; it leaves
                // through passOn.
                loadStoredRow(row, sameRow);
                return true;
            }
            // A history entry that another program wrote may lack what a task needs, or hold
            // what no task can: the user is told so, and no editor opens on a part of it.
            try {
                loadStoredRow(row, sameRow);
                loaded = true;
            } catch (const vb::VbError& error) {
                // Only faults of the stored values lead to the message. A database error, for
                // example, is thrown on, so that it is not reported as an unreadable entry.
                if (!isStoredValueFault(error.number())) throw;
            }
        }
        // Told once the row is closed: nothing stays open while the box waits for the user.
        if (!loaded) os::MsgBox(lggHistoryEntryUnreadable, os::msgbox::vbExclamation, {}, parentWidget());
        return loaded;
    });
}

// Copies one row into the controls. The order matters, because setting a value runs its control's
// handler, and the mail section passes on values that the password section has read before it.
void Form2::loadStoredRow(const editor::ClosingRecordset& row, bool sameRow) {
    // The kind first: its handler shows the page and builds the kind's lead-time units.
    const qint16 type = row["Type"].toInteger();
    // The Type column is used directly as a list index. The postponed kind has no standing item,
    // so it is added before it is selected.
    if (type == scheduler::ttPostponed) cmbType->addItem(lggPostponed);
    cmbType->setListIndex(type);
    // takeResult later compares this kind with the saved one to decide whether the task moves to
    // another list of the main window.
    LoadedType = type;

    // When to remind.
    const qint16 planned = row["PlannedOptions"].toInteger();
    opPlanned->setValue(planned);
    if (planned == scheduler::poBefore) {
        // Both columns hold list indexes, and the unit is chosen before the value.
        cmbBeforeType->setListIndex(row["BeforeType"].toInteger());
        cmbBeforeValue->setListIndex(row["BeforeValue"].toInteger());
    } else if (planned == scheduler::poAtSpecifiedTime) {
        const VbDate specified = row["SpecifiedTime"].toDate();
        DTPicker2->setValue(specified);
        cmbPHours->setText(twoDigits(vb::Hour(specified)));
        cmbPMinutes->setText(twoDigits(vb::Minute(specified)));
    }

    // The event period.
    const Variant start = row["StartTime"];
    const Variant end = row["EndTime"];
    if (scheduler::IsRepeatingType(type)) {
        // A Null start leaves the start controls as they are.
        if (!start.isNull()) {
            const VbDate startTime = start.toDate();
            // A yearly period is bounded by month and year alone, so it uses the two lists; the
            // other repeating kinds use a full date in the picker.
            if (type == scheduler::ttYearly) {
                cmbStartMonth->setListIndex(vb::Month(startTime) - 1);
                loadYear(cmbStartYear, vb::Year(startTime));
            } else {
                // The picker's range follows years_, so it has to be widened before the date is
                // set. If years_ ran from 2024 to 2034, a start in 2019 would lie outside the
                // range until then.
                widenYears(vb::Year(startTime));
                DTPicker3->setValue(startTime);
                // Only the hourly kind also bounds its period by an hour of the day.
                if (type == scheduler::ttHourly)
                    cmbStartHours->setText(editor::HourItem(vb::Hour(startTime), QStringLiteral(":00")));
            }
        }
        if (!end.isNull()) {
            const VbDate endTime = end.toDate();
            chEnd->setChecked(true);
            if (type == scheduler::ttYearly) {
                cmbEndMonth->setListIndex(vb::Month(endTime) - 1);
                loadYear(cmbEndYear, vb::Year(endTime));
            } else {
                widenYears(vb::Year(endTime));
                DTPicker4->setValue(endTime);
                if (type == scheduler::ttHourly)
                    cmbEndHours->setText(editor::HourItem(vb::Hour(endTime), QStringLiteral(":59")));
            }
        }
    }
    // Covers kinds without a period and periods without an end. The handler is called directly
    // because unticking a box that is already clear emits nothing.
    if (!scheduler::IsRepeatingType(type) || end.isNull()) {
        chEnd->setChecked(false);
        chEnd_Click();
    }

    // The schedule of the stored kind.
    const VbDate now = vb::Now();
    const QString line = textOf(row["Line"]);
    const auto setTime = [](controls::VbComboBox* hours, controls::VbComboBox* minutes, VbDate time) {
        hours->setText(twoDigits(vb::Hour(time)));
        minutes->setText(twoDigits(vb::Minute(time)));
    };
    // The interval lists hold plain numbers, so the stored value is set without padding.
    const auto setInterval = [&](controls::VbComboBox* list) { list->setText(row["Interval"].toString()); };
    switch (type) {
    case scheduler::ttHourly:
        loadBoxes(chMinutes, line, vb::Minute(now));
        setInterval(cmbHInterval);
        break;
    case scheduler::ttDaily:
        loadBoxes(chHours, line, vb::Hour(now));
        cmbDMinutes->setText(twoDigits(row["Minutes"].toInteger()));
        setInterval(cmbDInterval);
        break;
    case scheduler::ttWeekly:
        loadBoxes(chWeekdays, line, vb::Weekday(now, gFirstDayOfWeek));
        setTime(cmbWHours, cmbWMinutes, row["Time"].toDate());
        setInterval(cmbWInterval);
        break;
    case scheduler::ttMonthly: {
        setTime(cmbMHours, cmbMMinutes, row["Time"].toDate());
        setInterval(cmbMInterval);
        const Variant day = row["Day"];
        // A Day value marks the "Nth weekday" form: Day is the index of the ordinal and Line the
        // weekday's position from 1. Day 4 with Line "2" selects the last ordinal and weekday
        // index 1, the second day of the week as set by gFirstDayOfWeek.
        if (!day.isNull()) {
            chTheWeekDay->setChecked(true);
            cmbMWeekDayNumber->setListIndex(day.toInteger());
            cmbMWeekDay->setListIndex(Variant(line).toInteger() - 1);
            // This form uses no days of the month, so the tick for today is removed.
            chDays->setValue(vb::Day(now), 0);
        } else {
            // Without a Day value, Line lists the ticked days of the month.
            loadBoxes(chDays, line, vb::Day(now));
            chTheWeekDay->setChecked(false);
            chTheWeekDay_Click();
        }
        break;
    }
    case scheduler::ttYearly:
        loadBoxes(chMonths, line, vb::Month(now));
        setTime(cmbYHours, cmbYMinutes, row["Time"].toDate());
        cmbYDays->setText(twoDigits(row["Day"].toInteger()));
        setInterval(cmbYInterval);
        break;
    // The remaining kinds, the postponed one among them, happen once: a single Time column gives
    // both the calendar date and the clock time.
    default: {
        const VbDate time = row["Time"].toDate();
        MonthView1->setValue(time);
        setTime(cmbOHours, cmbOMinutes, time);
        break;
    }
    }

    fdNote->setPlainText(textOf(row["Note"]));
    // A reactivated entry becomes active whatever its history row says.
    chActive->setChecked(pReactivate || isSet(row["Active"]));

    // The task's own mail and sound settings, whatever its action.
    TaskEmailServer = textOf(row["EmailSMTPServer"]);
    // A Null port falls back to 25, the standard SMTP port, and a Null priority or format to 0.
    TaskEmailPort = mCommon::Nz(row["EmailPort"], qint32(25)).toLong();
    TaskEmailSender = textOf(row["EmailSender"]);
    TaskEmailRecipient = textOf(row["EmailRecipient"]);
    TaskEmailPriority = mCommon::Nz(row["EmailPriority"], qint16(0)).toInteger();
    TaskEmailFormat = mCommon::Nz(row["EmailFormat"], qint16(0)).toInteger();
    TaskEmailAuthentication = isSet(row["EmailAuthentication"]);
    TaskEmailUserName = textOf(row["EmailUserName"]);
    const Variant storedPassword = row["EmailPassword"];
    // A password held in the row itself is available at once, so TaskEmailPassword is ready when
    // setMailSettings needs it below.
    if (const std::optional<storage::StoredPassword> held = storage::passwordHeldInRow(storedPassword)) {
        storedPasswordRead(*held, sameRow);
    } else {
        // The secret store answers later: until then the password counts as unreadable (a
        // Save keeps the row's), and the box gets it when it comes.
        passwordUnreadable_ = sameRow;
        // The window may be gone when the answer comes. QPointer becomes null when the editor is
        // destroyed, and the callback then returns without touching it.
        storage::readStoredPassword(storedPassword, [editor = QPointer<Form2>(this), sameRow](
                                                        const storage::StoredPassword& password) {
            if (editor == nullptr) return;
            editor->storedPasswordRead(password, sameRow);
            // The task's password is kept in any case, but the box takes it only while the task's
            // own settings, option 1, are selected.
            if (editor->opEmail->value(1)) editor->showPasswordRead(password.password);
        });
    }
    TaskSoundPath = textOf(row["SoundPath"]);

    // The object to open or run.
    opFileFolder->setValue(isSet(row["TaskObjectIsFile"]) ? 0 : 1);
    opRunExplorer->setValue(isSet(row["TaskActionIsRun"]) ? 0 : 1);
    chAskBeforeActionTask->setChecked(isSet(row["TaskAskBeforeAction"]));
    fdObjectPath->setText(textOf(row["TaskObjectPath"]));

    // The mail settings the row chose: the preferences' or its own.
    if (isSet(row["EmailDefaultSettings"])) {
        setMailSettings(gEmailSMTPServer, gEmailSenderEmail, gEmailRecipientEmail, gEmailPort, gEmailPriority,
                        gEmailSMTPAuthentication, gEmailUsername, mRegSettings::EmailPassword(), gEmailFormat);
        opEmail->setValue(0);
        // The preferences' password may still be unread; preferencesPasswordRead then fills the
        // box when it arrives.
        if (mRegSettings::EmailPasswordUnknown())
            mRegSettings::WhenEmailPasswordRead(this, [this] { preferencesPasswordRead(); });
    } else {
        setMailSettings(TaskEmailServer, TaskEmailSender, TaskEmailRecipient, TaskEmailPort, TaskEmailPriority,
                        TaskEmailAuthentication, TaskEmailUserName, TaskEmailPassword, TaskEmailFormat);
        opEmail->setValue(1);
    }
    // Taken after either branch has filled the box. passwordToStore uses it to leave an unreadable
    // password alone while the box is unchanged, and showPasswordRead to detect typing.
    loadedPassword_ = txtPassword->text();
    chAskBeforeActionEmail->setChecked(isSet(row["EmailAskBeforeAction"]));
    txtSubject->setText(textOf(row["EmailSubject"]));
    txtMessage->setPlainText(textOf(row["EmailMessage"]));

    const qint16 soundType = row["SoundType"].toInteger();
    // The path is in place before the option is selected: type 1 shows the preferences' sound,
    // type 2 the task's own. Other types leave the field as it is.
    if (soundType == 1) fdDefaultSound->setText(gDefaultSound);
    else if (soundType == 2) fdDefaultSound->setText(TaskSoundPath);
    opSound->setValue(soundType);

    const Variant action = row["AcionType"];
    // Null becomes -1, which matches neither branch below, so the three action boxes keep their
    // state.
    const qint16 actionType = action.isNull() ? qint16(-1) : action.toInteger();
    if (actionType == 0) {
        // Type 0 means no action. The handlers are called directly because a box that was already
        // clear emits no signal.
        for (QCheckBox* box : {chEnableMessage, chEnableTask, chEnableEmail}) box->setChecked(false);
        chEnableMessage_Click();
        chEnableTask_Click();
        chEnableEmail_Click();
    } else if (actionType >= 1 && actionType <= 3) {
        QCheckBox* const switches[] = {chEnableMessage, chEnableTask, chEnableEmail};
        // Types 1 to 3 map to array positions 0 to 2, so type 2 ticks chEnableTask.
        switches[actionType - 1]->setChecked(true);
    }
}
