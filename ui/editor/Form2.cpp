// The editor window as a whole: its load in the fixed order, closing, the list of open
// editors, the captions, and the relabelling after a change of the interface language.

#include "ui/editor/Form2.h"

#include "ui/editor/ScheduleSummary.h"
#include "ui/editor/ScopedFlag.h"

#include "app/mRegSettings.h"
#include "core/ErrTrap.h"
#include "core/ProgramState.h"
#include "platform/mAnimateWindow.h"
#include "runtime/controls/CheckBoxArray.h"
#include "runtime/controls/Mnemonics.h"
#include "runtime/controls/MonthView.h"
#include "runtime/controls/OptionButtonArray.h"
#include "runtime/controls/VbComboBox.h"
#include "runtime/controls/WindowTeardown.h"
#include "runtime/os/WindowFrame.h"
#include "scheduler/TaskRecord.h"
#include "storage/StorageState.h"
#include "texts/InterfaceTexts.h"
#include "texts/SentenceWords.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>

namespace {

QList<Form2*>& liveEditors() {
    static QList<Form2*> editors;
    return editors;
}

}  // namespace

Form2::Form2(QWidget* owner) : QDialog(owner) {
    setAttribute(Qt::WA_DeleteOnClose);
    buildWindow();
    // The groups never change after this: the handlers keep references to them.
    clocks_ = {
        {"O", cmbOHours, cmbOHours12, cmbOAMPM, {}},
        {"P", cmbPHours, cmbPHours12, cmbPAMPM, {}},
        {"W", cmbWHours, cmbWHours12, cmbWAMPM, {}},
        {"M", cmbMHours, cmbMHours12, cmbMAMPM, {}},
        {"Y", cmbYHours, cmbYHours12, cmbYAMPM, {}},
        {"Start", cmbStartHours, cmbStartHours12, cmbStartAMPM, QStringLiteral(":00")},
        {"End", cmbEndHours, cmbEndHours12, cmbEndAMPM, QStringLiteral(":59")},
    };
    connectHandlers();
    connectClockGroups();
    liveEditors().append(this);
}

Form2::~Form2() {
    liveEditors().removeAll(this);
    // The port box's check must not run as the window goes.
    controls::disconnectChildren(*this);
}

QList<Form2*> Form2::openEditors() { return liveEditors(); }

bool Form2::isAnyOpen() { return !liveEditors().isEmpty(); }

void Form2::Show() {
    Form_Load();
    if (!FormLoaded) {
        // A window whose load failed must not be able to save a half-loaded task: the error
        // has been reported, and the window goes without being shown.
        liveEditors().removeAll(this);
        deleteLater();
        return;
    }
    Timer1->start();
    show();
}

void Form2::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Before its first showing the parts of the kinds not chosen still count in some styles'
    // measures (the window came out as wide as all kinds together): shown, it fits once more,
    // before it appears on the screen.
    if (fittedAsShown_) return;
    fittedAsShown_ = true;
    fitToContents();
    // Placed anew at the size it shows with: the placement at the load kept the wider window
    // within the work area and moved it from where the user had left it.
    mRegSettings::GetWindowConfig(this);
}

void Form2::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // Grown while open (another kind's parts, a longer text): it stays within the work area.
    if (isVisible()) os::keepWithinWorkArea(*os::frameOf(this));
}

void Form2::Form_Load() {
    ErrTrap::topLevel("Form2.Form_Load", {}, [&] {
        if (!runLoad()) return;
        loadedSchedule_ = scheduleSettings();
        loadedAction_ = actionSettings();
        // The placement and the marks come after the load; until then the window is not usable.
        FormLoaded = true;
        mRegSettings::GetWindowConfig(this);
        WindowLoaded = true;
    });
}

bool Form2::runLoad() {
    is24Hour_ = gIs24Hour;
    MonthView1->setFirstDayOfWeek(gFirstDayOfWeek);
    SetCaptions();
    fillPriorityAndFormatLists();
    applyReadOnlyRestriction();
    // Every value set from here on runs its control's handling; the summary is built once,
    // after the last value is in place.
    loading_ = true;
    IniMinutes();
    IniHours();
    IniWeekdays();
    IniDays();
    IniMonths();
    IniStartEnd();
    IniMWeekDays();
    IniOthers();
    fillKindList(false);
    setStartValues();
    if (pID == 0) setNewTaskDefaults();
    else if (!LoadNode()) return false;
    loading_ = false;
    ShowResume();
    ShowCurrentTime();
    controls::assignMnemonics(*this);
    fitToContents();
    return true;
}

