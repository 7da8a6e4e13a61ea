// How a list's columns share its width: in proportion to their own widths, never below their
// minimums, fixed columns untouched; and on a shown list, the user's dragging of an edge.

#include "runtime/controls/ColumnFit.h"
#include "runtime/controls/ReportList.h"
#include "tests/runtime/controls/ReportListFixture.h"

#include <QHeaderView>
#include <QStyle>
#include <QStyleOptionHeaderV2>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>
#include <numeric>

namespace {

using controls::FittedColumn;
using controls::fitColumns;
using controls::ReportList;
using namespace testcontrols;

struct FitCase {
    const char* what;
    QList<FittedColumn> columns;
    int available;
    QList<int> widths;
};

TEST(ColumnFit, ColumnsShareTheWidthByTheirOwnWidthsAboveTheirMinimums) {
    const FitCase cases[] = {
        {"the same width", {{100, 10}, {200, 10}}, 300, {100, 200}},
        {"wider: shared in proportion, rounding to the last", {{100, 10}, {200, 10}}, 601, {200, 401}},
        {"narrower: shrunk in proportion", {{100, 10}, {200, 10}}, 150, {50, 100}},
        {"a share below its minimum takes the minimum, the rest share what is left",
         {{100, 80}, {200, 10}, {100, 10}}, 200, {80, 80, 40}},
        {"even the minimums do not fit: each its minimum", {{100, 80}, {200, 90}}, 100, {80, 90}},
        {"a fixed column keeps its width, narrower than its minimum too", {{18, 40, false}, {100, 10}}, 218, {18, 200}},
        {"nothing laid out yet", {{100, 10}, {50, 60}}, 0, {10, 60}},
        {"no width of its own still gets a share", {{0, 0}, {100, 0}}, 202, {2, 200}},
        // Too narrow for every column whole: the columns that may shorten their texts (a floor
        // below their minimum) share what the others leave by the widths their texts need.
        {"the shortening columns share the rest by their whole widths",
         {{100, 50}, {100, 300, true, 20}, {300, 100, true, 20}}, 250, {50, 150, 50}},
        {"a share below its floor takes the floor, the other the rest",
         {{50, 50}, {100, 300, true, 20}, {100, 30, true, 20}}, 100, {50, 30, 20}},
        {"even the floors do not fit: each its floor", {{50, 50}, {100, 300, true, 20}}, 60, {50, 20}},
        {"every column fits whole: the floors change nothing", {{100, 50}, {100, 80, true, 20}}, 200, {100, 100}},
    };
    for (const FitCase& c : cases) {
        EXPECT_EQ(fitColumns(c.columns, c.available), c.widths) << c.what;
    }
}

/// The header's own view of how it draws a section.
class HeaderOptions : public QHeaderView {
public:
    using QHeaderView::initStyleOptionForIndex;
};

/// The caption of a header section as the style draws it in its label's room.
QString drawnHeader(const QHeaderView& header, int position) {
    QStyleOptionHeaderV2 option;
    static_cast<const HeaderOptions&>(header).initStyleOptionForIndex(&option, position);
    option.rect = QRect(header.sectionViewportPosition(position), 0, header.sectionSize(position), header.height());
    const QRect label = header.style()->subElementRect(QStyle::SE_HeaderLabel, &option, &header);
    return option.fontMetrics.elidedText(option.text, option.textElideMode, label.width());
}

int total(const ReportList& list) {
    int sum = 0;
    for (int position = 0; position < list.columnCount(); ++position)
        if (list.column(position).isVisible()) sum += list.column(position).width();
    return sum;
}

/// A due list shown at `width` pixels, with one row.
class ShownList : public ::testing::Test {
protected:
    void SetUp() override {
        addDueColumns(list);
        addRecord(list, 1);
        list.populate();
        list.resize(900, 300);
        list.show();
        QApplication::processEvents();
    }
    int viewWidth() const { return list.view()->viewport()->width(); }
    ReportList list;
};

TEST_F(ShownList, ColumnsFillTheListAndFollowItsWidthWithoutCuttingAHeader) {
    EXPECT_EQ(total(list), viewWidth());
    EXPECT_EQ(list.column(0).width(), 18) << "the fixed icon column";
    EXPECT_GT(list.column(2).width(), list.column(1).width()) << "in proportion: 170 against 90";
    list.resize(1200, 300);
    QApplication::processEvents();
    EXPECT_EQ(total(list), viewWidth());
    list.resize(200, 300);
    QApplication::processEvents();
    const QHeaderView* header = list.view()->header();
    for (int position = 1; position <= 5; ++position)
        EXPECT_GE(list.column(position).width(), header->sectionSizeHint(position)) << "column " << position;
    EXPECT_GE(list.sizeHint().width(), total(list)) << "the width at which nothing is cut";
    // Back to the old width, the old shares.
    list.resize(900, 300);
    QApplication::processEvents();
    EXPECT_EQ(total(list), viewWidth());
    EXPECT_GT(list.column(2).width(), list.column(1).width());
}

TEST_F(ShownList, AColumnThatShortensItsValuesKeepsItsHeaderWholeAndTheListNeedsNoScrolling) {
    list.rowRecord(0).item(kEvent).setCaption(QString(60, QLatin1Char('x')));
    list.column(2).setShortensValues(true);
    list.populate();
    const QHeaderView* header = list.view()->header();
    const QAbstractItemView* view = list.view();
    const int valueWidth = view->sizeHintForColumn(2);
    // Narrower than whole by half of what the value needs beyond its header.
    list.resize(list.sizeHint().width() - (valueWidth - header->sectionSizeHint(2)) / 2, 300);
    QApplication::processEvents();
    EXPECT_LT(list.column(2).width(), valueWidth) << "the value is shortened";
    EXPECT_GE(list.column(2).width(), header->sectionSizeHint(2)) << "never the header";
    EXPECT_EQ(total(list), viewWidth()) << "no sideways scrolling";
    EXPECT_GE(list.sizeHint().width(), valueWidth) << "whole, the list would be this wide";
}

TEST_F(ShownList, TooNarrowForEveryHeaderTheShorteningColumnsGiveWayAndTheirHeadersShowWholeInTheirTooltips) {
    list.rowRecord(0).item(kEvent).setCaption(QString(60, QLatin1Char('x')));
    list.column(2).setShortensValues(true);
    list.column(3).setShortensValues(true);
    list.populate();
    const QHeaderView* header = list.view()->header();
    const QAbstractItemModel* model = list.view()->model();
    // Room for the other columns whole and half of the two shortening columns' headers.
    const QAbstractItemView* view = list.view();  // the tree view keeps its measure protected
    int others = 0;
    for (const int position : {0, 1, 4, 5}) others += std::max(header->sectionSizeHint(position), view->sizeHintForColumn(position));
    const int frame = list.width() - viewWidth();
    list.resize(others + (header->sectionSizeHint(2) + header->sectionSizeHint(3)) / 2 + frame, 300);
    QApplication::processEvents();
    EXPECT_EQ(total(list), viewWidth()) << "no sideways scrolling";
    for (const int position : {1, 4, 5})
        EXPECT_GE(list.column(position).width(), header->sectionSizeHint(position)) << "column " << position << " whole";
    EXPECT_GT(list.column(2).width(), list.column(3).width()) << "the longer texts keep the larger part";
    for (const int position : {2, 3}) {
        EXPECT_LT(list.column(position).width(), header->sectionSizeHint(position)) << "column " << position;
        EXPECT_EQ(model->headerData(position, Qt::Horizontal, Qt::ToolTipRole).toString(), list.column(position).caption());
        EXPECT_TRUE(drawnHeader(*header, position).endsWith(QChar(0x2026))) << "column " << position << " ends in ...";
    }
    EXPECT_EQ(drawnHeader(*header, 1), list.column(1).caption()) << "a whole header is drawn whole";
    EXPECT_TRUE(model->headerData(1, Qt::Horizontal, Qt::ToolTipRole).isNull()) << "a whole header has no tooltip";
}

// A filter that hides every row and shows them again leaves the columns where they were; other
// entries are measured afresh.
TEST_F(ShownList, TheColumnsKeepTheirWidthsWhileAFilterHidesAndShowsTheRows) {
    list.rowRecord(0).item(kType).setCaption(QString(40, QLatin1Char('w')));
    list.populate();
    QApplication::processEvents();
    const auto widths = [&] {
        QList<int> all;
        for (int position = 0; position < list.columnCount(); ++position) all.append(list.column(position).width());
        return all;
    };
    const QList<int> shown = widths();
    ASSERT_GT(list.column(1).width(), list.view()->header()->sectionSizeHint(1)) << "the long value widens its column";
    list.records().at(0).setVisible(false);
    list.populate();
    QApplication::processEvents();
    EXPECT_EQ(widths(), shown) << "no rows: the same widths";
    list.records().at(0).setVisible(true);
    list.populate();
    QApplication::processEvents();
    EXPECT_EQ(widths(), shown) << "the rows back: the same widths";
    list.removeAll();
    addRecord(list, 2);
    list.populate();
    QApplication::processEvents();
    EXPECT_LT(list.column(1).width(), shown[1]) << "a refill with shorter values narrows the column again";
}

TEST_F(ShownList, DraggingAnEdgeTakesTheWidthFromTheColumnsAfterItAndStopsAtTheListsEnd) {
    QHeaderView* header = list.view()->header();
    const int eventWidth = list.column(2).width();
    const int nextWidth = list.column(3).width();
    header->resizeSection(2, eventWidth + 30);  // what the header does while the user drags
    EXPECT_EQ(list.column(2).width(), eventWidth + 30);
    EXPECT_EQ(list.column(3).width(), nextWidth - 30);
    EXPECT_EQ(total(list), viewWidth());
    header->resizeSection(2, 5000);
    EXPECT_EQ(total(list), viewWidth()) << "the columns after it give no more than down to their headers";
    EXPECT_GE(list.column(5).width(), header->sectionSizeHint(5));
    header->resizeSection(2, 1);
    EXPECT_GE(list.column(2).width(), header->sectionSizeHint(2)) << "never narrower than its header";
    EXPECT_EQ(total(list), viewWidth());
    // The user's widths are the columns' own from now on: a layout keeps them.
    const QString saved = list.saveLayout();
    list.resize(901, 300);
    list.resize(900, 300);
    QApplication::processEvents();
    EXPECT_EQ(list.saveLayout(), saved);
}

}  // namespace
