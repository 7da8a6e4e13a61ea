// Loading a translation from the language file over the interface texts.

#include "core/ErrTrap.h"
#include "texts/clsBlowfish.h"
#include "texts/modHEX.h"
#include "runtime/dao/DaoConstants.h"
#include "runtime/dao/Recordset.h"
#include "runtime/os/ProgramFolder.h"
#include "runtime/vb/Settings.h"
#include "runtime/vb/VbError.h"
#include "tests/support/TempDir.h"
#include "texts/InterfaceTextKeys.h"
#include "texts/InterfaceTexts.h"
#include "texts/LanguageFile.h"
#include "texts/mLanguageEng.h"
#include "tools/LanguageFileWriter.h"
#include "tools/LanguageSource.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>

#include <optional>

namespace {

const QString kApp = QStringLiteral("Quillaby");
// Must equal the default that languageFileKey() returns when no key is set, or the files written
// here could not be deciphered by LoadLanguage.
const QString kKey = QStringLiteral("ko vip8");

// The false flag marks the value as plain wording, which writeLanguageFile enciphers under the key
// it is given.
langfile::SourceEntry text(const char* key, const QString& value) {
    return {QString::fromUtf8(key), value, false, 0};
}
// Produces a record that exists but carries no value, which is different from having no record for
// the key.
langfile::SourceEntry nullText(const char* key) { return {QString::fromUtf8(key), std::nullopt, false, 0}; }
// The true flag passes the value through as the finished stored form, so a test can plant damaged
// or specially enciphered contents.
langfile::SourceEntry stored(const char* key, const QString& value) {
    return {QString::fromUtf8(key), value, true, 0};
}

langfile::LanguageSource language(qint16 id, const char* name, QList<langfile::SourceEntry> entries) {
    langfile::LanguageSource source;
    source.path = QString::fromUtf8(name);
    source.id = id;
    source.name = QString::fromUtf8(name);
    source.entries = std::move(entries);
    return source;
}

/// Collects the warnings a load writes.
class WarningLog {
public:
    // Takes over Qt's message handler and empties the list, which outlives the object and may hold
    // messages of an earlier test. Create it just before the load so that only the load's warnings
    // are counted.
    WarningLog() { previous_ = qInstallMessageHandler(&WarningLog::record); messages().clear(); }
    ~WarningLog() { qInstallMessageHandler(previous_); }
    // Static because a Qt message handler is a plain function without an object. All instances
    // share this list, so only one should be alive at a time.
    static QStringList& messages() {
        static QStringList list;
        return list;
    }

private:
    // Messages of other types are dropped, and nothing is passed on to the previous handler while
    // the log is in place.
    static void record(QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type == QtWarningMsg) messages().append(message);
    }
    QtMessageHandler previous_ = nullptr;
};

class LanguageLoad : public ::testing::Test {
protected:
    void SetUp() override {
        // languageFilePath() follows the program folder, so each test reads and writes its
        // language file in its own temporary folder.
        os::setProgramFolder(folder_.path());
        mLanguageEng::lngEng();
        ErrTrap::reset();
    }
    void TearDown() override {
        os::setProgramFolder(QString());
        ErrTrap::reset();
        try {
            // A key left in the settings would make later tests decipher with the wrong key. The
            // chosen language is not removed, so a test has to call choose() before it loads.
            vb::DeleteSetting(kApp, QStringLiteral("LanguageFile"));
        } catch (const vb::VbError&) {
            // the key setting was never written
        }
    }

    // Fixture strictness accepts sources with only a few keys or with unknown ones, which the
    // tests here depend on.
    void writeFile(const QList<langfile::LanguageSource>& sources, const QString& key = kKey) {
        langfile::writeLanguageFile(texts::languageFilePath(), sources, key,
                                    langfile::Strictness::Fixture);
    }
    // Takes the setting as a string so that malformed values such as "abc" or " 0" can be stored
    // as well.
    void choose(const QString& languageId) {
        vb::SaveSetting(kApp, QStringLiteral("Preferences"), QStringLiteral("Language"), languageId);
    }
    // The open flags and the object handles are separate globals, so both are checked; a flag
    // could be cleared while a handle is still held.
    static void expectFileClosed() {
        EXPECT_FALSE(gLangDatabaseOpen);
        EXPECT_FALSE(gLangWorkspaceOpen);
        EXPECT_TRUE(gLangDatabase.isNothing());
        EXPECT_TRUE(gLangWorkspace.isNothing());
    }

