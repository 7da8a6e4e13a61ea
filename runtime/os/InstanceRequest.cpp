/*
 * Builds and takes apart the one-line request between two copies of a program. The arguments "a"
 * and "b" travel as "show YQ== Yg==" and a line feed. decode rejects the whole line at the first
 * bad field, so a caller never gets part of a list.
 */
#include "runtime/os/InstanceRequest.h"

#include <QStringDecoder>

namespace os::request {

namespace {

const QByteArray kVerb = QByteArrayLiteral("show");

std::optional<QString> decodeArgument(const QByteArray& field) {
    if (field.isEmpty()) return std::nullopt;
    const auto bytes = QByteArray::fromBase64Encoding(field, QByteArray::AbortOnBase64DecodingErrors);
    if (!bytes) return std::nullopt;
    // Stateless makes a UTF-8 sequence cut off at the end an error; otherwise the decoder would
    // wait for more bytes.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(*bytes);
    if (utf8.hasError() || text.contains(QChar(0))) return std::nullopt;
    return text;
}

}  // namespace

QByteArray encode(const QStringList& arguments) {
    QByteArray line = kVerb;
    for (const QString& argument : arguments) line += ' ' + argument.toUtf8().toBase64();
    line += '\n';
    return line.size() <= kMaxRequestBytes ? line : kVerb + '\n';
}

std::optional<QStringList> decode(const QByteArray& line) {
    if (line.size() > kMaxRequestBytes || !line.endsWith('\n')) return std::nullopt;
    // Splitting at blanks is unambiguous because Base64 contains none.
    const QList<QByteArray> fields = line.chopped(1).split(' ');
    if (fields.front() != kVerb) return std::nullopt;
    QStringList arguments;
    for (qsizetype i = 1; i < fields.size(); ++i) {
        const std::optional<QString> argument = decodeArgument(fields[i]);
        if (!argument) return std::nullopt;
        arguments.append(*argument);
    }
    return arguments;
}

}  // namespace os::request
