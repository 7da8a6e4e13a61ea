#pragma once
// The program-wide interface texts: every caption, label and message the user sees.
// Each text is one variable named after its key (lggOK, lggKB, ...). They are empty until
// mLanguageEng::lngEng() gives them their English values at start-up; a loaded translation is
// laid over them by mLanguageEng::LoadLanguage(). Only the texts module writes them; everyone
// else reads them by name at the moment a caption or message is built.

#include <QString>

#define QB_TEXT(name, english) extern QString name;
#define QB_ENGLISH_ONLY_TEXT(name, english) extern QString name;
#define QB_LATER_TEXT(name, itemId, amount, unit) extern QString name;
#include "texts/InterfaceTextTable.inc"
#undef QB_TEXT
#undef QB_ENGLISH_ONLY_TEXT
#undef QB_LATER_TEXT

// The file-dialog filter's description of the task database files also goes by this name.
// It is the same text as lggKorrelCatalogFiles (one key in the language file, not two).
inline QString& lggDaruvEZCatalogFiles = lggKorrelCatalogFiles;
