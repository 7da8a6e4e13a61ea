#pragma once
// The shipped German translation laid over the interface texts for the life of a scope, as
// the program does when German is chosen; the built-in English comes back at the end.
// A test that links it needs qb_langfile.

#include "TempDir.h"

#include "texts/InterfaceTextKeys.h"
#include "texts/mLanguageEng.h"
#include "tools/LanguageSource.h"

namespace testsupport {

class ShippedGerman {
public:
    ShippedGerman() {
        mLanguageEng::lngEng();
        const langfile::LanguageSource source =
            langfile::readLanguageSource(sourceDir() + QStringLiteral("/resources/languages/German.lang"));
        for (const langfile::SourceEntry& entry : source.entries)
            if (QString* text = texts::findKeyedText(entry.key); text != nullptr && entry.text) *text = *entry.text;
        mLanguageEng::composeRemindLaterTexts();
        mLanguageEng::noteTranslationLaidOver();
    }
    ~ShippedGerman() { mLanguageEng::lngEng(); }
    ShippedGerman(const ShippedGerman&) = delete;
    ShippedGerman& operator=(const ShippedGerman&) = delete;
};

}  // namespace testsupport