    testsupport::TempDir folder_;
};

// A deliberately partial language. It covers a lone CR, CR LF pairs, a long run of em dashes,
// Chinese characters and one beyond 16 bits. It gives the plural minutes but no word for hour, so
// that composed texts show which words were supplied.
langfile::LanguageSource german() {
    return language(1, "German", {
        text("lggOK", QStringLiteral("Jawohl")),
        text("lggCancel", QStringLiteral("Abbrechen")),
        text("lggLaterIn", QStringLiteral("nach")),
        text("lggLaterMinutes", QStringLiteral("Minuten")),
        text("lggSeparator", QString(38, QChar(0x2014))),
        text("lggHello", QStringLiteral("Zeile 1\rZeile 2")),
        text("lggCantSaveReminder", QStringLiteral("a\r\nb\r\nc")),
        text("lggMore", QStringLiteral("\u4e2d\u6587 \U0001F600")),
    });
}

TEST_F(LanguageLoad, LaysTheChosenLanguageOverTheTexts) {
    // French shares the file and also has lggOK, so the checks show that only the records of the
    // chosen ID are applied.
    writeFile({german(), language(2, "French", {text("lggOK", QStringLiteral("D'accord"))})});
    choose(QStringLiteral("1"));
    mLanguageEng::LoadLanguage();

    EXPECT_EQ(lggOK, QStringLiteral("Jawohl"));
    EXPECT_EQ(lggCancel, QStringLiteral("Abbrechen"));
    EXPECT_EQ(lggHello, QStringLiteral("Zeile 1\rZeile 2"));
    EXPECT_EQ(lggCantSaveReminder, QStringLiteral("a\r\nb\r\nc"));
    EXPECT_EQ(lggMore, QStringLiteral("\u4e2d\u6587 \U0001F600"));
    EXPECT_EQ(lggSeparator, QString(38, QChar(0x2014)));
    EXPECT_EQ(lggEdit, QStringLiteral("Edit"));  // not supplied: keeps its English
    EXPECT_EQ(lggLaterIn5Minutes, QStringLiteral("nach 5 Minuten"));
    EXPECT_EQ(lggLaterIn1Hour, QStringLiteral("nach 1 hour"));
    EXPECT_EQ(lggReminderMessageColon, QStringLiteral("Reminder Message:"));
    expectFileClosed();
}

// Qt's own texts (here the Yes of a message box) follow the interface's language, from the
// catalogue Qt ships for it; a language Qt has none for, and English, leave them English.
TEST_F(LanguageLoad, QtsOwnTextsFollowTheChosenLanguage) {
    // Looks the text up anew at each call, so it shows whichever translation is installed at that
    // moment.
    const auto yes = [] { return QCoreApplication::translate("QPlatformTheme", "&Yes"); };
    writeFile({german(), language(2, "French", {text("lggOK", QStringLiteral("D'accord"))}),
               language(3, "Elvish", {text("lggOK", QStringLiteral("Mae"))})});
    const struct {
        const char* setting;
        // The order matters: Elvish comes after French to show that the French catalogue is
        // removed and not merely left in place, and German comes back afterwards to show that it
        // can be installed again.
        const char* yes;
    } cases[] = {{"1", "&Ja"}, {"2", "&Oui"}, {"3", "&Yes"}, {"1", "&Ja"}, {"0", "&Yes"}};
    for (const auto& c : cases) {
        mLanguageEng::lngEng();
        choose(QString::fromLatin1(c.setting));
        mLanguageEng::LoadLanguage();
        EXPECT_EQ(yes(), QString::fromUtf8(c.yes)) << c.setting;
    }
    mLanguageEng::lngEng();
    EXPECT_EQ(yes(), QStringLiteral("&Yes"));
}

TEST_F(LanguageLoad, NothingHappensWithoutFileOrWithEnglishChosen) {
    choose(QStringLiteral("1"));
    mLanguageEng::LoadLanguage();  // no file
    EXPECT_EQ(lggOK, QStringLiteral("OK"));

    writeFile({german()});
    // The setting is read as a number, so each of these spellings means zero, the ID that stands
    // for English.
    for (const char* english : {"0", "00", " 0"}) {
        choose(QString::fromLatin1(english));
        mLanguageEng::LoadLanguage();
        EXPECT_EQ(lggOK, QStringLiteral("OK")) << english;
    }
    // The file still exists here, so it is the missing setting alone that leaves English in force.
    vb::DeleteSetting(kApp, QStringLiteral("Preferences"), QStringLiteral("Language"));
    mLanguageEng::LoadLanguage();
    EXPECT_EQ(lggOK, QStringLiteral("OK"));
    expectFileClosed();
}

