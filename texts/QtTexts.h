#pragma once
// Qt's own texts — the buttons of message boxes, the file chooser, the menus of text fields —
// in the interface's language, from the catalogue Qt ships for it. Without a catalogue for the
// language (none installed, or a language Qt does not know) they stay in English.

#include <QString>

namespace texts {

/// Takes Qt's texts in `language`, named in English as the language file names it ("German");
/// an empty name, or English, gives Qt's built-in English. True when a catalogue is in use.
bool useQtTextsIn(const QString& language);

}  // namespace texts
