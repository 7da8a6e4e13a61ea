/*
 * Formats the version line and the support subject from numbers the caller passes; the running
 * program's own come from QB_VERSION_TEXT, parsed anew on each call.
 */
#include "ui/options/AboutTexts.h"

#include "runtime/vb/AppFacts.h"
#include "texts/InterfaceTexts.h"

#include <QVersionNumber>

namespace options {

namespace {
// A part missing from the text counts as 0: "3" gives major 3, minor 0.
QVersionNumber programVersion() { return QVersionNumber::fromString(QStringLiteral(QB_VERSION_TEXT)); }
}  // namespace

int programMajorVersion() { return programVersion().majorVersion(); }
int programMinorVersion() { return programVersion().minorVersion(); }

QString aboutVersionText(int major, int minor) {
    return QStringLiteral("%1 %2.%3").arg(lggVersion).arg(major).arg(minor, 2, 10, QLatin1Char('0'));
}

QString supportSubject(int major, int minor) {
    return QStringLiteral("%1 v%2.%3").arg(vb::kProgramTitle).arg(major).arg(minor);
}

}  // namespace options
