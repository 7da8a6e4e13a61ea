// Report list speed: filling and populating large lists, and sorting them again by a date
// column. Goal: under 100 ms each for 10,000 records, growing linearly.

#include "runtime/controls/ReportList.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <random>

namespace {

using controls::ReportList;

// Items 0 to 4 of a record, the ones fill() always adds: icon, type and three dates. A count below
// 5 would therefore still give five items.
constexpr int kHistoryItems = 5;
constexpr int kDueItems = 28;
constexpr int kEventItem = 2;

// The number passed is the item's, not the column's position: item 4 is added before item 3. With
// 28 items the loop adds 23 hidden columns, with 5 none.
void addColumns(ReportList& list, int items) {
    list.addColumn(0, {}, 18, false);
    list.addColumn(1, QStringLiteral("Reminder Type"), 90, true);
    list.addColumn(2, QStringLiteral("Event Time"), 170, true);
    list.addColumn(4, QStringLiteral("Scheduled Reminder"), 150, true);
    list.addColumn(3, QStringLiteral("Real Reminder"), 150, true);
    for (int item = kHistoryItems; item < items; ++item) {
        list.addColumn(item, QStringLiteral("data"), 0, false).setVisible(false);
    }
}

/// What the program has at hand for one row: its values and their texts, made before timing.
struct RowValues {
    vb::VbDate event;
    QString eventText;
    QString preview;
};

/// Event times spread over ten years in random order.
std::vector<RowValues> rowValues(int records) {
    // The fixed seed gives every run the same times, so that runs can be compared.
    std::mt19937 random(20240501);
    // Both ends are included: 0 to 5,256,000 minutes, which from 1 January 2020 reaches 29
    // December 2029. Nothing prevents two rows from getting the same minute.
    std::uniform_int_distribution<qint64> minutes(0, 10LL * 365 * 24 * 60);
    const qint64 base = vb::DateSerial(2020, 1, 1).serialSeconds();
    std::vector<RowValues> rows;
    rows.reserve(static_cast<size_t>(records));
    for (int i = 0; i < records; ++i) {
        const vb::VbDate event = vb::VbDate::fromSerialSeconds(base + minutes(random) * 60);
        rows.push_back({event, event.toStorageText(), QStringLiteral("Reminder text %1").arg(i)});
    }
    return rows;
}

/// Records shaped like the history rows (5 items) or the due rows (28 items).
void fill(ReportList& list, const std::vector<RowValues>& rows, int items) {
    const QString type = QStringLiteral("Daily");
    const QString data = QStringLiteral("value");
    list.records().reserve(static_cast<int>(rows.size()));
    qint32 tag = 0;
    for (const RowValues& row : rows) {
        controls::ReportRecord& record = list.records().add();
        record.setTag(++tag);
        record.setPreviewText(row.preview);
        record.addItem().setIcon(1);
        record.addItem(type).setBold(true);
        // The order of the addItem calls sets the item numbers, so this one must stay third to
        // match kEventItem. The caption takes the text made in rowValues(), which keeps that
        // conversion out of the timing.
        record.addItem(row.event).setCaption(row.eventText);
        record.addItem(row.event).setCaption(row.eventText);
        record.addItem(row.event).setCaption(row.eventText).setTextColor(QColor(128, 128, 128));
        for (int item = kHistoryItems; item < items; ++item) record.addItem(data);
    }
}

void addAndPopulate(benchmark::State& state, int items) {
    const int records = static_cast<int>(state.range(0));
    const std::vector<RowValues> rows = rowValues(records);
    // fill() appends, so each iteration needs a new list. Building, showing and destroying it
    // happen while the timer is paused; only fill() and populate() are measured.
    for (auto _ : state) {
        state.PauseTiming();
        auto list = std::make_unique<ReportList>();
        addColumns(*list, items);
        list->resize(800, 600);
        list->show();
        state.ResumeTiming();
        fill(*list, rows, items);
        list->populate();
        benchmark::DoNotOptimize(list->rowCount());
        state.PauseTiming();
        list.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(records);
}

void BM_AddAndPopulateHistoryRows(benchmark::State& state) { addAndPopulate(state, kHistoryItems); }
void BM_AddAndPopulateDueRows(benchmark::State& state) { addAndPopulate(state, kDueItems); }

void BM_ResortByDate(benchmark::State& state) {
    const int records = static_cast<int>(state.range(0));
    ReportList list;
    addColumns(list, kHistoryItems);
    list.resize(800, 600);
    list.show();
    fill(list, rowValues(records), kHistoryItems);
    list.populate();
    // A row in the middle is selected, so the sorts run on a list with a selection.
    list.selectRow(records / 2);
    bool ascending = true;
    for (auto _ : state) {
        list.setSortColumn(kEventItem, ascending);
        list.populate();
        // Turning the direction round makes each iteration reorder the rows; with the same
        // direction, every sort after the first would meet rows already in order.
        ascending = !ascending;
        benchmark::DoNotOptimize(list.rowCount());
    }
    state.SetComplexityN(records);
}

// Complexity() fits the times of the four sizes to a growth curve, using the N that each benchmark
// sets with SetComplexityN.
BENCHMARK(BM_AddAndPopulateHistoryRows)->Arg(1000)->Arg(3000)->Arg(10000)->Arg(30000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_AddAndPopulateDueRows)->Arg(1000)->Arg(3000)->Arg(10000)->Arg(30000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_ResortByDate)->Arg(1000)->Arg(3000)->Arg(10000)->Arg(30000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace

int main(int argc, char** argv) {
    // Must come before the QApplication, which picks its platform when constructed. A platform
    // already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Initialize() has taken out the flags it knows, so whatever is left ends the run with 1
    // before anything is measured.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
