// The remind-later menu editor (the remind-later page): the active list on the left, every
// choice on the right. The buttons change only the active list; OK or Apply stores it, except
// Restore defaults, which puts the default menu in force at once.

#include "ui/options/Form4.h"

#include "app/mRegSettings.h"
#include "core/ErrTrap.h"
#include "core/PreferenceState.h"
#include "runtime/controls/RuleRows.h"
#include "runtime/vb/Settings.h"

#include <QListWidget>
#include <QScrollBar>

namespace {

/// Applies an editing step to the active list's rows and shows the result; a step that
/// changes nothing leaves the list (and where it is scrolled to) alone.
template <class Step>
void editRows(QListWidget* list, Step&& step) {
    options::LaterMenuRows rows = Form4::laterMenuRowsOf(list);
    const options::LaterMenuRows before = rows;
    step(rows);
    if (rows != before) Form4::showLaterMenuRows(list, rows);
}

}  // namespace

void Form4::showLaterMenuRows(QListWidget* list, const options::LaterMenuRows& rows) {
    const int scrolled = list->verticalScrollBar()->value();
    list->clear();
    for (const options::LaterMenuRow& row : rows) {
        auto* item = new QListWidgetItem(row.caption, list);
        item->setData(Qt::UserRole, row.id);
        if (row.isSeparator()) controls::markAsRule(*item);
        item->setSelected(row.selected);
    }
    list->verticalScrollBar()->setValue(scrolled);
    // At least as wide as its longest choice: a window short of room never cuts the choices.
    list->setMinimumWidth(list->sizeHintForColumn(0) + 2 * list->frameWidth() + list->verticalScrollBar()->sizeHint().width());
}

options::LaterMenuRows Form4::laterMenuRowsOf(const QListWidget* list) {
    options::LaterMenuRows rows;
    for (int i = 0; i < list->count(); ++i) {
        const QListWidgetItem* item = list->item(i);
        rows.append({item->data(Qt::UserRole).toInt(), item->text(), item->isSelected()});
    }
    return rows;
}

void Form4::LoadLaterMenu() {
    ErrTrap::passOn("Form4.LoadLaterMenu", {}, [&] {
        showLaterMenuRows(lstMenuWork, options::LaterMenuRowsOf(gLaterMenuItems));
    });
}

void Form4::SaveLaterMenu() {
    ErrTrap::passOn("Form4.SaveLaterMenu", {}, [&] {
        const std::optional<QString> items = options::LaterMenuItemsOf(laterMenuRowsOf(lstMenuWork));
        if (!items) return;  // an empty menu is never stored
        gLaterMenuItems = *items;
        vb::SaveSetting(mRegSettings::kProgramTitle, mRegSettings::kPreferencesSection,
                        QStringLiteral("LaterMenuItems"), gLaterMenuItems);
    });
}

void Form4::bnToLeft_Click() {
    ErrTrap::topLevel("Form4.bnToLeft_Click", {}, [&] {
        options::LaterMenuRows choices = laterMenuRowsOf(lstMenuSet);
        editRows(lstMenuWork, [&](options::LaterMenuRows& active) { options::AddSelected(choices, active); });
        lstMenuSet->clearSelection();
    });
}

void Form4::bnRemove_Click() {
    ErrTrap::topLevel("Form4.bnRemove_Click", {}, [&] {
        editRows(lstMenuWork, options::RemoveSelected);
    });
}

void Form4::bnMultiUp_Click() {
    ErrTrap::topLevel("Form4.bnMultiUp_Click", {}, [&] {
        editRows(lstMenuWork, options::MoveSelectedUp);
    });
}

void Form4::bnMultiDown_Click() {
    ErrTrap::topLevel("Form4.bnMultiDown_Click", {}, [&] {
        editRows(lstMenuWork, options::MoveSelectedDown);
    });
}

void Form4::bnRestoreDefaults_Click() {
    ErrTrap::topLevel("Form4.bnRestoreDefaults_Click", {}, [&] {
        // The live menu changes now; the stored setting waits for OK or Apply.
        gLaterMenuItems = mRegSettings::kDefaultLaterMenuItems;
        LoadLaterMenu();
    });
}
