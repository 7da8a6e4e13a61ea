#pragma once
// The constants of the database engine's object model: field types, recordset types, field
// attributes, engine options and the locale string of new files.

#include <QString>

namespace dao {

/// Field types (the engine's type codes).
enum DataTypeEnum : int {
    dbBoolean = 1,
    dbInteger = 3,   // signed 16-bit
    dbLong = 4,      // signed 32-bit
    dbDouble = 7,
    dbDate = 8,      // date and time, stored as "YYYY-MM-DD HH:MM:SS"
    dbText = 10,     // up to Size characters, Size at most 255
    dbMemo = 12,     // text of any length
};

/// Recordset types. A dynaset is updatable and sees its own changes; a snapshot is a read-only
/// copy of the rows taken when it opens. A forward-only recordset is read-only and reads its
/// rows one by one as it moves on (MoveNext only): for walking a long list once.
enum RecordsetTypeEnum : int {
    dbOpenDynaset = 2,
    dbOpenSnapshot = 4,
    dbOpenForwardOnly = 8,
};

/// The state of a recordset's copy buffer (Recordset::EditMode).
enum EditModeEnum : int {
    dbEditNone = 0,
    dbEditInProgress = 1,  // Edit started on the current row
    dbEditAdd = 2,         // AddNew started a new row
};

/// Field attribute: the field numbers its rows itself, from 1, never reusing a number.
inline constexpr qint32 dbAutoIncrField = 16;
/// Field attribute: the field's size can change (Text fields report it, as the engine does).
inline constexpr qint32 dbVariableField = 2;
/// Field attribute: the field can be updated.
inline constexpr qint32 dbUpdatableField = 32;

/// Workspace type of the engine's own files.
inline constexpr int dbUseJet = 2;
/// CreateDatabase option of the file version; accepted, every file has our one format.
inline constexpr int dbVersion40 = 64;
/// Largest size of a Text field.
inline constexpr qint32 kMaxTextSize = 255;

/// Engine options for SetOption.
inline constexpr int dbMaxBufferSize = 8;      // kilobytes of page cache per connection
inline constexpr int dbMaxLocksPerFile = 62;   // accepted and recorded; nothing to set here

/// The locale string of new files (general collating order: text compares without case).
inline const QString dbLangGeneral = QStringLiteral(";LANGID=0x0409;CP=1252;COUNTRY=0");

}  // namespace dao
