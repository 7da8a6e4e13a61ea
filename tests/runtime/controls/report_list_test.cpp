// The report list: columns out of item order and hidden columns, records versus rows, sorting
// by value, saved layouts, the user's events and the cell style hook.

#include "runtime/controls/ReportEntries.h"
#include "runtime/controls/ReportList.h"
#include "runtime/controls/ReportSortKey.h"
#include "runtime/vb/VbError.h"
#include "tests/runtime/controls/QtPrinting.h"
#include "tests/runtime/controls/ReportListFixture.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFont>
#include <QHeaderView>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

namespace {

using controls::ReportList;
using controls::ReportRecord;
using namespace testcontrols;

// Drives a ReportList as an application and its user would, and reads the outcome back through
// rows, model, header and signals. Each test sets up the columns, adds records or installs a
// ReportEntries, and calls populate(), which turns them into rows. Changes of record order, sort
// column or visibility reach the rows only at the next populate(), while a removal or a click on a
// header acts at once. A position is a model column and an item an index within a record; they
// differ for 3 and 4. The event tests share a fixture that shows the list and logs its signals as
// text.
QList<qint32> rowTags(const ReportList& list) {
    QList<qint32> tags;
    for (int row = 0; row < list.rowCount(); ++row) tags.append(list.rowRecord(row).tag());
    return tags;
}

// Reads the display role through the view's model, so the test sees what the view is given and not
// what the record stores. The position is the model column, which need not be the item's index.
QString cellText(const ReportList& list, int row, int position) {
    return list.view()->model()->index(row, position).data().toString();
}

TEST(ReportList, ColumnsShowTheirItemsInTheOrderAddedAndHiddenColumnsStayHidden) {
    ReportList list;
    addDueColumns(list);
    addRecord(list, 7);
    list.populate();

    const QHeaderView* header = list.view()->header();
    QStringList captions;
    // Goes from left to right as the user sees the columns. Captions and hidden state are asked
    // for by logical index, so each visual index is translated first.
    for (int visual = 0; visual < header->count(); ++visual) {
        if (!header->isSectionHidden(header->logicalIndex(visual))) {
            captions << list.column(header->logicalIndex(visual)).caption();
        }
    }
    EXPECT_EQ(captions, (QStringList{{}, "Reminder Type", "Event Time", "Scheduled Reminder", "Real Reminder", "Active"}));
    // Position 3 shows item 4 and position 4 item 3.
    EXPECT_EQ(cellText(list, 0, 3), QStringLiteral("planned 7"));
    EXPECT_EQ(cellText(list, 0, 4), QStringLiteral("real 7"));
    EXPECT_EQ(list.view()->model()->index(0, 5).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    // The data column is never shown, also not through a layout that gives it a width.
    EXPECT_TRUE(header->isSectionHidden(6));
    EXPECT_TRUE(list.loadLayout(QStringLiteral("ReportLayout/1;sort=-1;0=0,18;1=1,90;2=2,170;3=3,150;4=4,150;5=5,40;6=6,300")));
    EXPECT_TRUE(header->isSectionHidden(6));
    // Hiding the column takes nothing from the record: the item can still be read by code that
    // needs its data.
    EXPECT_EQ(list.records().at(0).item(kData).caption(), QStringLiteral("/data/7"));
}

TEST(ReportList, RowsAreTheVisibleRecordsSortedByValueNotCaption) {
    ReportList list;
    addDueColumns(list);
    // Captions sort the other way round than the dates.
    addRecord(list, 1, vb::DateTimeSerial(2024, 3, 1, 9, 0)).item(kEvent).setCaption(QStringLiteral("a"));
    addRecord(list, 2, vb::DateTimeSerial(2024, 2, 15, 9, 0)).item(kEvent).setCaption(QStringLiteral("b"));
    addRecord(list, 3, vb::DateTimeSerial(2025, 1, 2, 9, 0)).item(kEvent).setCaption(QStringLiteral("c"));
    // The reference is used again after several populate() calls, so the test also relies on
    // records staying where they are while rows are rebuilt.
    ReportRecord& hidden = addRecord(list, 4, vb::DateTimeSerial(2020, 1, 1, 9, 0));
    hidden.setVisible(false);

    list.populate();
    EXPECT_EQ(rowTags(list), (QList<qint32>{1, 2, 3}));  // record order without a sort column
    list.setSortColumn(2);
    list.populate();
    // February 2024, March 2024, January 2025 gives tags 2, 1, 3. Sorting by the captions a, b, c
    // would have given 1, 2, 3.
    EXPECT_EQ(rowTags(list), (QList<qint32>{2, 1, 3}));
    list.setSortColumn(2, false);
    list.populate();
    EXPECT_EQ(rowTags(list), (QList<qint32>{3, 1, 2}));

    // The hidden record has no row but is still walked with the others.
    EXPECT_EQ(list.rowOf(hidden), -1);
    QList<qint32> walked;
    for (const ReportRecord& record : list.records()) walked.append(record.tag());
    EXPECT_EQ(walked, (QList<qint32>{1, 2, 3, 4}));
    hidden.setVisible(true);
    EXPECT_EQ(list.rowCount(), 3);  // shows only after populate()
    list.populate();
    // The sort is still descending and the record shown again has the earliest date, 2020, so it
    // comes last although nothing else moved.
    EXPECT_EQ(rowTags(list), (QList<qint32>{3, 1, 2, 4}));
}

// Puts one value of each kind into the same column, in a record order that matches neither
// expected result, so that only the comparison of values can produce the order.
TEST(ReportList, ValuesOfMixedKindsHaveOneOrderAndEqualValuesKeepRecordOrder) {
    const vb::VbDate date = vb::DateTimeSerial(2024, 5, 1, 8, 0);
    struct Case {
        qint32 tag;
        vb::Variant value;
        QString caption;
    };
    // Empty first, then numbers, dates, text; an Empty value sorts by its caption.
    const Case cases[] = {
        {1, QStringLiteral("b"), {}},           {2, vb::Variant(), QStringLiteral("At startup")},
        {3, date, {}},                          {4, vb::Variant(qint32{5}), {}},
        {5, vb::Variant(), {}},                 {6, QStringLiteral("A"), {}},
        {7, vb::Variant(qint32{5}), {}},        {8, vb::Variant(true), {}},
    };
    ReportList list;
    addDueColumns(list);
    for (const Case& c : cases) {
        auto& item = addRecord(list, c.tag).item(kType);
        item.setValue(c.value);
        // A case without a caption gets the one its value would show by default. Only tag 2 has an
        // Empty value with a caption of its own, which places it among the texts: "A", "At
        // startup", "b".
        item.setCaption(c.caption.isEmpty() ? controls::defaultCaption(c.value) : c.caption);
    }
    list.setSortColumn(1);
    list.populate();
    // True is -1, so it comes before 5; 4 and 7 are equal and keep their order.
    EXPECT_EQ(rowTags(list), (QList<qint32>{5, 8, 4, 7, 3, 6, 2, 1}));
    list.setSortColumn(1, false);
    list.populate();
    // Not simply the ascending list read backwards: 4 still stands before 7, because equal values
    // keep the record order in both directions.
    EXPECT_EQ(rowTags(list), (QList<qint32>{1, 2, 6, 3, 4, 7, 8, 5}));
}

TEST(ReportList, TheUserSortsByClickingAHeaderAndAgainReverses) {
    ReportList list;
    addDueColumns(list);
    addRecord(list, 1, vb::DateSerial(2024, 3, 1));
    addRecord(list, 2, vb::DateSerial(2024, 1, 1));
    list.populate();
    // The clicks below need real section positions and a header height, so the list is shown
    // before they are worked out.
    list.show();
    QHeaderView* header = list.view()->header();
    // The sort mark takes room in the headers: the column is found anew for each click.
    const auto eventHeader = [header] { return QPoint(header->sectionViewportPosition(2) + 5, header->height() / 2); };
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, eventHeader());
    // No populate() stands between the click and this check: a sort by the user rearranges the
    // rows itself, unlike setSortColumn().
    EXPECT_EQ(rowTags(list), (QList<qint32>{2, 1}));
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, eventHeader());
    EXPECT_EQ(rowTags(list), (QList<qint32>{1, 2}));
    EXPECT_EQ(list.sortColumn(), 2);
    EXPECT_FALSE(list.sortAscending());
}

