// The line a later start sends to the running copy: its arguments come through whole, and
// anything that is not such a line, or is longer than one, is no request.

#include "runtime/os/InstanceRequest.h"

#include <gtest/gtest.h>

namespace {

// Each list goes through encode and decode and must come back equal. The empty list counts too: it
// has to decode to an optional that holds an empty list, because an optional without a value means
// "no request".
TEST(InstanceRequest, ArgumentsComeThroughWhole) {
    const QStringList cases[] = {
        {},
        {QStringLiteral("/home/u/My Tasks.qlby")},
        {QStringLiteral("/tmp/Aufgaben für \"Grüße\".qlby"), QStringLiteral("second argument")},
    };
    for (const QStringList& arguments : cases) {
        const QByteArray line = os::request::encode(arguments);
        EXPECT_TRUE(line.endsWith('\n'));
        // The line end closes the request, so the one at the end has to be the sole one in the
        // line.
        EXPECT_EQ(line.count('\n'), 1);
        EXPECT_EQ(os::request::decode(line), std::optional<QStringList>(arguments)) << line.constData();
    }
}

TEST(InstanceRequest, ArgumentsTooLongForALineAreLeftOut) {
    // The argument alone has as many characters as a request may have bytes, before the verb and
    // the growth by Base64 are added. The request still goes out, as the bare verb.
    const QByteArray line = os::request::encode({QString(os::request::kMaxRequestBytes, QLatin1Char('x'))});
    EXPECT_EQ(line, "show\n");
}

TEST(InstanceRequest, AnythingElseIsNoRequest) {
    // This line is "show L2E=\n". It is checked first so that the refusals below come from what
    // each case changes and not from the form they share.
    const QByteArray valid = "show " + QByteArray("/a").toBase64() + "\n";
    ASSERT_TRUE(os::request::decode(valid));
    // The bytes ff fe make valid Base64 ("//4="), so that case can fail no sooner than at the
    // decoded text. The argument with a NUL states its length, 3, since the literal would
    // otherwise end after "a".
    const struct {
        const char* what;
        QByteArray line;
    } cases[] = {
        {"no line end", "show"},
        {"another verb", "open " + QByteArray("/a").toBase64() + "\n"},
        {"the verb in capitals", "SHOW\n"},
        {"a carriage return", "show\r\n"},
        {"two blanks", "show  " + QByteArray("/a").toBase64() + "\n"},
        {"not Base64", "show /a\n"},
        {"not UTF-8", "show " + QByteArray("\xff\xfe").toBase64() + "\n"},
        {"a NUL in an argument", "show " + QByteArray("a\0b", 3).toBase64() + "\n"},
        {"too long", "show " + QByteArray(os::request::kMaxRequestBytes, 'A') + "\n"},
        {"empty", ""},
    };
    for (const auto& c : cases) EXPECT_FALSE(os::request::decode(c.line)) << c.what;
}

}  // namespace
