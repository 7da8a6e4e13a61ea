// Laying a translation from the language file over the interface texts.

#include "core/ErrTrap.h"
#include "core/mMainFiles.h"
#include "texts/clsBlowfish.h"
#include "texts/modHEX.h"
#include "runtime/dao/DaoConstants.h"
#include "runtime/dao/Recordset.h"
#include "runtime/vb/Settings.h"
#include "runtime/vb/Variant.h"
#include "runtime/vb/VbError.h"
#include "texts/InterfaceTextKeys.h"
#include "texts/LanguageFile.h"
#include "texts/QtTexts.h"
#include "texts/mLanguageEng.h"

#include <QtDebug>

#include <optional>

namespace mLanguageEng {

namespace {

const QString kSettingsApplication = QStringLiteral("Quillaby");

// The longest enciphered translation taken: the longest interface text is a few hundred
// characters, so this leaves ample room, while a file with values of megabytes is not read
// into memory and deciphered for minutes.
constexpr int kLongestTranslation = 16384;

// One pass over the language's records; the ID is bound, never spliced into the text. A value
// beyond the bound comes as Null with its length, and is reported like one that does not
// decipher.
const QString kTranslationQuery = QStringLiteral(
    "SELECT LanguageList.ID, LanguageList.English, Lgg.LGG, "
    "CASE WHEN length(Translation.Translate) <= %1 THEN Translation.Translate END AS Translate, "
    "length(Translation.Translate) AS TranslateLength "
    "FROM [LanguageList] INNER JOIN (Lgg INNER JOIN [Translation] ON Lgg.ID = Translation.ID_Lgg) "
    "ON LanguageList.ID = Translation.ID_Language "
    "WHERE LanguageList.ID = ?").arg(kLongestTranslation);

/// The language chosen in the settings; English (0) when the setting is no language number,
/// which is reported once per value that was found.
qint16 chosenLanguageId() {
    const QString stored = vb::GetSetting(kSettingsApplication, QStringLiteral("Preferences"),
                                          QStringLiteral("Language"), QStringLiteral("0"));
    try {
        return vb::Variant(stored).toInteger();
    } catch (const vb::VbError&) {
        // "", text or a number beyond the language IDs: English, below
    }
    static std::optional<QString> reported;
    if (reported != stored) {
        reported = stored;
        ErrTrap::topLevel("mLanguageEng.LoadLanguage", {}, [&]() -> bool {
            vb::Raise(vb::err::kTypeMismatch,
                      QStringLiteral("The language setting \"%1\" names no language; English is used.").arg(stored));
        });
    }
    return 0;
}

/// The deciphered bytes of a stored translation, or nullopt when it does not decipher: too
/// short, an invalid hexadecimal digit, or a length field that does not fit (another key or a
/// damaged text). The successful result equals what DecryptString gives, turned back into bytes.
std::optional<QByteArray> decipherTranslation(clsBlowfish& cipher, const QString& stored,
                                              const QString& key) {
    if (stored.size() < 2) return std::nullopt;
    QByteArray bytes = modHEX::toAnsiBytes(modHEX::HexToString(stored, 1));
    if (bytes.isEmpty()) return std::nullopt;
    const qsizetype cipherSize = bytes.size();
    cipher.DecryptByte(bytes, key);
    if (bytes.size() >= cipherSize) return std::nullopt;  // the header and fill are still there
    return bytes;
}

/// UTF-16LE text; an odd last byte is ignored.
QString fromUtf16LittleEndian(const QByteArray& bytes) {
    QString text(bytes.size() / 2, QChar());
    for (qsizetype i = 0; i < text.size(); ++i)
        text[i] = QChar(static_cast<char16_t>(static_cast<quint8>(bytes[2 * i]) |
                                              (static_cast<quint8>(bytes[2 * i + 1]) << 8)));
    return text;
}

QString keyOf(const vb::Variant& lgg) {
    const QString* key = lgg.stringIf();
    return key ? *key : QString();
}

}  // namespace

void lngTranslate(const qint16& languageId) {
    ErrTrap::passOn("mLanguageEng.lngTranslate", ErrTrap::args(int(languageId)), [&] {
        clsBlowfish cipher;
        const QString key = texts::languageFileKey();
        dao::Recordset records =
            gLangDatabase.OpenRecordset(kTranslationQuery, dao::dbOpenSnapshot, {vb::Variant(languageId)});
        bool anyRecord = false;
        QString language;
        QStringList undecipherable;
        while (!records.Eof()) {
            if (!anyRecord) language = records.Value(u"English").toString();  // the same on every row
            anyRecord = true;
            const vb::Variant translate = records.Value(u"Translate");
            const bool tooLong = translate.isNull() && !records.Value(u"TranslateLength").isNull();
            QString* text = translate.isNull() ? nullptr : texts::findKeyedText(keyOf(records.Value(u"LGG")));
            if (tooLong) undecipherable.append(keyOf(records.Value(u"LGG")));
            if (text) {
                if (const auto bytes = decipherTranslation(cipher, translate.toString(), key))
                    *text = fromUtf16LittleEndian(*bytes);
                else
                    undecipherable.append(keyOf(records.Value(u"LGG")));
            }
            records.MoveNext();
        }
        records.Close();
        if (anyRecord) {
            composeRemindLaterTexts();
            noteTranslationLaidOver();
            texts::useQtTextsIn(language);
        }
        if (!undecipherable.isEmpty())
            qWarning().noquote() << QStringLiteral(
                "Language %1: %2 text(s) of the language file do not decipher and keep their "
                "previous wording (first: %3)")
                .arg(languageId).arg(undecipherable.size()).arg(undecipherable.first());
    });
}

void LoadLanguage() {
    ErrTrap::passOn("mLanguageEng.LoadLanguage", {}, [] {
        if (!mMain::FileExist(texts::languageFilePath())) return;
        const qint16 languageId = chosenLanguageId();
        if (languageId == 0) return;
        texts::LanguageFileSession session;
        lngTranslate(languageId);
    });
}

}  // namespace mLanguageEng
