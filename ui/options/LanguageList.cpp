/*
 * Builds the rows of the language list and keeps the chosen ID in the program's settings as
 * decimal text. The two are read independently, so a caller has to match the stored ID against the
 * rows itself.
 */
#include "ui/options/LanguageList.h"

#include "app/mRegSettings.h"
#include "core/mMainFiles.h"
#include "runtime/dao/Recordset.h"
#include "runtime/vb/Settings.h"
#include "runtime/vb/Variant.h"
#include "texts/LanguageFile.h"

namespace options {

namespace {

const QString kLanguageKey = QStringLiteral("Language");

}  // namespace

void ReadLanguageChoices(QList<LanguageChoice>& rows) {
    rows.append({0, QStringLiteral("English")});
    if (!mMain::FileExist(texts::languageFilePath())) return;
    // Declared before the recordset, so that when a row raises an error the recordset is destroyed
    // first and the session after it.
    texts::LanguageFileSession session;
    dao::Recordset rs = gLangDatabase.OpenRecordset(QStringLiteral("SELECT * FROM LanguageList ORDER BY English"),
                                                    dao::dbOpenSnapshot);
    for (; !rs.Eof(); rs.MoveNext())
        rows.append({rs.Value(u"ID").toLong(), rs.Value(u"English").toString()});
    rs.Close();
}

qint16 StoredLanguageId() {
    const QString stored = vb::GetSetting(mRegSettings::kProgramTitle, mRegSettings::kPreferencesSection, kLanguageKey,
                                          QStringLiteral("0"));
    return vb::Variant(stored).toInteger();
}

void StoreLanguageId(qint32 id) {
    const qint16 language = vb::Variant(id).toInteger();
    vb::SaveSetting(mRegSettings::kProgramTitle, mRegSettings::kPreferencesSection, kLanguageKey,
                    QString::number(language));
}

}  // namespace options
