// The mail link: plain links come out as mail programs expect them, and every character that
// could cut or extend the link is encoded.

#include "core/ErrTrap.h"
#include "app/mMainMail.h"
#include "runtime/os/Services.h"
#include "tests/support/FakeOsServices.h"

#include <gtest/gtest.h>

namespace {

// Compares the links built by mMain::MailLink with exact texts, then checks that mMain::SendMail
// passes such a link on to the desktop launcher. An empty subject or body leaves out its field,
// and a body that is present gains a final line end, so "Hi" becomes Hi%0D%0A. The launcher is a
// fake that records the URLs it is asked to open.
TEST(MailLink, BuiltFromAddressSubjectAndBody) {
    const QString crlf = QStringLiteral("\r\n");
    const struct {
        const char* what;
        QString address, subject, body;
        const char* link;
    } cases[] = {
        {"subject and two-line body", "x@example.org", "Hello World", "A" + crlf + "B",
         "mailto:x@example.org?Subject=Hello%20World&Body=A%0D%0AB%0D%0A"},
        {"body only", "x@example.org", "", "Hi", "mailto:x@example.org?Body=Hi%0D%0A"},
        {"neither", "x@example.org", "", "", "mailto:x@example.org"},
        {"ampersand keeps the subject whole", "x@example.org", "Q&A", "", "mailto:x@example.org?Subject=Q%26A"},
        {"percent is encoded, not passed on", "x@example.org", "100% done", "",
         "mailto:x@example.org?Subject=100%25%20done"},
        {"hash, question mark, equals and plus", "x@example.org", "#5?a=b+c", "",
         "mailto:x@example.org?Subject=%235%3Fa%3Db%2Bc"},
        {"lone CR and LF", "x@example.org", "", "a\rb\nc", "mailto:x@example.org?Body=a%0Db%0Ac%0D%0A"},
        {"non-ASCII as UTF-8", "x@example.org", QStringLiteral("Grüße"), "",
         "mailto:x@example.org?Subject=Gr%C3%BC%C3%9Fe"},
        {"an address cannot add fields", "x@example.org?cc=y@z.org", "", "",
         "mailto:x@example.org%3Fcc=y@z.org"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(mMain::MailLink(c.address, c.subject, c.body), QString::fromLatin1(c.link)) << c.what;
}

TEST(MailLink, SendMailHandsTheLinkToTheDesktopUnchanged) {
    ErrTrap::reset();
    auto launcher = std::make_shared<testsupport::FakeLauncher>();
    // This must be a named object: a temporary would be destroyed at the end of the statement,
    // before SendMail runs.
    os::ScopedService<os::Launcher, &os::Services::setLauncher> installed(launcher);
    mMain::SendMail(nullptr, QStringLiteral("support@example.org"), QStringLiteral("Quillaby v1.0 Error report"), {});
    ASSERT_EQ(launcher->openedUrls.size(), 1);
    // The encoded form is compared because it shows the escapes themselves: a space must arrive as
    // %20, neither decoded nor encoded twice into %2520.
    EXPECT_EQ(launcher->openedUrls[0].toEncoded(),
              QByteArray("mailto:support@example.org?Subject=Quillaby%20v1.0%20Error%20report"));
}

}  // namespace
