/*
 * Checks that decoding a JSON array element by element gives the same values, and the same errors,
 * as decoding the whole text at once. Pair and its Codec supply a small record that both readers
 * decode. The first test compares the two outcomes for good and broken texts; the second looks
 * straight at the slices cut from one text.
 */
#include <gtest/gtest.h>

#include "core/json/ArrayDecoding.hpp"

namespace dovede {
namespace array_decoding_tests {

struct Pair {
    std::string name;
    std::int64_t count = 0;
    friend bool operator==(const Pair&, const Pair&) = default;
};

}  // namespace array_decoding_tests
}  // namespace dovede

template <>
struct dovede::json::Codec<dovede::array_decoding_tests::Pair> {
    static Json encode(const dovede::array_decoding_tests::Pair& value) { return {{"name", value.name}, {"count", value.count}}; }
    static dovede::array_decoding_tests::Pair decode(const Json& json) {
        expectObject(json);
        // Braced initialisers run left to right, so an element that lacks both keys reports name.
        return {readRequired<std::string>(json, "name"), readRequired<std::int64_t>(json, "count")};
    }
};

namespace dovede {
namespace array_decoding_tests {

// Element by element must read exactly what the whole-document reader reads.
TEST(ArrayDecoding, ReadsWhatTheWholeDocumentReaderReads) {
    const std::vector<std::string> texts = {
        "[]",
        "  [ ]  ",
        R"([{"name":"a","count":1}])",
        "\n[ {\"name\" : \"a, ] } [\", \"count\" : 1 } ,\r\n\t{\"count\":2,\"name\":\"q\\\"}\\\\\",\"x\":[1,{\"y\":[]}]} ]\n",
        R"([{"name":"a","count":1},{"name":"b"}])",
        R"([{"name":"a","count":1},{"name":"b","count":"2"}])",
        R"([{"name":"a","count":1},])",
        R"([{"name":"a","count":1} {"name":"b","count":2}])",
        R"([{"name":"a","count":1}] x)",
        R"([{"name":"a","count":1})",
        R"([{"name":"a","count":1}]])",
        R"([{"name":"a,"count":1}])",
        R"({"name":"a","count":1})",
        R"([1, 2])",
        R"([null])",
        R"([{"name":"a","count":1}, true])",
        R"([tru])",
        "",
        "[",
        "not json",
    };
    for (const auto& text : texts) {
        SCOPED_TRACE(text);
        const auto whole = json::decodeText<std::vector<Pair>>(text);
        const auto elements = json::decodeArrayText<Pair>(text);
        // Must stop the test on a mismatch, because the lines below pick value or error for both
        // results from whole alone.
        ASSERT_EQ(elements.has_value(), whole.has_value());
        if (whole) {
            EXPECT_EQ(*elements, *whole);
        } else {
            // The message includes the path, so both readers must place a bad second element at
            // the same index.
            EXPECT_EQ(elements.error().kind, whole.error().kind);
            EXPECT_EQ(elements.error().message(), whole.error().message());
        }
    }
}

TEST(ArrayDecoding, ElementsAreSplitAtTheirOwnDelimitersOnly) {
    // Slices lose the spaces around them but keep their quotes, and a number stays as written:
    // -1.5e3 is not converted.
    const auto elements = json::topLevelArrayElements(R"([ "a]b" , {"k":"},{"} , [1,[2]] , -1.5e3 ,null])");
    ASSERT_TRUE(elements);
    EXPECT_EQ(*elements, (std::vector<std::string_view>{R"("a]b")", R"({"k":"},{"})", "[1,[2]]", "-1.5e3", "null"}));
    EXPECT_FALSE(json::topLevelArrayElements(R"(["open)"));
    EXPECT_FALSE(json::topLevelArrayElements("[1,,2]"));
}

}  // namespace array_decoding_tests
}  // namespace dovede