TEST(ReportList, ALayoutRoundTripsAndATextThatDoesNotFitIsIgnored) {
    ReportList first;
    addDueColumns(first);
    // moveSection() takes visual positions, from 4 to 3. The columns still stand in their first
    // order here, so it is logical column 4 that moves.
    first.view()->header()->moveSection(4, 3);  // the user drags "Real Reminder" before "Scheduled"
    first.column(2).setWidth(222);
    first.setSortColumn(3, false);
    // The text holds a version, the sort and then one entry per column in the form
    // column=order,width; sort=-1 stands for no sort column.
    const QString saved = first.saveLayout();

    ReportList second;
    addDueColumns(second);
    addRecord(second, 1);
    second.populate();
    EXPECT_TRUE(second.loadLayout(saved));
    // Saving what was just loaded must give the same text again. The checks after it look at the
    // single settings, so a setting missing from both texts would still be noticed.
    EXPECT_EQ(second.saveLayout(), saved);
    EXPECT_EQ(second.view()->header()->visualIndex(4), 3);
    EXPECT_EQ(second.column(2).width(), 222);
    EXPECT_EQ(second.sortColumn(), 3);
    EXPECT_FALSE(second.sortAscending());

    // A layout never resizes a fixed column.
    EXPECT_TRUE(second.loadLayout(QStringLiteral("ReportLayout/1;sort=-1;0=0,99;1=1,90;2=2,170;3=3,150;4=4,150;5=5,40;6=6,0")));
    EXPECT_EQ(second.column(0).width(), 18);
    // The layout just loaded has replaced the order, the widths and the sort. Loading the saved
    // one again gives the refused texts below a known state to be compared with.
    EXPECT_TRUE(second.loadLayout(saved));

    // Apart from the first, each text is a valid layout of seven columns spoilt in one place.
    // Those without a note have a negative width, a sort direction x, a number written with a plus
    // sign, and an entry that lacks its width.
    const QString unfit[] = {
        QStringLiteral("garbage"),
        QStringLiteral("ReportLayout/2;sort=-1;0=0,18;1=1,90;2=2,170;3=3,150;4=4,150;5=5,40;6=6,0"),
        QStringLiteral("ReportLayout/1;sort=-1;0=0,18;1=1,90;2=2,170;3=3,150;4=4,150;5=5,40"),             // a column short
        QStringLiteral("ReportLayout/1;sort=-1;0=0,18;1=1,90;2=2,170;3=3,150;4=4,150;5=5,40;6=6,0;7=7,1"),  // one too many
        QStringLiteral("ReportLayout/1;sort=-1;0=0,18;1=1,90;2=1,170;3=3,150;4=4,150;5=5,40;6=6,0"),       // order twice
        QStringLiteral("ReportLayout/1;sort=-1;0=0,18;1=1,90;1=2,170;3=3,150;4=4,150;5=5,40;6=6,0"),       // column twice
        QStringLiteral("ReportLayout/1;sort=-1;0=0,18;1=1,90;2=2,99999;3=3,150;4=4,150;5=5,40;6=6,0"),     // width
        QStringLiteral("ReportLayout/1;sort=-1;0=0,18;1=1,-5;2=2,170;3=3,150;4=4,150;5=5,40;6=6,0"),
        QStringLiteral("ReportLayout/1;sort=7,a;0=0,18;1=1,90;2=2,170;3=3,150;4=4,150;5=5,40;6=6,0"),      // sort column
        QStringLiteral("ReportLayout/1;sort=2,x;0=0,18;1=1,90;2=2,170;3=3,150;4=4,150;5=5,40;6=6,0"),
        QStringLiteral("ReportLayout/1;sort=-1;0=0,18;1=1,+90;2=2,170;3=3,150;4=4,150;5=5,40;6=6,0"),
        QStringLiteral("ReportLayout/1;sort=-1;0=0,18;1=1,90;2=2;3=3,150;4=4,150;5=5,40;6=6,0"),
    };
    for (const QString& text : unfit) {
        EXPECT_FALSE(second.loadLayout(text)) << text.toStdString();
        // A refused text must leave no trace at all. Many of these begin with a valid sort=-1, so
        // a loader that applied each part as it read it would already have dropped the sort on
        // column 3.
        EXPECT_EQ(second.saveLayout(), saved) << text.toStdString();
    }
    EXPECT_TRUE(second.loadLayout({}));  // the empty text: nothing to change
    EXPECT_EQ(second.saveLayout(), saved);
}

