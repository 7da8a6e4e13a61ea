// The kind pages and the reminder timing: the kind switch, Check All and Uncheck All, the
// mirrored hour boxes, the monthly mode, the end switch, the interval labels, the reminder
// options and the lead-time lists.

#include "ui/editor/Form2.h"

#include "ui/editor/ScheduleSummary.h"
#include "ui/editor/ScopedFlag.h"

#include "core/ErrTrap.h"
#include "runtime/controls/CheckBoxArray.h"
#include "runtime/controls/DatePicker.h"
#include "runtime/controls/Mnemonics.h"
#include "runtime/controls/OptionButtonArray.h"
#include "runtime/controls/ScrollingPages.h"
#include "runtime/controls/VbComboBox.h"
#include "scheduler/TaskRecord.h"
#include "texts/InterfaceTexts.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

/// The reminder-timing frame's heights: 1455 twips shows the options 0 and 1 of a repeating
/// task, 3255 twips every option of a one-time task (15 twips per pixel).
constexpr int kShortTimingFrame = 1455 / 15;
constexpr int kTallTimingFrame = 3255 / 15;

/// The height the frame's shown rows need at least: under the roomier boxes of some styles
/// (Adwaita) more than the design's, and a box squeezed below its height is drawn as bare text,
/// without its frame and arrow.
int neededHeight(QWidget& frame) {
    for (QLayout* layout : frame.findChildren<QLayout*>()) layout->invalidate();
    return frame.minimumSizeHint().height();
}

/// How many lead-time units a kind offers: minutes for hourly, one more per kind after it, all
/// five for yearly and the one-time kinds.
int unitCount(int kind) { return std::min(kind + 1, 5); }

}  // namespace

void Form2::cmbType_Click() {
    ErrTrap::topLevel("Form2.cmbType_Click", {}, [&] {
        const int kind = cmbType->listIndex();
        const int rememberedUnit = cmbBeforeType->listIndex() > -1 ? cmbBeforeType->listIndex() : 0;
        cmbBeforeType->clear();
        if (kind >= 0) {
            showPartsOf(kind);
            fillUnits(kind);
            setTimingForKind(kind);
            cmbBeforeType->setListIndex(rememberedUnit <= cmbBeforeType->listCount() - 1 ? rememberedUnit : 0);
        }
        ShowResume();
        // The window follows the kind's parts by itself: it grows where they need more room
        // and keeps its size where they need less. A kind too wide for the work area beside the
        // summary puts the summary below it.
        if (!loading_ && pagesArea_->scrollsSideways()) stackGeneralColumns();
    });
}

void Form2::showPartsOf(int kind) {
    const int page = std::min(kind, int(scheduler::ttOnce));
    const bool repeating = scheduler::IsRepeatingType(static_cast<qint16>(kind));
    const bool hourly = kind == scheduler::ttHourly;
    const bool yearly = kind == scheduler::ttYearly;
    std::vector<std::pair<QWidget*, bool>> parts;
    QGroupBox* const pages[] = {pHourly, pDaily, pWeekly, pMonthly, pYearly, pOnce};
    for (int index = 0; index < 6; ++index) parts.emplace_back(pages[index], index == page);
    for (QWidget* repeatingPart : {static_cast<QWidget*>(bnCheckAll), static_cast<QWidget*>(bnUncheckAll),
                                   static_cast<QWidget*>(frmStartEnd)})
        parts.emplace_back(repeatingPart, repeating);
    // The short frame leaves the options 2 to 4 and the specified time out of view.
    for (QWidget* row : {static_cast<QWidget*>(opPlanned->button(2)), static_cast<QWidget*>(opPlanned->button(3)),
                         static_cast<QWidget*>(opPlanned->button(4)), static_cast<QWidget*>(DTPicker2),
                         static_cast<QWidget*>(GroupBox6)})
        parts.emplace_back(row, !repeating);
    for (QWidget* date : {static_cast<QWidget*>(DTPicker3), static_cast<QWidget*>(DTPicker4)}) parts.emplace_back(date, !yearly);
    for (QWidget* clock : {GroupBox11, GroupBox12}) parts.emplace_back(clock, hourly);
    for (QWidget* list : {cmbStartMonth, cmbStartYear, cmbEndMonth, cmbEndYear}) parts.emplace_back(list, yearly);
    // The parts that go are hidden before those that come are shown: a part shown lays out the
    // layouts above it at once, and the window, which keeps the widest size it has taken, would
    // keep the width of both kinds' parts together.
    for (const auto& [part, shown] : parts)
        if (!shown) part->setVisible(false);
    for (const auto& [part, shown] : parts)
        if (shown) part->setVisible(true);
}

void Form2::fillUnits(int kind) {
    const QString* units[] = {&lggBeforeListMinute, &lggBeforeListHour, &lggBeforeListDay, &lggBeforeListWeek,
                              &lggBeforeListMonth};
    for (int unit = 0; unit < unitCount(kind); ++unit) cmbBeforeType->addItem(*units[unit]);
}

void Form2::setTimingForKind(int kind) {
    const bool repeating = scheduler::IsRepeatingType(static_cast<qint16>(kind));
    for (int option = 2; option <= 4; ++option) opPlanned->button(option)->setEnabled(!repeating);
    Frame11->setFixedHeight(std::max(repeating ? kShortTimingFrame : kTallTimingFrame, neededHeight(*Frame11)));
    if (!repeating) return;
    if (opPlanned->chosen() >= scheduler::poAtSpecifiedTime) opPlanned->setValue(scheduler::poAtEvent);
    const bool yearly = kind == scheduler::ttYearly;
    controls::nameField(*Label27, yearly ? static_cast<QWidget&>(*cmbStartMonth) : static_cast<QWidget&>(*DTPicker3));
}

