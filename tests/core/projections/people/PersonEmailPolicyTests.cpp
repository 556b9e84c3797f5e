/*
 * Pins how an email address becomes a display name and a trimmed, lower-cased address, with an
 * input that holds no @ giving no address at all.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/projections/people/PersonEmailPolicy.hpp"

namespace dovede {
namespace person_email_policy_tests {

TEST(PersonEmailPolicy, DisplayNamesFromAddresses) {
    struct Case {
        std::string email;
        std::string name;
    };
    // "team.lead-x_y+z" splits at . - _ and +, and capitals go on the word starts. An address
    // whose local part is nothing but separators comes back whole.
    for (const Case& c : std::vector<Case>{{"team.lead-x_y+z@example.com", "Team Lead X Y Z"},
                                           {"ÉLISE.dupont@example.com", "Élise Dupont"},
                                           {"@bo@example.com", "Bo"},
                                           {"._-+@example.com", "._-+@example.com"},
                                           {"plain", "Plain"}}) {
        SCOPED_TRACE(c.email);
        EXPECT_EQ(PersonEmailPolicy::displayName(c.email), c.name);
    }
    EXPECT_EQ(PersonEmailPolicy::normalizedEmail(std::string(" A@B.c ")), "a@b.c");
    EXPECT_FALSE(PersonEmailPolicy::normalizedEmail(std::string("ab.c")));
    EXPECT_FALSE(PersonEmailPolicy::normalizedEmail(std::nullopt));
}

}  // namespace person_email_policy_tests
}  // namespace dovede
