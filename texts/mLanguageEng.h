#pragma once
// Gives the interface texts their values: the built-in English, and a translation read from
// the language file "Languages.dat" in the program folder.

#include <QtGlobal>

namespace mLanguageEng {

/// Sets every keyed text and lggReminderMessageColon to its English value, then composes the
/// remind-later texts. Leaves the whole table in English from any state.
void lngEng();

/// Loads the language chosen in the settings (Preferences/Language) over the current texts.
/// Does nothing when the language file is missing or the chosen language is 0 (English).
void LoadLanguage();

/// Lays the language `languageId` of the open language file (gLangDatabase) over the texts.
void lngTranslate(const qint16& languageId);

/// True while the texts are the built-in English ones (no translation laid over them since the
/// last lngEng()).
bool BuiltInEnglishInUse();
/// Records that a translation was laid over the texts (lngTranslate calls it).
void noteTranslationLaidOver();

/// Composes the 65 remind-later texts from lggLaterIn and the twelve unit texts:
/// lggLaterIn + " " + amount + " " + unit, in that order under every language.
void composeRemindLaterTexts();

}  // namespace mLanguageEng
