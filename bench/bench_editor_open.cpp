// Opening the task editor, offscreen, until its first preview is shown: the window built, its
// lists filled, the stored task loaded with every handler its values run, the summary with the
// next five reminders built, and the window laid out and painted once.
//   BM_OpenEditor/<kind>: a stored task of kind 0 (hourly) .. 6 (postponed); 7 a new task.
//   Goal: under 50 ms each.

#include "tests/support/ManualClock.h"

#include "core/PreferenceState.h"
#include "core/ProgramState.h"
#include "runtime/dao/Recordset.h"
#include "runtime/os/LocaleInfo.h"
#include "runtime/os/Services.h"
#include "runtime/registry/Registry.h"
#include "runtime/vb/Clock.h"
#include "storage/StorageState.h"
#include "storage/mAccessCreate.h"
#include "texts/mLanguageEng.h"
#include "ui/editor/Form2.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>
#include <array>
#include <memory>
#include <stdexcept>

namespace {

using vb::Variant;
using vb::VbDate;

// Measures opening a Form2 on each stored kind of task and on a new one. SevenKinds writes the
// tasks through the global gDatabase and keeps their IDs by kind, and BM_OpenEditor hands one ID
// to each window it opens. The window also depends on process-wide state, so main sets the texts,
// clock, locale and time format before the benchmarks run.
VbDate at(int year, int month, int day, int hour = 0, int minute = 0) {
    return vb::DateTimeSerial(year, month, day, hour, minute, 0);
}

/// A task database holding one task of each kind, all with a message and the default sound.
class SevenKinds {
public:
    SevenKinds() {
        if (!dir_.isValid()) throw std::runtime_error("no temporary folder");
        // Only a result of 1 counts as success; anything else stops here, before gDatabase is
        // used.
        if (mAccess::CreateDB(dir_.filePath(QStringLiteral("bench.qlby")), false) != 1)
            throw std::runtime_error("the task database was not created");
        dao::Recordset rs = gDatabase.OpenRecordset(QStringLiteral("SELECT * FROM Tasks WHERE ID = 0"));
        for (int kind = 0; kind <= 6; ++kind) ids_[static_cast<std::size_t>(kind)] = add(rs, kind);
        rs.Close();
    }
    ~SevenKinds() { storage::closeConnection(); }
    SevenKinds(const SevenKinds&) = delete;
    SevenKinds& operator=(const SevenKinds&) = delete;

    // kind must be 0 to 6, as the index is not checked; the benchmark handles 7 itself.
    qint32 id(int kind) const { return ids_[static_cast<std::size_t>(kind)]; }

private:
    static qint32 add(dao::Recordset& rs, int kind) {
        rs.AddNew();
        // Read between AddNew and Update, while the new row is the one being edited.
        const qint32 id = rs.Value("ID").toLong();
        const auto set = [&](const char* field, const Variant& value) { rs.Fields(field).setValue(value); };
        set("Type", qint16(kind));
        set("PlannedOptions", qint16(1));
        set("BeforeType", qint16(0));
        set("BeforeValue", qint16(15));
        set("Interval", qint16(2));
        set("Note", QStringLiteral("Water the plants"));
        set("AcionType", qint16(1));
        set("SoundType", qint16(1));
        set("EmailDefaultSettings", true);
        const char* lines[] = {"0|15|30|45", "8|12|18", "2|4|6", "1|15|31", "12|6", "", ""};
        if (kind <= 4) {
            set("Line", QString::fromLatin1(lines[kind]));
            set("StartTime", at(2026, 1, 1));
            set("EndTime", at(2027, 12, 1));
        }
        if (kind == 1) set("Minutes", qint16(30));
        // Kinds 2 to 4 store a time of day alone, whereas 5 and 6 below store a full date and time
        // in the same field.
        if (kind >= 2 && kind <= 4) set("Time", vb::TimeSerial(9, 30, 0));
        if (kind == 4) set("Day", qint16(29));
        // Ten days after the clock main installs (10 March 2026, 14:07), so the task still lies
        // ahead.
        if (kind >= 5) set("Time", at(2026, 3, 20, 16, 45));
        rs.Update();
        return id;
    }

    QTemporaryDir dir_;
    std::array<qint32, 7> ids_{};
};

void BM_OpenEditor(benchmark::State& state) {
    // Static, so the runs for all eight arguments share one database, created before the timed
    // loop.
    static const SevenKinds database;
    const int kind = static_cast<int>(state.range(0));
    // Argument 7 has no stored row and passes 0, which opens the editor on a new task.
    const qint32 id = kind <= 6 ? database.id(kind) : 0;
    for (auto _ : state) {
        auto* editor = new Form2;
        editor->pID = id;
        editor->Show();
        // Runs the events Show left pending, so that layout and painting count towards the
        // measured time.
        QApplication::processEvents();
        benchmark::DoNotOptimize(editor->summaryText());
        state.PauseTiming();
        delete editor;
        // Handles what the deletion left queued while the timer is paused, so it does not fall
        // into the next iteration.
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenEditor)->DenseRange(0, 7)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Must come before QApplication, which picks its platform when constructed. A variable that is
    // set but empty also gets offscreen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    mLanguageEng::lngEng();
    // The fixed time lies between the StartTime and EndTime of kinds 0 to 4, so their next
    // reminders do not depend on the day of the run.
    registry::install<vb::Clock>(std::make_shared<testsupport::ManualClock>(at(2026, 3, 10, 14, 7)));
    os::services().setLocale(std::make_shared<os::QtLocaleInfo>(QLocale(QLocale::English, QLocale::UnitedStates)));
    gIs24Hour = false;
    gAMText = QStringLiteral("AM");
    gPMText = QStringLiteral("PM");
    gFirstDayOfWeek = vb::vbSunday;
    gWindowAnimation1 = false;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    os::services().reset();
    registry::resetAll();
    return 0;
}
