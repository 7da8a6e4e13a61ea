/*
 * Replaces the one Qt translator kept here: the previous one is removed first, then the language
 * name is matched to a QLocale language and its qtbase catalogue is loaded and installed.
 */
#include "texts/QtTexts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>

namespace texts {

namespace {

/// The language the English `name` names, or AnyLanguage.
QLocale::Language languageNamed(const QString& name) {
    // AnyLanguage (0) and C (1) lie before the first value tried, so neither can be found by its
    // name. "german" finds German too.
    for (int value = QLocale::C + 1; value <= QLocale::LastLanguage; ++value) {
        const auto language = static_cast<QLocale::Language>(value);
        if (QLocale::languageToString(language).compare(name, Qt::CaseInsensitive) == 0) return language;
    }
    return QLocale::AnyLanguage;
}

/// The catalogue in use; installed as long as it lives.
std::unique_ptr<QTranslator>& catalogue() {
    static std::unique_ptr<QTranslator> installed;
    return installed;
}

}  // namespace

bool useQtTextsIn(const QString& language) {
    std::unique_ptr<QTranslator>& installed = catalogue();
    if (installed) QCoreApplication::removeTranslator(installed.get());
    installed.reset();
    const QLocale::Language named = language.isEmpty() ? QLocale::AnyLanguage : languageNamed(language);
    if (named == QLocale::AnyLanguage || named == QLocale::English) return false;
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QLocale(named), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    QCoreApplication::installTranslator(translator.get());
    // Qt keeps only the pointer, so ownership must move into the static; otherwise the translator
    // would be destroyed on return.
    installed = std::move(translator);
    return true;
}

}  // namespace texts
