// The readable language sources and the checks the language-file builder makes.

#include "texts/InterfaceTextKeys.h"
#include "tools/LanguageFileWriter.h"
#include "tools/LanguageSource.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// One text mixes a comment, both directives, a blank line and four forms of entry. The lggOK line
// ends in a real carriage return and line feed, which are not part of its value, while the escaped
// pair inside it is.
TEST(LanguageSource, ParsesDirectivesEntriesNullsAndStoredValues) {
    const langfile::LanguageSource source = langfile::parseLanguageSource(
        QStringLiteral("# comment\n@id\t12\n@name\tGerman\n\nlggOK\tJa\\r\\nNein\\\\\\t!\r\n"
                       "lggCancel\n!lggEdit\t00\nlggSave\t\n"),
        QStringLiteral("test.lang"));
    EXPECT_EQ(source.id, 12);
    EXPECT_EQ(source.name, QStringLiteral("German"));
    ASSERT_EQ(source.entries.size(), 4);
    EXPECT_EQ(source.entries[0].text, QStringLiteral("Ja\r\nNein\\\t!"));
    // A key with no tab after it has no text at all, unlike lggSave, whose tab with nothing behind
    // it gives an empty text.
    EXPECT_FALSE(source.entries[1].text.has_value());
    EXPECT_TRUE(source.entries[2].storedAsIs);
    EXPECT_EQ(source.entries[2].key, QStringLiteral("lggEdit"));
    EXPECT_EQ(source.entries[3].text, QString());
    EXPECT_EQ(source.entries[3].line, 8);
}

TEST(LanguageSource, RejectsBrokenSources) {
    const char* broken[] = {
        "@name\tX\nlggOK\tJa\n",                  // no @id
        "@id\t1\nlggOK\tJa\n",                    // no @name
        "@id\t0\n@name\tX\n",                     // 0 is the built-in English
        "@id\t40000\n@name\tX\n",                 // not a 16-bit ID
        "@id\t1\n@name\tX\nlggOK\tbad \\q\n",     // unknown escape
        "@id\t1\n@name\tX\nlggOK\tends \\\n",     // backslash at the end
        "@id\t1\n@name\tX\n@colour\tred\n",       // unknown directive
        "@id\t1\n@name\tX\n\tno key\n",
    };
    for (const char* text : broken)
        EXPECT_THROW(langfile::parseLanguageSource(QString::fromUtf8(text), QStringLiteral("x")),
                     langfile::SourceError)
            << text;
}

TEST(LanguageSource, EscapingRoundTripsEveryEnglishText) {
    for (const texts::KeyedText& entry : texts::keyedTexts()) {
        const QString escaped = langfile::escapeText(entry.english);
        // An entry takes up one line of a source, so a raw carriage return (13) or line feed (10)
        // left in the escaped text would split it.
        EXPECT_FALSE(escaped.contains(QChar(13)) || escaped.contains(QChar(10)));
        EXPECT_EQ(langfile::unescapeText(escaped), entry.english);
    }
}

TEST(LanguageSource, CompleteSourcesNeedEveryKnownKeyOnce) {
    const langfile::LanguageSource english = langfile::parseLanguageSource(
        langfile::englishTemplate(), QStringLiteral("english.lang"));
    EXPECT_TRUE(langfile::checkSources({english}, langfile::Strictness::Complete).isEmpty());

    langfile::LanguageSource flawed = english;
    // The removal has to come before the appends; after them it would take away an appended entry
    // and leave the last key in place.
    flawed.entries.removeLast();                                   // a key missing
    flawed.entries.append(flawed.entries.first());                 // a key twice
    // Differs from lggOK only in case, so reporting it as unknown shows that keys are matched
    // case-sensitively.
    flawed.entries.append({QStringLiteral("LGGOK"), QStringLiteral("x"), false, 0});  // unknown
    // An unchanged copy has the same id and name as the flawed source, which provokes the "used
    // twice" message.
    langfile::LanguageSource sameId = english;
    const QStringList problems = langfile::checkSources({flawed, sameId}, langfile::Strictness::Complete);
    auto mentions = [&](const char* what) {
        return std::any_of(problems.begin(), problems.end(),
                           [&](const QString& p) { return p.contains(QLatin1String(what)); });
    };
    EXPECT_TRUE(mentions("is missing"));
    EXPECT_TRUE(mentions("appears twice"));
    EXPECT_TRUE(mentions("unknown key \"LGGOK\""));
    EXPECT_TRUE(mentions("used twice"));
    // Passed alone, so it shares its id with no other source; the missing, repeated and unknown
    // keys are let through at this strictness.
    EXPECT_TRUE(langfile::checkSources({flawed}, langfile::Strictness::Fixture).isEmpty());
}

}  // namespace
