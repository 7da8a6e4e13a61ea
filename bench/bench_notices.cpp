// What the notice window costs as notices come, one at a time from the event loop, where no
// desktop service shows them: the goal is the same cost for the first notice and the
// ten-thousandth.
//   BM_TellNotices/<notices>: that many distinct notices told to a new notice window, the events
//   after each processed. Counter: the time per notice (us), which stays the same from 1,000 to
//   10,000 notices when adding is linear.

#include "bench/WindowBenchMain.h"

#include "ui/main/NoticeWindow.h"

#include <QCoreApplication>
#include <QElapsedTimer>

namespace {

void BM_TellNotices(benchmark::State& state) {
    const auto notices = static_cast<int>(state.range(0));
    qint64 nanoseconds = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < notices; ++i) {
            mainwindow::NoticeWindow::tell({QStringLiteral("The reminder database cannot be written"),
                                            QStringLiteral("Notice %1: the file /home/someone/Documents/Quillaby/"
                                                           "reminders.qlby cannot be written; reminders are kept.")
                                                .arg(i),
                                            2, {}});
            QCoreApplication::processEvents();
        }
        nanoseconds += timer.nsecsElapsed();
        state.PauseTiming();
        delete mainwindow::NoticeWindow::shown();
        state.ResumeTiming();
    }
    state.counters["us_per_notice"] =
        static_cast<double>(nanoseconds) / 1000.0 / static_cast<double>(notices) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_TellNotices)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    return benchsupport::RunWindowBenchmarks(argc, argv, [] {});
}
