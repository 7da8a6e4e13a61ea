#pragma once
// The task database module: creation, completeness test, upgrades, clearing and compaction.

#include "storage/mAccessCheck.h"
#include "storage/mAccessClear.h"
#include "storage/mAccessCompact.h"
#include "storage/mAccessCreate.h"
#include "storage/mAccessUpgrade.h"