void Form2::applyReadOnlyRestriction() {
    if (gNotConnected || !gReadOnly) return;
    bnSave->setEnabled(false);
}

void Form2::fillKindList(bool withPostponed) {
    for (const QString* kind : {&lggHourly, &lggDaily, &lggWeekly, &lggMonthly, &lggYearly, &lggOnce})
        cmbType->addItem(*kind);
    if (withPostponed) cmbType->addItem(lggPostponed);
}

void Form2::fillPriorityAndFormatLists() {
    for (const QString* priority : {&lggNormal, &lggHigh, &lggLow}) cmbPriority->addItem(*priority);
    for (const QString* format : {&lggPlainText, &lggHtml}) cmbMailFormat->addItem(*format);
}

void Form2::bnCancel_Click() {
    ErrTrap::topLevel("Form2.bnCancel_Click", {}, [&] {
        // While the secret store has still to answer, Cancel gives the save up and leaves the
        // edits in the window; otherwise it closes the window.
        if (pendingSave_) return abandonSave();
        close();
    });
}

void Form2::reject() { bnCancel_Click(); }

void Form2::closeEvent(QCloseEvent* event) {
    pendingSave_.reset();  // a save that waits for the secret store is given up
    Form_Unload();
    event->accept();
    // Closed is gone for the program, although the window is deleted only later: nothing asks
    // it again about its edits, and a new task may be opened at once.
    liveEditors().removeAll(this);
}

void Form2::Form_Unload() {
    ErrTrap::topLevel("Form2.Form_Unload(Cancel)", {}, [&] {
        Timer1->stop();
        if (!FormLoaded) return;
        mRegSettings::SaveWindowConfig(this);
        if (isVisible()) mAnimateWindow::AnimClose(this);
    });
}

void Form2::SetCaptions() {
    setWindowTitle(lggReminderSettings);
    TabControl1->setTabText(0, lggGeneral);
    TabControl1->setTabText(1, lggAdvanced);
    Label13->setText(lggReminderTypeColon);
    chActive->setText(lggReminderIsActive);
    bnCheckAll->setText(lggCheckAll);
    bnUncheckAll->setText(lggUncheckAll);
    for (QGroupBox* page : {pHourly, pDaily, pWeekly, pMonthly, pYearly, pOnce}) page->setTitle(lggEventDateAndTime);
    Frame11->setTitle(lggReminderDateAndTime);
    const QString* planned[] = {&lggExactly, &lggRemind, &lggSpecifiedTime, &lggRemindAtNextStartup,
                                &lggRemindAtEachStartup};
    for (int index = 0; index < 5; ++index) opPlanned->setCaption(index, *planned[index]);
    Label15->setText(lggBefore);
    for (QLabel* time : {Label11, Label9, Label5, Label6, Label10}) time->setText(lggTimeColon);
    frmStartEnd->setTitle(lggEventPeriod);
    Label27->setText(lggStart);
    chEnd->setText(lggEnd);
    Frame8->setTitle(lggCurrentDateAndTime);
    Frame13->setTitle(lggSettingsSummary);
    chEnableMessage->setText(lggEnableReminderMessage);
    lblNote->setText(lggMessageColon);
    Frame1->setTitle(lggMinutes);
    Frame2->setTitle(lggHours);
    Frame6->setTitle(lggAMHours);
    Frame7->setTitle(lggPMHours);
    Label1->setText(lggMinutesColon);
    Frame5->setTitle(lggWeekDays);
    Frame4->setTitle(lggMonthDays);
    Frame3->setTitle(lggMonths);
    Label8->setText(lggDayColon);
    Label19->setText(lggIntervalEveryHour);
    Label17->setText(lggIntervalEveryDay);
    Label25->setText(lggIntervalEveryWeek);
    Label23->setText(lggIntervalEveryMonth);
    Label21->setText(lggIntervalEveryYear);
    Label20->setText(texts::wordInSentence(lggIntervalHour));
    Label18->setText(texts::wordInSentence(lggIntervalDay));
    Label26->setText(texts::wordInSentence(lggIntervalWeek));
    Label24->setText(texts::wordInSentence(lggIntervalMonth));
    Label22->setText(texts::wordInSentence(lggIntervalYear));
    GroupBox2->setTitle(lggTask);
    chEnableTask->setText(lggEnable);
    GroupBox14->setTitle(lggObject);
    opFileFolder->setCaption(0, lggFile);
    opFileFolder->setCaption(1, lggFolder);
    GroupBox15->setTitle(lggAction);
    opRunExplorer->setCaption(0, lggRun);
    opRunExplorer->setCaption(1, lggOpenInExplorer);
    chAskBeforeActionTask->setText(lggAskBeforeAction);
    bnTaskTest->setText(lggTest);
    GroupBox1->setTitle(lggEmail);
    chEnableEmail->setText(lggEnable);
    opEmail->setCaption(0, lggDefaultSettings);
    opEmail->setCaption(1, lggSpecifiedSettings);
    lblServer->setText(lggSMTPServer);
    lblPort->setText(lggPort);
    lblFrom->setText(lggSenderEmail);
    lblTo->setText(lggRecipientEmail);
    lblSubject->setText(lggSubject);
    lblEmailMessage->setText(lggEmailMessage);
    chAskBeforeActionEmail->setText(lggAskBeforeAction);
    fraOptions->setTitle(lggOptions);
    lblPriority->setText(lggPriority);
    lblMailFormat->setText(lggMailFormat);
    chAuthentication->setText(lggSMTPAuthentication);
    lblUsername->setText(lggUsername);
    lblPassword->setText(lggPassword);
    cmbTest->setText(lggSendTestEmail);
    GroupBox3->setTitle(lggSound);
    opSound->setCaption(0, lggNoSound);
    opSound->setCaption(1, lggDefaultSound);
    opSound->setCaption(2, lggSelectedSound);
    bnPlay->setText(lggPlay);
    bnSave->setText(lggSave);
    bnCancel->setText(lggCancel);
    lblSaving_->setText(lggSavingTaskPassword);
}

