#pragma once
// The common module: value and calendar helpers, paths and sizes, opening files and folders.

#include "app/mCommonFiles.h"
#include "app/mCommonSizes.h"
#include "core/mCommonValues.h"
