#pragma once
// The scheduler module mCheckTasks: calendar rules, due tests, the check pass and the
// recording of occurrences, next occurrences, the start-up catch-up and the schedule text.

#include "scheduler/mCheckTasksCalendar.h"
#include "scheduler/mCheckTasksDue.h"
#include "scheduler/mCheckTasksFire.h"
#if __has_include("scheduler/mCheckTasksNext.h")
#include "scheduler/mCheckTasksNext.h"
#endif
#if __has_include("scheduler/mCheckTasksMissed.h")
#include "scheduler/mCheckTasksMissed.h"
#endif
#if __has_include("scheduler/mCheckTasksText.h")
#include "scheduler/mCheckTasksText.h"
#endif