// Shows a list of three records with tags 1 to 3 and writes each check, double click and context
// menu into events as a line of text, so a test can compare the kind, the order and the number of
// signals at once.
class ReportListEvents : public ::testing::Test {
protected:
    void SetUp() override {
        addDueColumns(list);
        for (qint32 tag = 1; tag <= 3; ++tag) addRecord(list, tag);
        list.populate();
        list.resize(900, 300);
        list.show();
        // Cell rectangles and mouse positions mean something only once the window is up. A failed
        // ASSERT in SetUp() also keeps the test body from running.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
        // The state is read from the record while the signal is being delivered, so the logged
        // text shows whether the box had changed before the handler ran.
        QObject::connect(&list, &ReportList::itemCheck, [this](int row, int item) {
            events << QStringLiteral("check %1 %2 now %3")
                          .arg(row)
                          .arg(item)
                          .arg(list.rowRecord(row).item(item).isChecked());
        });
        QObject::connect(&list, &ReportList::rowDoubleClick,
                         [this](int row, int item) { events << QStringLiteral("double %1 %2").arg(row).arg(item); });
        // Logs the first selected row, or -1 when there is none. The selection is read inside the
        // handler because a right click may change it before the signal.
        QObject::connect(&list, &ReportList::contextMenu, [this](int row, int item, QPoint) {
            events << QStringLiteral("menu %1 %2 selected %3").arg(row).arg(item).arg(list.selectedRows().value(0, -1));
        });
    }
    // visualRect() answers in coordinates of the viewport, so the point must be used with
    // list.view()->viewport() and not with the view or the list.
    QPoint cellCentre(int row, int position) const {
        return list.view()->visualRect(list.view()->model()->index(row, position)).center();
    }
    // The box fills only part of its cell and its place depends on the style. The style is
    // therefore asked for the rectangle, with the check indicator feature set so that it makes
    // room for a box.
    QPoint checkBoxCentre(int row, int position) const {
        QStyleOptionViewItem option;
        option.initFrom(list.view());
        option.rect = list.view()->visualRect(list.view()->model()->index(row, position));
        option.features = QStyleOptionViewItem::HasCheckIndicator;
        return list.view()->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, list.view()).center();
    }
    // Sends the context menu event straight to the viewport. sendEvent() returns after delivery,
    // so the handlers have run and the log can be read on the next line.
    void rightClickAt(QPoint point) {
        QWidget* viewport = list.view()->viewport();
        QContextMenuEvent event(QContextMenuEvent::Mouse, point, viewport->mapToGlobal(point));
        QApplication::sendEvent(viewport, &event);
    }

    ReportList list;
    QStringList events;
};

