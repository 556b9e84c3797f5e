#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "core/json/FieldTable.hpp"
#include "core/json/JsonWriter.hpp"
#include "core/models/workspace/WorkItemID.hpp"
#include "core/support/types/Boxed.hpp"
#include "support/TestSupport.hpp"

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

}  // namespace field_table_tests
}  // namespace dovede