void Form2::bnCheckAll_Click() {
    ErrTrap::topLevel("Form2.bnCheckAll_Click", {}, [&] {
        {
            const editor::ScopedFlag running(checkAllRunning_);
            CheckAll(true);
        }
        ShowResume();
    });
}

void Form2::bnUncheckAll_Click() {
    ErrTrap::topLevel("Form2.bnUncheckAll_Click", {}, [&] {
        {
            const editor::ScopedFlag running(checkAllRunning_);
            CheckAll(false);
        }
        ShowResume();
    });
}

void Form2::CheckAll(bool mode) {
    ErrTrap::passOn("Form2.CheckAll(mode)", ErrTrap::args(mode), [&] {
        // Every box at once: the summary is built once afterwards, and no other event runs in
        // between (this window might close under the loop).
        controls::CheckBoxArray* boxes = nullptr;
        switch (cmbType->listIndex()) {
        case scheduler::ttHourly: boxes = chMinutes; break;
        case scheduler::ttDaily: boxes = chHours; break;
        case scheduler::ttWeekly: boxes = chWeekdays; break;
        case scheduler::ttMonthly: boxes = chDays; break;
        case scheduler::ttYearly: boxes = chMonths; break;
        default: return;
        }
        for (int index = boxes->first(); index <= boxes->last(); ++index) boxes->setValue(index, mode ? 1 : 0);
    });
}

void Form2::chHours_Click(int Index) {
    ErrTrap::topLevel("Form2.chHours_Click(Index)", ErrTrap::args(Index), [&] {
        chHours12->setValue(Index, chHours->value(Index));
        ShowResume();
    });
}

void Form2::chHours12_Click(int Index) {
    ErrTrap::topLevel("Form2.chHours12_Click(Index)", ErrTrap::args(Index), [&] {
        chHours->setValue(Index, chHours12->value(Index));
    });
}

void Form2::chTheWeekDay_Click() {
    ErrTrap::topLevel("Form2.chTheWeekDay_Click", {}, [&] {
        const bool nthWeekday = chTheWeekDay->isChecked();
        cmbMWeekDayNumber->setEnabled(nthWeekday);
        cmbMWeekDay->setEnabled(nthWeekday);
        chDays->setEnabled(!nthWeekday);
        ShowResume();
    });
}

void Form2::chEnd_Click() {
    ErrTrap::topLevel("Form2.chEnd_Click", {}, [&] {
        const bool hasEnd = chEnd->isChecked();
        for (QWidget* picker : {static_cast<QWidget*>(DTPicker4), static_cast<QWidget*>(cmbEndHours),
                                static_cast<QWidget*>(cmbEndHours12), static_cast<QWidget*>(cmbEndAMPM),
                                static_cast<QWidget*>(cmbEndMonth), static_cast<QWidget*>(cmbEndYear)})
            picker->setEnabled(hasEnd);
        ShowResume();
    });
}

void Form2::intervalChanged(int kind) {
    static const char* const names[] = {"Form2.cmbHInterval_Click", "Form2.cmbDInterval_Click",
                                        "Form2.cmbWInterval_Click", "Form2.cmbMInterval_Click",
                                        "Form2.cmbYInterval_Click"};
    ErrTrap::topLevel(names[kind], {}, [&] {
        ShowResume();
        updateIntervalLabel(kind);
    });
}

void Form2::updateIntervalLabel(int kind) {
    controls::VbComboBox* const lists[] = {cmbHInterval, cmbDInterval, cmbWInterval, cmbMInterval, cmbYInterval};
    QLabel* const labels[] = {Label20, Label18, Label26, Label24, Label22};
    if (lists[kind]->listIndex() < 0) return;
    labels[kind]->setText(editor::IntervalUnitText(kind, lists[kind]->text().toInt()));
}

void Form2::opPlanned_Click(int Index) {
    ErrTrap::topLevel("Form2.opPlanned_Click(Index)", ErrTrap::args(Index), [&] {
        // Option 4, like option 3, uses neither the lead time nor the specified time.
        const bool lead = Index == scheduler::poBefore;
        const bool specified = Index == scheduler::poAtSpecifiedTime;
        cmbBeforeType->setEnabled(lead);
        cmbBeforeValue->setEnabled(lead);
        for (QWidget* picker : {static_cast<QWidget*>(DTPicker2), static_cast<QWidget*>(cmbPHours),
                                static_cast<QWidget*>(cmbPHours12), static_cast<QWidget*>(cmbPMinutes),
                                static_cast<QWidget*>(cmbPAMPM)})
            picker->setEnabled(specified);
        ShowResume();
    });
}

void Form2::cmbBeforeType_Click() {
    ErrTrap::topLevel("Form2.cmbBeforeType_Click", {}, [&] {
        const int amount = cmbBeforeValue->listIndex();
        cmbBeforeValue->clear();
        for (int value = 0; value <= 59; ++value) cmbBeforeValue->addItem(QString::number(value));
        if (amount > -1 && cmbBeforeValue->listCount() >= amount + 1) cmbBeforeValue->setListIndex(amount);
        else cmbBeforeValue->setText(QStringLiteral("0"));
        ShowResume();
    });
}
