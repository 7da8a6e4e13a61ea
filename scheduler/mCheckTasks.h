#pragma once
// The scheduler module mCheckTasks: calendar rules, due tests, the check pass and the
// recording of occurrences, next occurrences, the start-up catch-up and the schedule text.

#include "scheduler/mCheckTasksCalendar.h"
#include "scheduler/mCheckTasksDue.h"
#include "scheduler/mCheckTasksFire.h"
#include "scheduler/mCheckTasksMissed.h"
#include "scheduler/mCheckTasksNext.h"
#include "scheduler/mCheckTasksText.h"
