#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "core/json/FieldTable.hpp"
#include "core/json/JsonWriter.hpp"
#include "core/json/TapeParser.hpp"
#include "core/models/workspace/WorkItemID.hpp"
#include "core/support/identity/Hashing.hpp"
#include "core/support/types/RawValueEnum.hpp"
#include "core/support/types/Boxed.hpp"

namespace dovede {
namespace field_table_tests {

using json::Json;

struct Note {
    std::string text;
    friend bool operator==(const Note&, const Note&) = default;
};

// One field of each reading: required, optional, lenient, empty when missing, boxed.
struct Tagged {
    WorkItemID id;
    std::optional<std::string> label;
    std::optional<WorkItemID> hint;
    std::vector<WorkItemID> related;
    Boxed<std::string> body;
    friend bool operator==(const Tagged&, const Tagged&) = default;
};

constexpr auto taggedFields = std::tuple{
    json::field("id", &Tagged::id),
    json::field("label", &Tagged::label),
    json::lenientField("hint", &Tagged::hint),
    json::fieldOrEmpty("related", &Tagged::related),
    json::field("body", &Tagged::body),
};

std::string encoded(const Tagged& value) { return json::canonical(json::encodeFields(value, taggedFields)); }

std::expected<Tagged, json::DecodingError> decoded(const char* text) {
    auto parsed = json::parse(text);
    if (!parsed) return std::unexpected(parsed.error());
    try {
        return json::decodeFields<Tagged>(*parsed, taggedFields);
    } catch (const json::DecodingError& error) {
        return std::unexpected(error);
    }
}

TEST(FieldTable, WritesPresentFieldsAndReadsThemBack) {
    const Tagged full{WorkItemID("work.a"), "Label", WorkItemID("work.b"), {WorkItemID("work.c")}, std::string("Body")};
    EXPECT_EQ(encoded(full),
              R"({"body":"Body","hint":"work.b","id":"work.a","label":"Label","related":["work.c"]})");
    EXPECT_EQ(decoded(encoded(full).c_str()), full);

    const Tagged bare{WorkItemID("work.a"), std::nullopt, std::nullopt, {}, std::string()};
    EXPECT_EQ(encoded(bare), R"({"body":"","id":"work.a","related":[]})");
    EXPECT_EQ(decoded(R"({"id":"work.a","label":null,"body":""})"), bare);
}

TEST(FieldTable, EachReadingFailsOnlyWhereItShould) {
    struct Case {
        const char* text;
        const char* failure;  // the message, or "" for a value that reads
    };
    const Case cases[] = {
        // The first field in table order that fails is the one reported.
        {R"({"label":1,"related":2})", R"(No value associated with key "id".)"},
        {R"({"id":"work.a","label":1,"related":2,"body":""})",
         "Expected to decode String but found a number instead. (at label)"},
        // A lenient field reads a value of another type as absent.
        {R"({"id":"work.a","hint":7,"body":""})", ""},
        // Empty when missing or null, but a value of the wrong type still fails.
        {R"({"id":"work.a","related":null,"body":""})", ""},
        {R"({"id":"work.a","related":"x","body":""})", "Expected to decode Array but found a string instead. (at related)"},
        {R"({"id":"work.a"})", R"(No value associated with key "body".)"},
        {R"(["work.a"])", "Expected to decode Dictionary<String, Any> but found an array instead."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto result = decoded(c.text);
        EXPECT_EQ(result ? std::string() : result.error().message(), c.failure);
    }
}

enum class Kind { plain, special, other };
}  // namespace field_table_tests

template <>
struct EnumTraits<field_table_tests::Kind> {
    static constexpr std::string_view typeName = "Kind";
    static constexpr std::array cases{
        EnumCase<field_table_tests::Kind>{field_table_tests::Kind::plain, "plain"},
        EnumCase<field_table_tests::Kind>{field_table_tests::Kind::special, "special"},
        EnumCase<field_table_tests::Kind>{field_table_tests::Kind::other, "other"},
    };
};

namespace field_table_tests {

// A record that names its members once: its hash and its table both read the list.
struct Listed {
    WorkItemID id;
    Kind kind = Kind::other;
    std::int64_t version = 0;
    std::optional<WorkItemID> owner;
    std::vector<std::string> scopes;
    static constexpr auto members =
        std::tuple{&Listed::id, &Listed::kind, &Listed::version, &Listed::owner, &Listed::scopes};
    friend bool operator==(const Listed&, const Listed&) = default;
    std::size_t hashValue() const { return Hasher::ofMembers(*this); }
};

constexpr auto listedFields = json::fieldsOf<Listed>(
    "id", json::lenientKeyOr("kind", Kind::other), json::keyOr("version", std::int64_t{1}), json::nullableKey("owner"),
    json::keyOrEmpty("scopes"));

// The same text read through nlohmann's value and through a tape: both must agree.
std::expected<Listed, json::DecodingError> decodedListed(const char* text, bool throughTape) {
    try {
        if (throughTape) {
            json::TapeParser parser(64);
            const auto tape = parser.parse(text);
            if (!tape) return std::unexpected(json::DecodingError(json::DecodingError::Kind::dataCorrupted, "unparsed"));
            return json::decodeFields<Listed>(*tape, listedFields);
        }
        return json::decodeFields<Listed>(*json::parse(text), listedFields);
    } catch (const json::DecodingError& error) {
        return std::unexpected(error);
    }
}

TEST(FieldTable, AMemberListedTableWritesEachKeyAsItsReadingSays) {
    const Listed absent{WorkItemID("work.a"), Kind::special, 3, std::nullopt, {}};
    EXPECT_EQ(json::canonical(json::encodeFields(absent, listedFields)),
              R"({"id":"work.a","kind":"special","owner":null,"scopes":[],"version":3})");
    const Listed present{WorkItemID("work.a"), Kind::plain, 1, WorkItemID("work.o"), {"read"}};
    EXPECT_EQ(json::canonical(json::encodeFields(present, listedFields)),
              R"({"id":"work.a","kind":"plain","owner":"work.o","scopes":["read"],"version":1})");
}

TEST(FieldTable, AMemberListedTableReadsTheSameThroughBothReaders) {
    struct Case {
        const char* text;
        std::optional<Listed> read;  // or the failure below
        const char* failure;
    };
    const Case cases[] = {
        {R"({"id":"work.a","kind":"plain","version":4,"owner":"work.o","scopes":["x"]})",
         Listed{WorkItemID("work.a"), Kind::plain, 4, WorkItemID("work.o"), {"x"}}, ""},
        // Missing or null: the fallback, the empty list, no owner.
        {R"({"id":"work.a"})", Listed{WorkItemID("work.a"), Kind::other, 1, std::nullopt, {}}, ""},
        {R"({"id":"work.a","kind":null,"version":null,"owner":null,"scopes":null})",
         Listed{WorkItemID("work.a"), Kind::other, 1, std::nullopt, {}}, ""},
        // A kind that does not read is the fallback; a version of the wrong type still fails.
        {R"({"id":"work.a","kind":"newer"})", Listed{WorkItemID("work.a"), Kind::other, 1, std::nullopt, {}}, ""},
        {R"({"id":"work.a","kind":7})", Listed{WorkItemID("work.a"), Kind::other, 1, std::nullopt, {}}, ""},
        {R"({"id":"work.a","version":"4"})", std::nullopt,
         "Expected to decode Int but found a string instead. (at version)"},
        {R"({"id":"work.a","owner":5})", std::nullopt,
         "Expected to decode String but found a number instead. (at owner)"},
        {R"({"kind":"plain"})", std::nullopt, R"(No value associated with key "id".)"},
    };
    for (const auto& c : cases) {
        for (const bool throughTape : {false, true}) {
            SCOPED_TRACE(std::string(c.text) + (throughTape ? " (tape)" : " (nlohmann)"));
            const auto result = decodedListed(c.text, throughTape);
            if (c.read) {
                EXPECT_EQ(result, *c.read);
            } else {
                EXPECT_EQ(result ? std::string() : result.error().message(), c.failure);
            }
        }
    }
}

// The tape reader guesses each member's field from the order the last record of the type
// came in; whatever order, repeated or unknown keys the next record brings, it reads as
// nlohmann's reader does. The records are read one after another, each after a differently
// ordered one.
TEST(FieldTable, RecordsInChangingMemberOrdersReadAsNlohmannReadsThem) {
    const Listed full{WorkItemID("work.a"), Kind::plain, 4, WorkItemID("work.o"), {"x"}};
    struct Case {
        const char* text;
        Listed read;
    };
    const Case cases[] = {
        {R"({"id":"work.a","kind":"plain","owner":"work.o","scopes":["x"],"version":4})", full},
        {R"({"id":"work.a","kind":"plain","owner":"work.o","scopes":["x"],"version":4})", full},
        {R"({"version":4,"scopes":["x"],"owner":"work.o","kind":"plain","id":"work.a"})", full},
        {R"({"kind":"plain","id":"work.a","version":4,"owner":"work.o","scopes":["x"]})", full},
        // Fewer members: each position now holds another field than guessed.
        {R"({"id":"work.a","version":4})", Listed{WorkItemID("work.a"), Kind::other, 4, std::nullopt, {}}},
        // Keys the table does not know, before, between and after the known ones.
        {R"({"zzz":1,"id":"work.a","extra":"x","kind":"plain","owner":"work.o","scopes":["x"],"version":4,"v":2})",
         full},
        {R"({"id":"work.a","kind":"plain","owner":"work.o","scopes":["x"],"version":4})", full},
        // A repeated key keeps its last value, in the guessed order and out of it.
        {R"({"id":"work.b","id":"work.a","kind":"plain","owner":"work.o","scopes":["x"],"version":4})", full},
        {R"({"id":"work.a","kind":"plain","owner":"work.o","scopes":["x"],"version":9,"version":4})", full},
        {R"({"version":9,"id":"work.a","kind":"plain","owner":"work.o","scopes":["x"],"version":4})", full},
        // Names of one length and first letter that differ further on.
        {R"({"id":"work.a","kinf":"special","kind":"plain","owner":"work.o","scopes":["x"],"version":4})", full},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(decodedListed(c.text, false), c.read);
        EXPECT_EQ(decodedListed(c.text, true), c.read);
    }
}

// Member names are compared a word or two at a time: every length up to and past two
// words, differing at any one place.
TEST(FieldTable, MemberNamesAreEqualOnlyWhenEveryCharacterIs) {
    const std::string name = "abcdefghijklmnopqrstu";
    for (std::size_t length = 0; length <= name.size(); ++length) {
        const std::string text = name.substr(0, length);
        SCOPED_TRACE(text);
        EXPECT_TRUE(json::TapeValue::sameName(text, std::string(text)));
        EXPECT_FALSE(json::TapeValue::sameName(text, text + "x"));
        for (std::size_t at = 0; at < length; ++at) {
            std::string other = text;
            other[at] = 'X';
            EXPECT_FALSE(json::TapeValue::sameName(text, other)) << "differing at " << at;
        }
    }
}

TEST(FieldTable, TheMemberListFeedsTheHashSoEveryMemberCounts) {
    const Listed base{WorkItemID("work.a"), Kind::plain, 1, std::nullopt, {}};
    EXPECT_EQ(base.hashValue(), Listed(base).hashValue());
    const Listed changed[] = {
        {WorkItemID("work.b"), Kind::plain, 1, std::nullopt, {}},
        {WorkItemID("work.a"), Kind::special, 1, std::nullopt, {}},
        {WorkItemID("work.a"), Kind::plain, 2, std::nullopt, {}},
        {WorkItemID("work.a"), Kind::plain, 1, WorkItemID("work.o"), {}},
        {WorkItemID("work.a"), Kind::plain, 1, std::nullopt, {"x"}},
    };
    for (const auto& other : changed) EXPECT_NE(other.hashValue(), base.hashValue());
}

}  // namespace field_table_tests
}  // namespace dovede