TEST_F(ReportListEvents, ACheckBoxClickComesAfterTheBoxChanged) {
    QTest::mouseClick(list.view()->viewport(), Qt::LeftButton, {}, checkBoxCentre(1, 5));
    // The boxes start ticked, as the first test shows, so one click logs 0 and the toggle after it
    // logs 1 again.
    EXPECT_EQ(events, QStringList{"check 1 5 now 0"});
    list.userToggleCheck(1, kActive);
    EXPECT_EQ(events.last(), QStringLiteral("check 1 5 now 1"));
    // An item without a box cannot be toggled.
    list.userToggleCheck(1, kType);
    // Still the two entries from before: the refused toggle sent no signal either.
    EXPECT_EQ(events.size(), 2);
}

// Each handler here pulls away the rows that the view is still handling an event for. The view and
// the list must therefore not use the old row or record once the signal returns.
TEST_F(ReportListEvents, HandlersMayRemoveRecordsAndPopulateInsideTheirEvents) {
    // Connected after the fixture's own handler, and Qt calls slots in the order of connection.
    // The fixture thus still finds the record of the row before it is removed here.
    QObject::connect(&list, &ReportList::itemCheck, [this](int row, int) {
        // Removal goes by index in the records, which need not equal the row when the list is
        // sorted or has hidden records. Hence the way from row to record to index.
        list.records().removeAt(list.records().indexOf(list.rowRecord(row)));
        list.populate();
    });
    QObject::connect(&list, &ReportList::rowDoubleClick, [this](int, int) {
        list.setSortColumn(1, false);
        list.populate();
    });
    QObject::connect(&list, &ReportList::contextMenu, [this](int, int, QPoint) {
        list.removeAll();
        list.populate();
    });
    QTest::mouseClick(list.view()->viewport(), Qt::LeftButton, {}, checkBoxCentre(0, 5));
    EXPECT_EQ(rowTags(list), (QList<qint32>{2, 3}));
    // A plain click comes first, as it does with a real double click, so that the cell is already
    // the pressed one when the double click arrives.
    QTest::mouseClick(list.view()->viewport(), Qt::LeftButton, {}, cellCentre(1, 1));
    QTest::mouseDClick(list.view()->viewport(), Qt::LeftButton, {}, cellCentre(1, 1));
    EXPECT_EQ(rowTags(list), (QList<qint32>{3, 2}));
    rightClickAt(cellCentre(0, 2));
    EXPECT_EQ(list.rowCount(), 0);
}