void Form2::Relabel() {
    ErrTrap::topLevel("Form2.Relabel", {}, [&] {
        SetCaptions();
        const editor::ScopedFlag relabelling(relabelling_);
        // The kind list keeps its items (six, or seven with a postponed task) in the new
        // language; choosing the kind again rebuilds the lead-time units by the kind's own
        // rules and keeps the chosen unit and amount.
        const int kind = cmbType->listIndex();
        const bool withPostponed = cmbType->listCount() > scheduler::ttPostponed;
        cmbType->clear();
        fillKindList(withPostponed);
        if (kind >= 0) cmbType->setListIndex(kind);
        const int occurrence = cmbMWeekDayNumber->listIndex();
        cmbMWeekDayNumber->clear();
        for (const QString* ordinal : {&lggFirst, &lggSecond, &lggThird, &lggFourth, &lggLast})
            cmbMWeekDayNumber->addItem(*ordinal);
        if (occurrence >= 0) cmbMWeekDayNumber->setListIndex(occurrence);
        // The names of weekdays and months are the interface's too; each list keeps its choice.
        IniWeekdays();
        IniMonths();
        const auto renamed = [](controls::VbComboBox* list, int count, const auto& name) {
            const int chosen = list->listIndex();
            list->clear();
            for (int n = 1; n <= count; ++n) list->addItem(name(n));
            if (chosen >= 0) list->setListIndex(chosen);
        };
        renamed(cmbMWeekDay, 7, [](int k) { return editor::WeekdayName(k, gFirstDayOfWeek); });
        for (controls::VbComboBox* list : {cmbStartMonth, cmbEndMonth})
            renamed(list, 12, [](int month) { return editor::MonthName(month); });
        // The priority and the format are chosen again without it counting as an edit of the
        // mail settings: the settings choice stays.
        const int priority = cmbPriority->listIndex();
        const int format = cmbMailFormat->listIndex();
        cmbPriority->clear();
        cmbMailFormat->clear();
        fillPriorityAndFormatLists();
        if (priority >= 0) cmbPriority->setListIndex(priority);
        if (format >= 0) cmbMailFormat->setListIndex(format);
        for (int repeating = 0; repeating <= 4; ++repeating) updateIntervalLabel(repeating);
        ShowResume();
        ShowCurrentTime();
        controls::assignMnemonics(*this);
        // Every text is in the new language now: the window takes the size they need.
        fitToContents();
    });
}
