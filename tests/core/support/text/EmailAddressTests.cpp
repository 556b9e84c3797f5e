/*
 * Checks that an e-mail address has one normal form however it is reached. The copying call, the
 * in-place call and the EmailAddress type must agree on the same trimmed, lower-cased text, and
 * equality and hashing must then treat different spellings as one address.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/support/text/EmailAddress.hpp"

namespace dovede {
namespace email_address_tests {

TEST(EmailAddress, TrimsUnicodeWhiteSpaceAndLowerCasesWithoutFolding) {
    struct Case {
        const char* input;
        const char* expected;  // empty: no address
    };
    // Lower-casing can make the text longer: İ is two bytes in UTF-8, while i with the combining
    // dot U+0307 is three. The in-place call therefore cannot count on the result fitting in the
    // input's bytes.
    const Case cases[] = {
        {"ann@example.com", "ann@example.com"},
        {" \t Ann.Lee@Example.COM \r\n", "ann.lee@example.com"},
        {"\u00A0\u2003ann@example.com\u3000\u2028", "ann@example.com"},  // no-break, em, ideographic, line separator
        {"\u0085ann@example.com\u200B", "ann@example.com\u200B"},        // zero-width space is not white space
        {"Ann Lee@Example.com", "ann lee@example.com"},                   // inner white space stays
        {"ÄNNE@BEISPIEL.DE", "änne@beispiel.de"},
        {"STRAßE@EXAMPLE.DE", "straße@example.de"},  // lower-cased, not case-folded to "ss"
        {"İLKE@EXAMPLE.COM", "i\u0307lke@example.com"},  // no Turkish locale rules
        {"no-at-sign", "no-at-sign"},                  // the form is not checked here
        {"", ""},
        {" \t\r\n\u00A0\u3000", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(EmailAddress::normalized(c.input), c.expected);
        std::string inPlace = c.input;
        EmailAddress::normalize(inPlace);
        EXPECT_EQ(inPlace, c.expected);
        const std::optional<EmailAddress> address = EmailAddress::from(c.input);
        // When trimming leaves nothing, normalized returns an empty string but from returns
        // nullopt, so an address that exists has text.
        if (std::string(c.expected).empty()) {
            EXPECT_EQ(address, std::nullopt);
        } else {
            ASSERT_TRUE(address);
            EXPECT_EQ(address->text(), c.expected);
        }
    }
}

TEST(EmailAddress, SpellingsOfOneAddressAreEqualWithOneHash) {
    const auto plain = EmailAddress::from("ann@example.com");
    const auto spelled = EmailAddress::from("  ANN@Example.Com\n");
    const auto other = EmailAddress::from("ann@example.co");
    // The checks below dereference all three, so the test must stop here if one is missing.
    ASSERT_TRUE(plain && spelled && other);
    EXPECT_EQ(*plain, *spelled);
    // Equal addresses must share a hash, or a hashed table could hold the same address twice.
    EXPECT_EQ(plain->hashValue(), spelled->hashValue());
    EXPECT_EQ(std::hash<EmailAddress>{}(*plain), plain->hashValue());
    EXPECT_NE(*plain, *other);
    // Different values may share a hash in general; this expects only that these two do not.
    EXPECT_NE(plain->hashValue(), other->hashValue());
}

}  // namespace email_address_tests
}  // namespace dovede