TEST_F(ReportListEvents, DoubleClickAndOneContextMenuEventPerRightClick) {
    QTest::mouseClick(list.view()->viewport(), Qt::LeftButton, {}, cellCentre(2, 3));
    QTest::mouseDClick(list.view()->viewport(), Qt::LeftButton, {}, cellCentre(2, 3));
    // The double click was at position 3, but the signal names item 4, which that position shows.
    // The click before it adds nothing to the log.
    EXPECT_EQ(events, QStringList{"double 2 4"});

    list.selectRow(0);
    rightClickAt(cellCentre(1, 2));  // an unselected row: selected alone first
    EXPECT_EQ(events.last(), QStringLiteral("menu 1 2 selected 1"));
    EXPECT_EQ(list.focusedRow(), 1);
    // Adds row 2 to the selection, where selectRow() would have replaced it. The next right click
    // thus falls on one of two selected rows.
    list.setRowSelected(2, true);
    rightClickAt(cellCentre(2, 1));  // a selected row keeps the selection
    // The row in the signal is the one clicked, 2, while the logged selection begins with its
    // lowest row, 1. A handler that acts on the selection must not take the clicked row for all of
    // it.
    EXPECT_EQ(events.last(), QStringLiteral("menu 2 1 selected 1"));
    EXPECT_EQ(list.selectedRows(), (QList<int>{1, 2}));
    rightClickAt(QPoint(5, list.view()->viewport()->height() - 5));  // below the last row
    EXPECT_EQ(events.last(), QStringLiteral("menu -1 -1 selected 1"));
    // One double click and three menus: no right click was reported twice, and selecting rows in
    // code logged nothing.
    EXPECT_EQ(events.size(), 4);
}

TEST(ReportList, SelectionFocusAndNavigationFollowTheRecords) {
    ReportList list;
    addDueColumns(list);
    for (qint32 tag = 1; tag <= 5; ++tag) addRecord(list, tag);
    list.populate();

    // Acknowledging the record of row 2: remember the following record, remove, populate, select.
    list.selectRow(2);
    EXPECT_EQ(list.selectedRows(), QList<int>{2});
    const int following = list.nextRow(2);
    ASSERT_EQ(following, 3);
    // Remembers the record and not its row number, since the removal moves it from row 3 to row 2.
    // The pointer must stay valid while a neighbour is taken out.
    const ReportRecord* next = &list.rowRecord(following);
    list.records().removeAt(list.records().indexOf(list.rowRecord(2)));
    EXPECT_EQ(list.rowCount(), 4);  // the row went at once
    EXPECT_EQ(list.rowOf(*next), 2);
    list.populate();
    list.selectRow(list.rowOf(*next));
    list.ensureVisible(list.rowOf(*next));
    list.setFocusedRow(list.rowOf(*next));
    EXPECT_EQ(list.selectedRows(), QList<int>{2});
    EXPECT_EQ(list.rowRecord(list.focusedRow()).tag(), 4);
    // Four rows are left, so row 3 is the last one, and -1 says that none follows.
    EXPECT_EQ(list.nextRow(3), -1);

    // The selection and the focus stay with their records through a re-sort.
    list.setSortColumn(1, false);
    list.populate();
    EXPECT_EQ(rowTags(list), (QList<qint32>{5, 4, 2, 1}));
    // Tag 4 stood in row 2 before the sort and stands in row 1 after it; selection and focus both
    // moved along.
    EXPECT_EQ(list.selectedRows(), QList<int>{1});
    EXPECT_EQ(list.focusedRow(), 1);

    list.removeAll();
    EXPECT_EQ(list.rowCount(), 0);
    EXPECT_TRUE(list.selectedRows().isEmpty());
    EXPECT_EQ(list.focusedRow(), -1);
    // A row that is gone raises a VbError with the subscript number instead of returning anything,
    // so callers have to check the row or catch the error.
    try {
        list.rowRecord(0);
        FAIL() << "a missing row must raise";
    } catch (const vb::VbError& e) {
        EXPECT_EQ(e.number(), vb::err::kSubscriptOutOfRange);
    }
}

