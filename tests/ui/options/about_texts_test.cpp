// The About window's version line and the subject of a support message.

#include "texts/InterfaceTexts.h"
#include "texts/mLanguageEng.h"
#include "ui/options/AboutTexts.h"

#include <gtest/gtest.h>

TEST(AboutTextsTest, VersionLineAndSupportSubject) {
    // The expected version line is built from lggVersion, so a language is loaded before anything
    // is compared.
    mLanguageEng::lngEng();
    // The version line pads the minor number to two digits and the subject does not: 2 and 5 give
    // "2.05" but "v2.5", while 12 already fills both places.
    const struct {
        int major, minor;
        const char* version;
        const char* subject;
    } cases[] = {
        {2, 5, "2.05", "Quillaby v2.5"},
        {3, 7, "3.07", "Quillaby v3.7"},
        {3, 12, "3.12", "Quillaby v3.12"},
        {1, 0, "1.00", "Quillaby v1.0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        EXPECT_EQ(options::aboutVersionText(c.major, c.minor), lggVersion + QStringLiteral(" ") + QString::fromUtf8(c.version));
        EXPECT_EQ(options::supportSubject(c.major, c.minor), QString::fromUtf8(c.subject));
    }
}
