/*
 * Checks base64 in its standard and URL alphabets, both ways, and that malformed text decodes to
 * nullopt instead of to some of its bytes.
 */
#include <gtest/gtest.h>

#include "core/support/identity/Base64.hpp"

namespace dovede {
namespace base64_tests {

TEST(Base64, RoundTripsTheStandardVectors) {
    // RFC 4648, section 10.
    const std::vector<std::pair<std::string, std::string>> vectors = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [bytes, text] : vectors) {
        SCOPED_TRACE(bytes);
        EXPECT_EQ(base64::encode(bytes), text);
        EXPECT_EQ(base64::decode(text), bytes);
    }
    // The bytes include a NUL, so the length is passed. Four bytes leave one over after a group of
    // three, hence the "==" ending; the URL form drops that padding, but its decoder takes text
    // with or without it.
    const std::string binary("\xfb\xff\x00\x10", 4);
    EXPECT_EQ(base64::encode(binary), "+/8AEA==");
    EXPECT_EQ(base64::encodeURL(binary), "-_8AEA");
    EXPECT_EQ(base64::decodeURL("-_8AEA"), binary);
    EXPECT_EQ(base64::decodeURL("-_8AEA=="), binary);
}

TEST(Base64, RefusesWhatIsNotBase64) {
    // "Zm9" is one character short of a group of four: the standard decoder insists on whole
    // groups.
    for (const std::string text : {"Zm9", "Zm9v!", "Zg=a", "Z===", "Zm 9v", "=Zm9"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(base64::decode(text), std::nullopt);
    }
    // The URL alphabet does not take the standard one's "+" and "/".
    EXPECT_EQ(base64::decodeURL("+/8AEA"), std::nullopt);
}

}  // namespace base64_tests
}  // namespace dovede
