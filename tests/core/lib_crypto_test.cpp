// libcrypto is loaded when a password is first hashed: a missing library is the same internal
// error as a failing one, and the loaded one gives the standard derivation.

#include "core/LibCrypto.h"
#include "runtime/vb/VbError.h"

#include <gtest/gtest.h>

TEST(LibCryptoTest, TheLoadedLibraryDerivesPbkdf2HmacSha256) {
    // RFC 7914, section 11: P = "passwd", S = "salt", c = 1, all 64 bytes.
    EXPECT_EQ(libcrypto::pbkdf2HmacSha256("passwd", "salt", 1, 64),
              QByteArray::fromHex("55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"
                                  "49ca9cccf179b645991664b39d77ef317c71b845b1e30bd509112041d3a19783"));
}

TEST(LibCryptoTest, AMissingLibraryRaisesTheInternalError) {
    for (int attempt = 0; attempt < 2; ++attempt) {  // the failed load is remembered, not retried
        SCOPED_TRACE(attempt);
        try {
            libcrypto::pbkdf2HmacSha256("passwd", "salt", 1, 32, QStringLiteral("quillaby-no-such-crypto"), 3);
            ADD_FAILURE() << "no error raised";
        } catch (const vb::VbError& error) {
            EXPECT_EQ(error.number(), 51);
        }
    }
}
