#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/json/JsonCoding.hpp"
#include "core/json/TapeParser.hpp"
#include "core/json/TextReuse.hpp"

namespace dovede {
namespace {

// The texts of a document, read from the tape in order.
std::vector<SharedText> decodedTexts(const std::vector<std::string>& texts) {
    json::TapeParser parser(8);
    const auto root = parser.parse(nlohmann::json(texts).dump());
    std::vector<SharedText> decoded;
    for (const json::TapeValue element : root->elements()) decoded.push_back(json::Codec<SharedText>::decode(element));
    return decoded;
}

// Inside a reuse, a text read again shares the block of its earlier reading; outside,
// every reading has its own. Either way every value is the text that was written.
TEST(TextReuse, ATextReadAgainSharesItsEarlierBlockOnlyInsideAReuse) {
    const std::vector<std::string> texts = {"Draft the launch copy", "Review", "Draft the launch copy", "", "Review", ""};
    for (const bool reusing : {false, true}) {
        SCOPED_TRACE(reusing ? "inside" : "outside");
        std::vector<SharedText> decoded;
        if (reusing) {
            json::ScopedTextReuse reuse;
            decoded = decodedTexts(texts);
        } else {
            decoded = decodedTexts(texts);
        }
        ASSERT_EQ(decoded.size(), texts.size());
        for (std::size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(decoded[i], texts[i]);
        EXPECT_EQ(decoded[0].data() == decoded[2].data(), reusing);
        EXPECT_EQ(decoded[1].data() == decoded[4].data(), reusing);
        EXPECT_NE(decoded[0].data(), decoded[1].data());
        EXPECT_TRUE(decoded[3].empty());
    }
}

// The table is bounded: texts of many kinds that take each other's places are still each
// read as written, and a reuse ends with its scope, the one around it in force again.
TEST(TextReuse, ManyDistinctTextsAndNestedReusesReadAsWritten) {
    std::vector<std::string> texts;
    for (int i = 0; i < 20000; ++i) texts.push_back("Task number " + std::to_string(i % 9000));
    json::ScopedTextReuse outer;
    {
        json::ScopedTextReuse inner;
        EXPECT_EQ(json::ScopedTextReuse::current(), &inner);
        const auto decoded = decodedTexts(texts);
        ASSERT_EQ(decoded.size(), texts.size());
        for (std::size_t i = 0; i < texts.size(); ++i) ASSERT_EQ(decoded[i], texts[i]) << i;
    }
    EXPECT_EQ(json::ScopedTextReuse::current(), &outer);
}

}  // namespace
}  // namespace dovede