TEST(ReportList, ReorderedRecordsKeepTheirRowsUntilPopulateAndABadOrderMovesNothing) {
    ReportList list;
    addDueColumns(list);
    for (qint32 tag = 1; tag <= 4; ++tag) addRecord(list, tag);
    list.populate();
    const auto recordTags = [&] {
        QList<qint32> tags;
        for (const ReportRecord& record : list.records()) tags.append(record.tag());
        return tags;
    };
    const ReportRecord& third = list.records().at(2);
    list.selectRow(2);

    // Each number is the old index of the record that goes to that place: place 0 takes old index
    // 2, place 1 old 0, place 2 old 3 and place 3 old 1. Tags 1, 2, 3, 4 become 3, 1, 4, 2.
    list.records().reorder({2, 0, 3, 1});
    EXPECT_EQ(recordTags(), (QList<qint32>{3, 1, 4, 2}));
    // The reference taken before still names the same record, so a reorder moves records without
    // replacing them.
    EXPECT_EQ(list.records().indexOf(third), 0);
    EXPECT_EQ(rowTags(list), (QList<qint32>{1, 2, 3, 4})) << "the rows change only at populate()";
    list.populate();
    EXPECT_EQ(rowTags(list), (QList<qint32>{3, 1, 4, 2}));
    EXPECT_EQ(list.selectedRows(), QList<int>{0}) << "the selection follows its record";

    // An index twice, one missing, out of range, or a count that differs: nothing moves.
    for (const std::vector<int>& bad : {std::vector<int>{0, 0, 1, 2}, std::vector<int>{0, 1, 2, 4},
                                        std::vector<int>{0, 1, 2}, std::vector<int>{-1, 0, 1, 2}}) {
        try {
            list.records().reorder(bad);
            // ADD_FAILURE() lets the loop go on to the other orders, where FAIL() would leave the
            // test at the first one.
            ADD_FAILURE() << "a bad order must raise";
        } catch (const vb::VbError& e) {
            EXPECT_EQ(e.number(), vb::err::kInvalidProcedureCall);
        }
        // The order must be checked as a whole before the first record moves. In 0, 1, 2, 4 the
        // fault comes last, after three usable entries.
        EXPECT_EQ(recordTags(), (QList<qint32>{3, 1, 4, 2}));
    }
}

TEST(ReportList, TheStyleHookStrikesOutOnlyTheCellsItChooses) {
    ReportList list;
    addDueColumns(list);
    addRecord(list, 1).item(kEvent).setMark(1);
    addRecord(list, 2);
    list.records().at(0).item(kPlanned).setTextColor(QColor(128, 128, 128));
    list.records().at(1).item(kType).setBold(true);
    // The hook is asked per cell and may look at other items of the same record: here the mark on
    // one item decides how another is drawn. It changes only the style it is handed.
    list.setCellStyleHook([](const ReportRecord& record, int item, controls::ReportCellStyle& style) {
        if (item == kPlanned && record.item(kEvent).mark() == 1) style.strikeOut = true;
    });
    list.populate();
    const QAbstractItemModel* model = list.view()->model();
    // A cell that has no font of its own yields a default QFont here, which is neither struck out
    // nor bold, so the negative checks hold for it too.
    auto font = [&](int row, int position) { return model->index(row, position).data(Qt::FontRole).value<QFont>(); };
    EXPECT_TRUE(font(0, 3).strikeOut());  // position 3 shows item 4
    EXPECT_FALSE(font(0, 4).strikeOut());
    EXPECT_FALSE(font(1, 3).strikeOut());
    EXPECT_TRUE(font(1, 1).bold());
    EXPECT_EQ(model->index(0, 3).data(Qt::ForegroundRole).value<QColor>(), QColor(128, 128, 128));
    // No colour set means no value for the role at all, which leaves the choice of colour to the
    // view.
    EXPECT_FALSE(model->index(1, 3).data(Qt::ForegroundRole).isValid());
}

