#include "program/PlatformChoice.h"

namespace program {

QByteArray PlatformToChoose(const QByteArray& sessionPlatform, bool hasDisplay, const QStringList& arguments) {
    // Qt reads its options with one dash or two.
    for (const QString& argument : arguments)
        if (argument == QLatin1String("-platform") || argument == QLatin1String("--platform")) return {};
    if (!hasDisplay) return {};
    const QByteArray first = sessionPlatform.split(';').constFirst().trimmed();
    if (first.isEmpty() || first.startsWith("wayland")) return QByteArrayLiteral("xcb");
    return {};
}

}  // namespace program