TEST_F(LanguageLoad, RemindLaterTextsAreComposedAgainOnlyWhenRecordsWereRead) {
    writeFile({german(), language(3, "Empty", {nullText("lggOK"), nullText("lggLaterIn")})});
    const QString marker = QStringLiteral("marker");

    // The marker would be overwritten by composing, so its survival shows that composing did not
    // run.
    lggLaterIn1Minute = marker;
    choose(QStringLiteral("7"));  // no records at all
    mLanguageEng::LoadLanguage();
    EXPECT_EQ(lggLaterIn1Minute, marker);

    // Set by hand so that two things show at once: the Null record for lggLaterIn does not replace
    // it, and composing runs all the same, giving "within 1 minute".
    lggLaterIn = QStringLiteral("within");
    choose(QStringLiteral("3"));  // records, every one Null
    mLanguageEng::LoadLanguage();
    EXPECT_EQ(lggOK, QStringLiteral("OK"));
    EXPECT_EQ(lggLaterIn1Minute, QStringLiteral("within 1 minute"));
}

TEST_F(LanguageLoad, OnlyExactKeysSetTexts) {
    // The first three entries miss lggOK only by case or a trailing blank. The next two name real
    // variables that have no key, so their records must be ignored too.
    writeFile({language(1, "Odd keys", {
        text("LGGOK", QStringLiteral("upper")),
        text("lggok", QStringLiteral("lower")),
        text("lggOK ", QStringLiteral("trailing blank")),
        text("lggReminderMessageColon", QStringLiteral("no key")),
        text("lggLaterIn1Minute", QStringLiteral("composed")),
        text("lggDaruvEZCatalogFiles", QStringLiteral("other name")),
    })});
    choose(QStringLiteral("1"));
    mLanguageEng::LoadLanguage();
    EXPECT_EQ(lggOK, QStringLiteral("OK"));
    EXPECT_EQ(lggReminderMessageColon, QStringLiteral("Reminder Message:"));
    EXPECT_EQ(lggLaterIn1Minute, QStringLiteral("in 1 minute"));
    EXPECT_EQ(lggKorrelCatalogFiles, QStringLiteral("Reminder Database Files"));
}

// LoadLanguage only lays records over what is there and does not go back to English first. A
// caller who wants no remains of the former language has to call lngEng() before loading.
TEST_F(LanguageLoad, SwitchingStraightToAnotherLanguageKeepsWhatItLacks) {
    writeFile({german(), language(2, "French", {text("lggOK", QStringLiteral("D'accord"))})});
    choose(QStringLiteral("1"));
    mLanguageEng::LoadLanguage();
    choose(QStringLiteral("2"));
    mLanguageEng::LoadLanguage();
    EXPECT_EQ(lggOK, QStringLiteral("D'accord"));
    EXPECT_EQ(lggCancel, QStringLiteral("Abbrechen"));

    mLanguageEng::lngEng();
    EXPECT_EQ(lggCancel, QStringLiteral("Cancel"));
    EXPECT_EQ(lggLaterIn5Minutes, QStringLiteral("in 5 minutes"));
}

TEST_F(LanguageLoad, NegativeLanguageIdIsLookedUp) {
    // IDs are signed 16-bit numbers, and a negative one is looked up like any other.
    writeFile({language(-5, "Negative", {text("lggOK", QStringLiteral("minus"))})});
    choose(QStringLiteral("-5"));
    mLanguageEng::LoadLanguage();
    EXPECT_EQ(lggOK, QStringLiteral("minus"));
}

// Plants four kinds of damage: a single byte, characters that are not hex, a text enciphered under
// another key, and a lone hex digit. Each leaves its own text alone, and the sound lggSave entry
// after them is still applied.
TEST_F(LanguageLoad, UndecipherableTextsKeepTheirWordingAndAreReportedOnce) {
    clsBlowfish otherKey;
    const QString underOtherKey = otherKey.EncryptString(QStringLiteral("xx"), QStringLiteral("other"));
    writeFile({language(1, "Damaged", {
        stored("lggOK", QStringLiteral("00")),
        stored("lggCancel", QStringLiteral("zz zz zz")),
        stored("lggEdit", underOtherKey),
        stored("lggDelete", QStringLiteral("0")),
        text("lggSave", QStringLiteral("Speichern")),
    })});
    choose(QStringLiteral("1"));
    WarningLog warnings;
    mLanguageEng::LoadLanguage();
    EXPECT_EQ(lggOK, QStringLiteral("OK"));
    EXPECT_EQ(lggCancel, QStringLiteral("Cancel"));
    EXPECT_EQ(lggEdit, QStringLiteral("Edit"));
    EXPECT_EQ(lggDelete, QStringLiteral("Delete"));
    EXPECT_EQ(lggSave, QStringLiteral("Speichern"));
    // The failures are gathered into one warning that gives their number, rather than one warning
    // for each text.
    ASSERT_EQ(WarningLog::messages().size(), 1);
    EXPECT_TRUE(WarningLog::messages().first().contains(QStringLiteral("4 text")));
}

