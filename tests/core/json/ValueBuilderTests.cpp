#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "core/json/FileParsing.hpp"
#include "core/json/JsonCoding.hpp"
#include "core/json/ValueBuilder.hpp"
#include "core/support/types/JsonNesting.hpp"
#include "support/ScratchFolder.hpp"

namespace dovede {
namespace value_builder_tests {

using json::Json;

// The builder takes long texts over from the parser instead of copying them; what it
// builds must still be what nlohmann's own reader builds, value for value.
TEST(ValueBuilder, BuildsWhatTheLibrarysOwnReaderBuilds) {
    const std::string longText(json::ValueBuilder::takenTextBytes * 3, 'x');
    const std::string texts[] = {
        R"({"a":1,"b":[true,false,null,-2,3.5,"t"],"c":{"d":{}}})",
        R"({"k":1,"k":2,"k":{"x":3}})",  // a repeated key: the last one counts
        R"([[],[[]],{},"",0])",
        R"("just a string")",
        "{\"" + longText + "\":\"" + longText + "\",\"next\":\"" + longText + "y\",\"short\":\"s\"}",
        "[\"" + longText + "\",\"" + longText + "\",\"\\u00e9" + longText + "\"]",
    };
    for (const auto& text : texts) {
        SCOPED_TRACE(text.substr(0, 60));
        const auto built = json::parse(text);
        ASSERT_TRUE(built);
        EXPECT_EQ(*built, Json::parse(text));
    }
}

// A reader's element bound is the count the bracket-and-comma scan gives: a text of N
// elements passes at N and is refused at N - 1, however its elements nest.
TEST(ValueBuilder, CountsElementsAsTheScanCountsThem) {
    const std::string texts[] = {
        "[]", "[0]", "[0,1,2]", R"({"a":[1,2],"b":{"c":[[],[3]]}})", R"([{"a":1},{"b":2},[],"x"])", "7",
        R"({"a":{"b":{"c":{"d":[1,2,3,4,5]}}}})",
    };
    for (const auto& text : texts) {
        SCOPED_TRACE(text);
        const std::size_t elements = JsonNesting::extent(text).elements;
        EXPECT_TRUE(json::parse(text, elements));
        if (elements == 0) continue;
        const auto refused = json::parse(text, elements - 1);
        ASSERT_FALSE(refused);
        EXPECT_NE(refused.error().message().find("more than " + std::to_string(elements - 1) + " elements"),
                  std::string::npos);
    }
}

TEST(ValueBuilder, NestingPastTheBoundIsNotJSON) {
    const auto nested = [](std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    EXPECT_TRUE(json::parse(nested(JsonNesting::maximumDepth)));
    const auto deeper = json::parse(nested(JsonNesting::maximumDepth + 1));
    ASSERT_FALSE(deeper);
    EXPECT_EQ(deeper.error().message(), "The given data was not valid JSON.");
}

TEST(FileParsing, ReadsAFileAsItStreamsAndNamesWhyItCouldNot) {
    testing::ScratchFolder folder;
    const auto write = [&](const char* name, const std::string& text) {
        const auto path = folder / name;
        testing::writeFile(path, text);
        return path;
    };
    using Kind = json::FileParsing::Failure::Kind;
    const std::string longText(200'000, 'z');

    const auto good = json::FileParsing::parse(write("good.json", "{\"a\":\"" + longText + "\",\"b\":[1,2]}"), 1 << 20, 100);
    ASSERT_TRUE(good);
    EXPECT_EQ((*good)["a"], longText);
    EXPECT_EQ((*good)["b"], Json::parse("[1,2]"));

    struct Case {
        const char* name;
        std::filesystem::path path;
        std::uint64_t maximumBytes;
        std::size_t maximumElements;
        Kind kind;
    };
    const auto link = folder / "link.json";
    std::filesystem::create_symlink(folder / "good.json", link);
    const Case cases[] = {
        {"missing", folder / "missing.json", 1 << 20, 100, Kind::unreadable},
        {"a link, never followed", link, 1 << 20, 100, Kind::unreadable},
        {"past its byte bound", folder / "good.json", 1000, 100, Kind::unreadable},
        {"not JSON", write("bad.json", "{\"a\":"), 1 << 20, 100, Kind::notJSON},
        {"trailing text", write("trailing.json", "{} {}"), 1 << 20, 100, Kind::notJSON},
        {"too many elements", write("many.json", "[0,0,0,0,0]"), 1 << 20, 4, Kind::tooManyElements},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto refused = json::FileParsing::parse(c.path, c.maximumBytes, c.maximumElements);
        ASSERT_FALSE(refused);
        EXPECT_EQ(refused.error().kind, c.kind);
        EXPECT_FALSE(refused.error().message.empty());
    }
}

}  // namespace value_builder_tests
}  // namespace dovede
