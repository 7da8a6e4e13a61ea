#pragma once
// The steps of the start procedure that need no window: the data folder, the database path,
// connecting and testing the task database, and the locale values. The start procedure
// (program/mMainMain.cpp) runs them in its order around the windows it creates.

#include <QString>
#include <QStringList>

namespace mMain {

/// The data folder and its "Backup" subfolder, each made when missing (only the last level:
/// a missing documents folder fails with error 76), private to the user; the data folder is
/// then stored, so that every later start keeps using it.
void PrepareDataFolder();

/// The database path a command line names: its arguments joined by blanks, every double
/// quote removed; empty without arguments.
QString CommandLineDatabasePath(const QStringList& arguments);
/// The same path made whole against the working folder; empty without arguments.
QString WholeCommandLineDatabasePath(const QStringList& arguments);
/// gDatabasePath: the command line's path, made whole against the working folder; without
/// one the stored location, by default the data folder's "reminders.qlby". True when the
/// command line named it: the start then stores it (KeepDatabasePath) once it has connected,
/// so that a path that cannot be connected never keeps later starts from their database.
bool ChooseDatabasePath(const QStringList& arguments);
/// Stores gDatabasePath as DatabaseLocation/Path, the database of later starts.
void KeepDatabasePath();

/// Connects to gDatabasePath (creating the default database on a first start) and tests it.
/// True when the database is usable. A file that is not a task database, one that lacks one
/// of its tables, and one whose AccessMode table has no row all count as damaged
/// (gDatabaseDamaged, false): the not-connected start then asks for another database.
bool ConnectDatabase();
/// The same for any connection: FromStart False lets the connection create a database at a
/// missing file in an existing folder (the open command's file vanished meanwhile).
bool ConnectDatabase(bool FromStart);

/// gFirstDayOfWeek, gIs24Hour, gAMText, gPMText from the locale; gDateFormatStyle 2.
void ReadLocaleValues();

/// The setting Version/Major is 0 (or missing, or not a number): the program's first run.
bool IsFirstRun();

}  // namespace mMain