TEST_F(LanguageLoad, OddByteCountLosesItsLastByte) {
    // The texts are stored as UTF-16 with the low byte first: 48 00 is H and 69 00 is i. Five
    // bytes make two whole characters, and the fifth byte has no partner and is dropped.
    QByteArray bytes = QByteArray::fromHex("48006900") + QByteArray(1, 'Z');  // "Hi" + a stray byte
    clsBlowfish cipher;
    // Enciphers the bytes in place, so the hex string below is made from the changed array. Going
    // through bytes is necessary because EncryptString takes whole characters and could not yield
    // an odd count.
    cipher.EncryptByte(bytes, kKey);
    const QString hex = modHEX::StringToHex(modHEX::fromAnsiBytes(bytes), QStringLiteral(" "));
    writeFile({language(1, "Odd", {stored("lggOK", hex)})});
    choose(QStringLiteral("1"));
    mLanguageEng::LoadLanguage();
    EXPECT_EQ(lggOK, QStringLiteral("Hi"));
}

TEST_F(LanguageLoad, KeyComesFromTheSettingsWithTheBuiltInDefault) {
    // Must come before the setting is saved, since it checks the default that applies without one.
    EXPECT_EQ(texts::languageFileKey(), QStringLiteral("ko vip8"));
    vb::SaveSetting(kApp, QStringLiteral("LanguageFile"), QStringLiteral("Key"), QStringLiteral("new key"));
    // The file is written under the same new key, so the text can be read only if LoadLanguage
    // takes its key from the settings.
    writeFile({language(1, "Rekeyed", {text("lggOK", QStringLiteral("neu"))})}, QStringLiteral("new key"));
    choose(QStringLiteral("1"));
    mLanguageEng::LoadLanguage();
    EXPECT_EQ(lggOK, QStringLiteral("neu"));
}

TEST_F(LanguageLoad, FailuresArePassedOnAndLeaveTheFileClosed) {
    // A language other than English has to be chosen, or the load would end before it touches the
    // damaged file.
    choose(QStringLiteral("1"));
    {
        // The inner block closes the file, so its bytes are on disk before the load opens it.
        QFile damaged(texts::languageFilePath());
        ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
        damaged.write("this is no database file at all, just some bytes of text");
    }
    // The error must reach the caller, and the database and workspace must still be closed on the
    // way out.
    EXPECT_THROW(mLanguageEng::LoadLanguage(), vb::VbError);
    expectFileClosed();
    ErrTrap::reset();

}

// A language setting that names no language (hand-edited) leaves English in force and is
// reported once for each value found, instead of stopping the start.
TEST_F(LanguageLoad, ASettingThatIsNoLanguageNumberFallsBackToEnglishReportedOnce) {
    writeFile({german()});
    // The empty string and "abc" are no numbers, and 99999 is a number but exceeds 32767, the
    // largest 16-bit language ID.
    for (const char* setting : {"", "abc", "99999"}) {
        SCOPED_TRACE(setting);
        choose(QString::fromLatin1(setting));
        for (int attempt = 0; attempt < 2; ++attempt) {
            // Clears the error text before each attempt, so the message of the first cannot be
            // mistaken for one from the second. The record of values already reported must outlast
            // this reset.
            ErrTrap::reset();
            EXPECT_NO_THROW(mLanguageEng::LoadLanguage());
            EXPECT_EQ(lggOK, QStringLiteral("OK"));
            EXPECT_EQ(ErrTrap::GetErrorText().contains(QStringLiteral("names no language")), attempt == 0);
        }
        expectFileClosed();
    }
}