/// Entries of their own: entry i stands for key 100 + i, sorts by its number and shows it; it
/// counts the cells asked for.
class NumberEntries : public controls::ReportEntries {
public:
    // The size is read from the member, because the parameter has been moved from by then. This
    // works only as long as numbers_ is declared before shown_, since members are initialised in
    // the order of declaration.
    explicit NumberEntries(std::vector<int> numbers) : numbers_(std::move(numbers)), shown_(numbers_.size(), true) {}

    int count() const override { return int(numbers_.size()); }
    bool isShown(int entry) const override { return shown_[size_t(entry)]; }
    void setShown(int entry, bool shown) override { shown_[size_t(entry)] = shown; }
    void removeAll() override {
        numbers_.clear();
        shown_.clear();
    }
    // Only hides the entry. Erasing it would shift the numbers of all later entries, which the
    // list's rows and keyOf() depend on: after remove(1), entry 2 must still be entry 2.
    void remove(int entry) override { shown_[size_t(entry)] = false; }
    qint64 keyOf(int entry) const override { return 100 + entry; }
    controls::ReportCell cellOf(int entry, int itemIndex) const override {
        ++cellsAsked;
        controls::ReportCell cell;
        if (itemIndex == kEvent) cell.caption = QStringLiteral("number %1").arg(numbers_[size_t(entry)]);
        return cell;
    }
    // Gives the number without going through cellOf(), so sorting does not raise cellsAsked. Other
    // items return a default key.
    controls::ReportSortKey sortKeyOf(int entry, int itemIndex) const override {
        if (itemIndex != kEvent) return {};
        return {controls::ReportSortKey::Number, double(numbers_[size_t(entry)]), {}};
    }
    QString toolTipOf(int entry) const override { return QStringLiteral("the whole of %1").arg(numbers_[size_t(entry)]); }

    // Mutable because cellOf() is const and still has to count.
    mutable int cellsAsked = 0;

private:
    std::vector<int> numbers_;
    std::vector<bool> shown_;
};

// Goes from row to entry to key, so the result shows which entries have rows and in what order,
// whatever their numbers.
QList<qint64> rowKeys(const ReportList& list) {
    QList<qint64> keys;
    for (int row = 0; row < list.rowCount(); ++row) keys.append(list.entries().keyOf(list.rowEntry(row)));
    return keys;
}

TEST(ReportListEntries, ALargeListAsksOnlyForTheCellsItDraws) {
    constexpr int kEntries = 100000;
    std::vector<int> numbers(kEntries);
    // Entry 0 holds 100000 and the last entry holds 1, the exact reverse of the sorted order, so
    // row 0 can show "number 1" only if the sort has run.
    for (int i = 0; i < kEntries; ++i) numbers[size_t(i)] = kEntries - i;
    ReportList list;
    addDueColumns(list);
    auto owned = std::make_unique<NumberEntries>(numbers);
    // Taken before the pointer is moved into the list. It stays good for as long as the list keeps
    // these entries.
    const NumberEntries& entries = *owned;
    list.setEntries(std::move(owned));
    list.setSortColumn(2);
    list.resize(900, 300);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    list.populate();
    // repaint() draws at once instead of queueing, so the cells needed for drawing are already
    // counted when the checks below run.
    list.view()->viewport()->repaint();
    EXPECT_EQ(list.rowCount(), kEntries);
    EXPECT_EQ(list.records().count(), 0) << "no records are made for the entries";
    EXPECT_EQ(cellText(list, 0, 2), QStringLiteral("number 1")) << "sorted by the entries' values";
    EXPECT_EQ(cellText(list, kEntries - 1, 2), QStringLiteral("number 100000"));
    // The limit is 25000, far more than a list 300 pixels high can show, so it fails only if cells
    // are built in bulk.
    EXPECT_LT(entries.cellsAsked, kEntries / 4) << "cells are made as they are drawn, not one per entry";
    try {
        list.rowRecord(0);
        FAIL() << "a list of entries has no records to give";
    } catch (const vb::VbError& e) {
        EXPECT_EQ(e.number(), vb::err::kInvalidProcedureCall);
    }
}

