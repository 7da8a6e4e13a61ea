#include "program/CommandLine.h"

#include "runtime/vb/AppFacts.h"
#include "runtime/vb/Settings.h"
#include "runtime/vb/VbError.h"
#include "texts/InterfaceTexts.h"
#include "texts/mLanguageEng.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTextStream>

namespace program {

namespace {

/// The texts in the language the user chose, read without writing anything: a setting or a
/// language file the program would report at its start leaves the texts in English here.
void loadChosenLanguageQuietly() {
    mLanguageEng::lngEng();
    bool number = false;
    vb::GetSetting(vb::kProgramTitle, QStringLiteral("Preferences"), QStringLiteral("Language"), QStringLiteral("0"))
        .trimmed()
        .toShort(&number);
    if (!number) return;
    try {
        mLanguageEng::LoadLanguage();
    } catch (const vb::VbError&) {
        mLanguageEng::lngEng();
    }
}

}  // namespace

std::optional<InformationRequest> InformationRequestOf(const QStringList& arguments) {
    for (const QString& argument : arguments) {
        if (argument == QLatin1String("--help") || argument == QLatin1String("-h")) return InformationRequest::Help;
        if (argument == QLatin1String("--version")) return InformationRequest::Version;
    }
    return std::nullopt;
}

QString InformationText(InformationRequest request, const QString& programName) {
    if (request == InformationRequest::Version)
        return vb::kProgramTitle + QLatin1Char(' ') + QStringLiteral(QB_VERSION_TEXT) + QLatin1Char('\n');
    return lggCommandLineUsage.arg(programName) + QStringLiteral("\n\n") + lggCommandLineDatabase +
           QStringLiteral("\n\n  -h, --help   ") + lggCommandLineHelp + QStringLiteral("\n  --version    ") +
           lggCommandLineVersion + QLatin1Char('\n');
}

std::optional<int> AnswerInformationRequest(int argc, char** argv) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    const std::optional<InformationRequest> request = InformationRequestOf(arguments);
    if (!request) return std::nullopt;
    // Without a display: only what the texts need (the program's folder for the language file).
    const QCoreApplication app(argc, argv);
    loadChosenLanguageQuietly();
    QTextStream(stdout) << InformationText(*request, QFileInfo(QString::fromLocal8Bit(argv[0])).fileName());
    return 0;
}

}  // namespace program
