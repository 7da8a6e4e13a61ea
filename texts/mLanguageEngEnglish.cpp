// The built-in English values and the composition of the remind-later texts.

#include "core/ErrTrap.h"
#include "texts/InterfaceTexts.h"
#include "texts/QtTexts.h"
#include "texts/mLanguageEng.h"

namespace mLanguageEng {

namespace {

// Stays false until lngEng() has finished once.
bool builtInEnglish = false;

void assignEnglishValues() {
// Each table entry expands to an assignment, so a text added to the table gets its English value
// without a change here.
#define QB_TEXT(name, english) name = QString::fromUtf8(english);
#define QB_ENGLISH_ONLY_TEXT(name, english) name = QString::fromUtf8(english);
#include "texts/InterfaceTextTable.inc"
#undef QB_TEXT
#undef QB_ENGLISH_ONLY_TEXT
}

QString laterText(int amount, const QString& unit) {
    return lggLaterIn + QLatin1Char(' ') + QString::number(amount) + QLatin1Char(' ') + unit;
}

}  // namespace

// Must run again whenever lggLaterIn or a unit text changes, because the composed texts are
// copies.
void composeRemindLaterTexts() {
#define QB_LATER_TEXT(name, itemId, amount, unit) name = laterText(amount, unit);
#include "texts/InterfaceTextTable.inc"
#undef QB_LATER_TEXT
}

void lngEng() {
    ErrTrap::passOn("mLanguageEng.lngEng", {}, [] {
        assignEnglishValues();
        composeRemindLaterTexts();
        texts::useQtTextsIn(QString());
        // Set last, so an exception in an earlier step leaves the flag as it was.
        builtInEnglish = true;
    });
}

bool BuiltInEnglishInUse() { return builtInEnglish; }

void noteTranslationLaidOver() { builtInEnglish = false; }

}  // namespace mLanguageEng