// A value far beyond any interface text is neither kept in memory nor deciphered.
TEST_F(LanguageLoad, AnOverlongValueIsLeftOutAndReported) {
    clsBlowfish cipher;
    // Correctly enciphered under the right key, so only its length of 20000 characters can be the
    // reason for leaving it out.
    const QString huge = cipher.EncryptString(QString(20000, QLatin1Char('x')), kKey);
    writeFile({language(1, "Huge", {stored("lggOK", huge), text("lggSave", QStringLiteral("Speichern"))})});
    choose(QStringLiteral("1"));
    WarningLog warnings;
    mLanguageEng::LoadLanguage();
    EXPECT_EQ(lggOK, QStringLiteral("OK"));
    EXPECT_EQ(lggSave, QStringLiteral("Speichern"));
    ASSERT_EQ(WarningLog::messages().size(), 1);
    // The warning names the key concerned, and the other entry of the same language is still
    // applied.
    EXPECT_TRUE(WarningLog::messages().first().contains(QStringLiteral("lggOK")));
}

TEST_F(LanguageLoad, ShippedGermanTranslatesEveryKey) {
    const langfile::LanguageSource source =
        langfile::readLanguageSource(testsupport::sourceDir() + QStringLiteral("/resources/languages/German.lang"));
    // Complete strictness is the check for real languages, as opposed to the fixtures above; an
    // empty result means that it found nothing to object to.
    ASSERT_TRUE(langfile::checkSources({source}, langfile::Strictness::Complete).isEmpty());
    langfile::writeLanguageFile(texts::languageFilePath(), {source}, kKey, langfile::Strictness::Complete);
    // Empties every keyed text first, so a key without a translation shows up as an empty text
    // instead of passing unnoticed with its English wording.
    for (const texts::KeyedText& entry : texts::keyedTexts()) *entry.text = QString();
    choose(QString::number(source.id));
    mLanguageEng::LoadLanguage();
    for (const texts::KeyedText& entry : texts::keyedTexts())
        EXPECT_FALSE(entry.text->isEmpty()) << entry.key.toStdString();
    EXPECT_EQ(lggCancel, QStringLiteral("Abbrechen"));
    EXPECT_EQ(lggLaterIn5Minutes, QStringLiteral("in 5 Minuten"));
    // The line breaks must survive the whole way from the source file through the enciphered
    // database into the variable.
    EXPECT_EQ(lggCannotSendMail.count(QStringLiteral("\r\n")), 2);
}

}  // namespace

namespace {

// A folder given by the environment wins; otherwise the path compiled in by the build is used.
QString builtResourceDir() {
    const QString fromEnvironment = testsupport::resourceDir();
    return fromEnvironment.isEmpty() ? QStringLiteral(QB_BUILT_RESOURCE_DIR) : fromEnvironment;
}

// The language file the build makes in the program's resource folder.
TEST(BuiltLanguageFile, OffersGermanAndTranslatesWithIt) {
    // This test has no fixture, so it sets the program folder itself and puts the folder and the
    // English texts back at the end for whatever runs next in the same process.
    os::setProgramFolder(builtResourceDir());
    ASSERT_TRUE(QFile::exists(texts::languageFilePath())) << texts::languageFilePath().toStdString();
    {
        // The session opens the language file when created and closes it when the block ends,
        // which the check after the block confirms.
        texts::LanguageFileSession session;
        ASSERT_TRUE(gLangDatabaseOpen);
        dao::Recordset languages = gLangDatabase.OpenRecordset(
            QStringLiteral("SELECT * From LanguageList Order By English"), dao::dbOpenSnapshot);
        ASSERT_FALSE(languages.Eof());
        EXPECT_EQ(languages.Value(u"English").toString(), QStringLiteral("German"));
        EXPECT_EQ(languages.Value(u"ID").toInteger(), 1);
        // Closes the recordset while its database is still open, before the session ends.
        languages.Close();
    }
    EXPECT_FALSE(gLangDatabaseOpen);

    // Starts from English because loading replaces only the texts that have records.
    mLanguageEng::lngEng();
    // Stores the ID that was just read for German. No key is set here, so the texts can be
    // deciphered only if the build enciphered them under the default key.
    vb::SaveSetting(kApp, QStringLiteral("Preferences"), QStringLiteral("Language"), QStringLiteral("1"));
    mLanguageEng::LoadLanguage();
    EXPECT_EQ(lggDelete, QStringLiteral("Löschen"));
    EXPECT_EQ(lggLaterIn2Days, QStringLiteral("in 2 Tagen"));
    mLanguageEng::lngEng();
    os::setProgramFolder(QString());
}

}  // namespace
