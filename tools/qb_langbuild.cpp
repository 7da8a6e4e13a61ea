// Builds the language file from readable sources:
//   qb_langbuild [--fixture] [--key TEXT] --output Languages.dat SOURCE...
//   qb_langbuild --english-template     prints the English texts as a source to translate

#include "tools/LanguageFileWriter.h"
#include "tools/LanguageSource.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

namespace {

const QString kDefaultKey = QStringLiteral("ko vip8");

struct Options {
    bool fixture = false;
    bool englishTemplate = false;
    QString key = kDefaultKey;
    QString output;
    QStringList sources;
};

Options parseArguments(const QStringList& arguments) {
    Options options;
    // Starts at 1 because the first argument is the program's own name.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        const bool hasValue = i + 1 < arguments.size();
        if (argument == QLatin1String("--fixture"))
            options.fixture = true;
        else if (argument == QLatin1String("--english-template"))
            options.englishTemplate = true;
        else if (argument == QLatin1String("--key") && hasValue)
            options.key = arguments.at(++i);
        else if (argument == QLatin1String("--output") && hasValue)
            options.output = arguments.at(++i);
        else if (argument.startsWith(QLatin1String("--")))
            throw langfile::SourceError("unknown option " + argument.toStdString());
        else
            options.sources.append(argument);
    }
    return options;
}

int build(const Options& options) {
    // The template needs neither output nor sources, so this comes before the usage check.
    if (options.englishTemplate) {
        std::fputs(langfile::englishTemplate().toUtf8().constData(), stdout);
        return 0;
    }
    if (options.output.isEmpty() || options.key.isEmpty())
        throw langfile::SourceError("usage: qb_langbuild [--fixture] [--key TEXT] --output FILE SOURCE...");
    QList<langfile::LanguageSource> sources;
    // Every source is read and parsed before the writer is called, so a format error in the last
    // one still leaves the output file untouched.
    for (const QString& path : options.sources) sources.append(langfile::readLanguageSource(path));
    langfile::writeLanguageFile(options.output, sources, options.key,
                                options.fixture ? langfile::Strictness::Fixture
                                                : langfile::Strictness::Complete);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // The application object must exist before QCoreApplication::arguments() is called. Parsing
    // sits inside the try as well, so a bad option ends like a failed build: a message on stderr
    // and exit code 1.
    QCoreApplication app(argc, argv);
    try {
        return build(parseArguments(QCoreApplication::arguments()));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "qb_langbuild: %s\n", e.what());
        return 1;
    }
}
