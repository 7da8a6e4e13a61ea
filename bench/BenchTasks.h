#pragma once
// Task rows as the task editor stores them, for the benchmarks that fill a task database: every
// other task is a one-time task (an event time; no list of hours, no minute, no start date),
// the others daily tasks at 08:30, 12:30 and 17:30 from 1 January 2024 (a list of hours, a
// minute and a start date; no event time). Message tasks without a sound.

#include "core/ErrorReportHost.h"
#include "storage/StorageState.h"
#include "storage/mLogin.h"

#include "storage/BackgroundUpgrade.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <QDir>
#include <QFileInfo>
#include <QString>
#include <stdexcept>

namespace benchsupport {

/// Adds tasks; bound in order: their number, the one-time tasks' event time, LastTime (as
/// the editor sets it when saving, or as the last firing left it).
inline const QString kFillEditorTasks = QStringLiteral(
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
    "INSERT INTO Tasks (Type, Line, Minutes, Time, Note, Done, Active, Created, PlannedOptions, AcionType, "
    "TaskObjectIsFile, TaskActionIsRun, TaskAskBeforeAction, EmailDefaultSettings, EmailAskBeforeAction, "
    "EmailPriority, EmailFormat, EmailAuthentication, SoundType, LastTime, Interval, StartTime) "
    "SELECT CASE WHEN i % 2 = 0 THEN 5 ELSE 1 END, CASE WHEN i % 2 = 0 THEN NULL ELSE '8|12|17' END, "
    "CASE WHEN i % 2 = 0 THEN NULL ELSE 30 END, CASE WHEN i % 2 = 0 THEN ?2 ELSE NULL END, 'Task number ' || i, "
    "0, 1, '2024-01-01 08:00:00', 0, 1, 1, 1, 0, 1, 0, 1, 0, 0, 0, ?3, 1, "
    "CASE WHEN i % 2 = 0 THEN NULL ELSE '2024-01-01 00:00:00' END FROM n");

/// Connects the task database at `path` as the program does (its page cache among others), in
/// place of the connection open now.
inline void ConnectAsTheProgram(const QString& path) {
    storage::closeConnection();
    gDatabasePath = path;
    while (!mLogin::LoginCnn(false)) {
        // A large file whose layout is brought up to date is upgraded on a thread of its own
        // first, which ends through the event loop: the fixture waits for it, as the program does.
        if (!storage::backgroundUpgrade().runsFor(path)) throw std::runtime_error("the task database cannot be connected");
        while (storage::backgroundUpgrade().runsFor(path)) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
}

/// Runs the benchmarks with an event loop for the large files' upgrade, which ends through it
/// (ConnectAsTheProgram).
inline int RunWithEventLoop(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

/// True when the program wrote an error report into its data folder: a run that reported an
/// error measured the report, not the work.
inline bool ErrorReportWritten() {
    return QFileInfo::exists(QDir(ErrTrap::reportHost().dataFolder()).filePath(QStringLiteral("ErrorReport.txt")));
}

}  // namespace benchsupport