TEST(ReportListEntries, AnEntryTakenOutLosesItsRowAtOnceAndTheOthersKeepTheirNumbers) {
    ReportList list;
    addDueColumns(list);
    list.setEntries(std::make_unique<NumberEntries>(std::vector<int>{5, 6, 7, 8}));
    list.populate();
    list.selectRow(2);
    list.removeEntry(1);
    EXPECT_EQ(rowKeys(list), (QList<qint64>{100, 102, 103})) << "before the next populate";
    EXPECT_EQ(list.entryRow(2), 1);
    EXPECT_EQ(list.entryRow(1), -1);
    EXPECT_EQ(list.selectedRows(), QList<int>{1}) << "the selection stays with its entry";
    list.populate();
    // populate() must not bring the entry back: remove() marked it as not shown, and its number
    // and key 101 stay unused.
    EXPECT_EQ(rowKeys(list), (QList<qint64>{100, 102, 103}));
    EXPECT_EQ(list.rowEntry(1), 2);
}

TEST(ReportListEntries, ARowShowsItsEntrysTooltipAndAShortenedTextItsWholeCaptionFirst) {
    ReportList list;
    addDueColumns(list);
    list.setEntries(std::make_unique<NumberEntries>(std::vector<int>{5}));
    list.populate();
    const QAbstractItemModel* model = list.view()->model();
    // Neither the position nor an empty cell matters here: as long as no text is shortened, the
    // tooltip comes from the entry.
    for (const int position : {1, 2, 3})
        EXPECT_EQ(model->index(0, position).data(Qt::ToolTipRole).toString(), QStringLiteral("the whole of 5")) << position;
    list.column(2).setShortensValues(true);
    // Too narrow for "number 5", so the caption has to be shortened and its tooltip takes the
    // place of the entry's.
    list.column(2).setWidth(20);
    list.resize(200, 100);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    list.setFixedWidth(120);
    // Lets the events caused by the new width be handled before the tooltip is read.
    QApplication::processEvents();
    EXPECT_EQ(model->index(0, 2).data(Qt::ToolTipRole).toString(), QStringLiteral("number 5"));
}

// The place the user is at comes back after a refill, by the entries' keys: for records their
// tags, whatever record order the refill brings.
TEST(ReportList, ThePlaceComesBackAfterARefillByItsKeys) {
    ReportList list;
    addDueColumns(list);
    for (qint32 tag = 1; tag <= 5; ++tag) addRecord(list, tag);
    list.populate();
    list.selectRow(1);
    list.setRowSelected(3, true);
    list.setFocusedRow(3);
    // Rows 1 and 3 are selected with the focus on row 3, so the place holds tags 2 and 4, with 4
    // as the focus.
    const ReportList::Place place = list.place();
    list.removeAll();
    list.populate();
    EXPECT_TRUE(list.selectedRows().isEmpty());
    for (const qint32 tag : {5, 4, 2, 1, 3}) addRecord(list, tag);
    list.populate();
    // Created only after the refill, so the signals it catches can come from returnTo() alone.
    QSignalSpy changes(&list, &ReportList::selectionChanged);
    list.returnTo(place);
    // In the new order 5, 4, 2, 1, 3 tag 4 is row 1 and tag 2 is row 2. Going by the old row
    // numbers would have selected rows 1 and 3.
    EXPECT_EQ(list.selectedRows(), (QList<int>{1, 2})) << "tags 4 and 2";
    EXPECT_EQ(list.rowRecord(list.focusedRow()).tag(), 4);
    EXPECT_FALSE(changes.isEmpty()) << "the commands follow";
    // A place none of whose rows came back changes nothing.
    list.removeAll();
    addRecord(list, 9);
    list.populate();
    list.selectRow(0);
    list.returnTo(place);
    EXPECT_EQ(list.selectedRows(), QList<int>{0});
}

}  // namespace
