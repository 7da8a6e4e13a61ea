#pragma once
// The steps of the task database's maintenance (creation, compaction, backups) that an
// observer installed in the registry is told of. An observer may throw to make that step fail,
// which is how the tests show what each failure leaves behind; the program installs none.

namespace storage {

enum class MaintenanceStep {
    CreateTablesMade,      // creation: the tables exist, the default rows are not yet written
    CreateBeforeReplace,   // creation in place of a file: the new database is complete and
                           // closed under its temporary name, the file it replaces untouched
    CompactBeforeReplace,  // compaction: the compacted copy is complete, the database file untouched
    BackupCopied,          // backup: the copy is complete under its temporary name
    BackupBeforePrune,     // backup: the copy is in place, the oldest copy not yet deleted
    UpgradeStepDone,       // background upgrade: a step is done (its transaction still open), told
                           // on the upgrade's own thread before the program hears of it
};

class MaintenanceObserver {
public:
    virtual ~MaintenanceObserver() = default;
    virtual void reached(MaintenanceStep step) = 0;
};

/// Tells the installed observer, if any, that `step` was reached.
void reach(MaintenanceStep step);

}  // namespace storage
