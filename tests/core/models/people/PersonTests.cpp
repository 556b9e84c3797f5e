/*
 * Checks how a person is written to JSON and read back. One test compares the written text and a
 * round trip for an absent, an empty and a filled email. The other gives the decoder incomplete or
 * wrongly typed objects and compares the kind of error it reports.
 */
#include <gtest/gtest.h>

#include "core/models/people/PersonJson.hpp"
#include "support/TestSupport.hpp"

namespace dovede {
namespace person_tests {

using Kind = json::DecodingError::Kind;

TEST(Person, EmailIsWrittenOnlyWhenPresentAndAnEmptyOneIsKept) {
    struct Case {
        const char* name;
        Person person;
        const char* canonical;
    };
    const Case cases[] = {
        {"no email", Person{PersonID("person.a"), "Ana", "", std::nullopt}, R"({"id":"person.a","name":"Ana","role":""})"},
        {"empty email", Person{PersonID("person.a"), "Ana", "Design", std::string()},
         R"({"email":"","id":"person.a","name":"Ana","role":"Design"})"},
        {"email", Person{PersonID("person.a"), "Ana", "Design", std::string("ana@example.org")},
         R"({"email":"ana@example.org","id":"person.a","name":"Ana","role":"Design"})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(testing::canonicalJSON(c.person), c.canonical);
        EXPECT_EQ(testing::roundTrip(c.person), c.person);
    }
    // A null email reads as absent, and the unknown key "extra" does not make the decoding fail.
    auto nullEmail = json::decodeText<Person>(R"({"id":"p","name":"N","role":"R","email":null,"extra":1})");
    ASSERT_TRUE(nullEmail);
    EXPECT_EQ(*nullEmail, (Person{PersonID("p"), "N", "R", std::nullopt}));
    // Absent and empty emails must stay unequal, or the round trip above could turn one into the
    // other unnoticed.
    EXPECT_NE(cases[0].person, (Person{PersonID("person.a"), "Ana", "", std::string()}));
}

TEST(Person, NameAndRoleAreRequired) {
    struct Case {
        const char* text;
        Kind kind;
    };
    // A key that is left out gives keyNotFound, while a key that is there but null gives
    // valueNotFound. The optional email still has to be text when it is given, so the number 1 is
    // a typeMismatch.
    const Case cases[] = {
        {R"({"id":"p","name":"N"})", Kind::keyNotFound},
        {R"({"id":"p","role":"R"})", Kind::keyNotFound},
        {R"({"name":"N","role":"R"})", Kind::keyNotFound},
        {R"({"id":"p","name":"N","role":null})", Kind::valueNotFound},
        {R"({"id":"p","name":"N","role":"R","email":1})", Kind::typeMismatch},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto decoded = json::decodeText<Person>(c.text);
        ASSERT_FALSE(decoded);
        EXPECT_EQ(decoded.error().kind, c.kind);
    }
}

}  // namespace person_tests
}  // namespace dovede
