#pragma once
// The main window's four lists on a real task database: rows of TasksShow and TasksLog added
// directly, the user's regional settings, and the lists read back as the user sees them.

#include "MainWindowFixture.h"

#include "core/PreferenceState.h"
#include "runtime/controls/ReportList.h"
#include "ui/main/TaskEntries.h"
#include "runtime/os/LocaleInfo.h"

#include <QAbstractItemModel>
#include <QFont>
#include <QLocale>
#include <QTreeView>

namespace maintest {

/// The fields of a TasksShow or TasksLog row; unnamed ones stay Null.
inline TaskRow occurrence(int type, int action, vb::VbDate event, vb::VbDate executed, const vb::Variant& planned) {
    TaskRow row;
    row.set(QStringLiteral("TaskID"), qint32(1))
        .set(QStringLiteral("Type"), qint16(type))
        .set(QStringLiteral("AcionType"), qint16(action))
        .set(QStringLiteral("EventTime"), event)
        .set(QStringLiteral("ExecutedTime"), executed)
        .set(QStringLiteral("PlannedTime"), planned)
        .set(QStringLiteral("PlannedOptions"), qint16(0));
    return row;
}

class ListsTest : public MainWindowTest {
protected:
    ListsTest() {
        gFirstDayOfWeek = vb::vbSunday;
        gDefaultSound = QStringLiteral("/opt/quillaby/Sounds/sound_01.mp3");
    }
    ~ListsTest() override { QLocale::setDefault(previousLocale_); }

    /// Adds a row to TasksShow or TasksLog and returns its ID.
    qint32 addRow(const char* table, const TaskRow& row) const { return db.addTo(QLatin1String(table), row); }
    /// The same row in both tables.
    void addDueAndHistory(const TaskRow& row) const {
        addRow("TasksShow", row);
        addRow("TasksLog", row);
    }

    /// The user's regional settings: en_US (12-hour clock, weeks from Sunday) or de_DE (24-hour
    /// clock, weeks from Monday).
    void useRegion(bool german) {
        const QLocale locale = german ? QLocale(QLocale::German, QLocale::Germany) : QLocale(QLocale::English, QLocale::UnitedStates);
        QLocale::setDefault(locale);
        os::services().setLocale(std::make_shared<os::QtLocaleInfo>(locale));
        gFirstDayOfWeek = german ? vb::vbMonday : vb::vbSunday;
    }

    /// The row of task `tag` in a task list as the list draws it; nothing when it has none.
    static std::optional<mainwindow::ListRow> taskRowOf(const controls::ReportList& list, qint32 tag) {
        const auto& tasks = dynamic_cast<const mainwindow::TaskEntries&>(list.entries());
        const std::optional<int> entry = tasks.findTask(tag);
        if (!entry) return std::nullopt;
        return tasks.rowAt(*entry);
    }
    /// How many tasks a task list holds, shown or hidden.
    static int taskCount(const controls::ReportList& list) {
        return dynamic_cast<const mainwindow::TaskEntries&>(list.entries()).taskCount();
    }
    /// The shown row of task `tag`; -1 when it has none.
    static int taskRowIndex(const controls::ReportList& list, qint32 tag) {
        const std::optional<int> entry = list.entries().find(tag);
        return entry ? list.entryRow(*entry) : -1;
    }
    /// What the cells of an entry show, items 0 to `items` - 1 joined by " | ".
    static std::string captions(const controls::ReportList& list, int entry, int items) {
        QStringList texts;
        for (int i = 0; i < items; ++i) texts.append(list.entries().cellOf(entry, i).caption);
        return texts.join(QStringLiteral(" | ")).toStdString();
    }
    /// The captions of a task row's cells, joined by " | " (a standard string: readable in failures).
    static std::string captions(const mainwindow::ListRow& row) {
        QStringList texts;
        for (const mainwindow::ListCell& cell : row.cells) texts.append(cell.caption);
        return texts.join(QStringLiteral(" | ")).toStdString();
    }
    /// Whether the list draws the cell of a shown row at column `position` struck through.
    static bool struckThrough(const controls::ReportList& list, int row, int position) {
        const QAbstractItemModel* model = list.view()->model();
        return model->index(row, position).data(Qt::FontRole).value<QFont>().strikeOut();
    }

private:
    QLocale previousLocale_;
};

}  // namespace maintest
