// libcrypto is loaded when a password is first hashed: a missing library is the same internal
// error as a failing one, and the loaded one gives the standard derivation.

#include "core/LibCrypto.h"
#include "runtime/registry/Registry.h"
#include "runtime/vb/VbError.h"

#include <gtest/gtest.h>

namespace {

/// A library source that counts its loads, of a library that may not exist.
class CountingSource : public libcrypto::LibrarySource {
public:
    explicit CountingSource(QString name) : name_(std::move(name)) {}
    int loads = 0;

protected:
    bool load(QLibrary& library) override {
        ++loads;
        library.setFileNameAndVersion(name_, 3);
        return library.load();
    }

private:
    QString name_;
};

}  // namespace

TEST(LibCryptoTest, TheLoadedLibraryDerivesPbkdf2HmacSha256) {
    // RFC 7914, section 11: P = "passwd", S = "salt", c = 1, all 64 bytes.
    EXPECT_EQ(libcrypto::pbkdf2HmacSha256("passwd", "salt", 1, 64),
              QByteArray::fromHex("55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"
                                  "49ca9cccf179b645991664b39d77ef317c71b845b1e30bd509112041d3a19783"));
}

TEST(LibCryptoTest, TheLibraryIsLoadedOnceAndAMissingOneRaisesTheInternalErrorWithoutARetry) {
    struct Case {
        const char* library;
        bool present;
    };
    for (const Case c : {Case{"crypto", true}, Case{"quillaby-no-such-crypto", false}}) {
        SCOPED_TRACE(c.library);
        const auto source = std::make_shared<CountingSource>(QString::fromLatin1(c.library));
        const registry::Scoped<libcrypto::LibrarySource> installed{source};
        for (int hash = 0; hash < 3; ++hash) {
            try {
                libcrypto::pbkdf2HmacSha256("passwd", "salt", 1, 32);
                EXPECT_TRUE(c.present) << "no error raised";
            } catch (const vb::VbError& error) {
                EXPECT_FALSE(c.present);
                EXPECT_EQ(error.number(), 51);
            }
        }
        EXPECT_EQ(source->loads, 1) << "loaded once, a failed load remembered";
    }
}
