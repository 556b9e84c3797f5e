#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/json/JsonCoding.hpp"
#include "core/json/TapeParser.hpp"
#include "core/support/text/SharedText.hpp"

namespace dovede {
namespace {

// A shared text is read wherever a string was: it must compare, order, hash, join and
// encode exactly as the string it holds, whichever side of an operator it stands on.
TEST(SharedText, BehavesAsTheStringItHolds) {
    const std::vector<std::string> texts = {"", " ", "Draft", "Draft copy", "draft", "Caf\u00E9",
                                            "A title long enough to live outside the string"};
    for (const auto& lhs : texts) {
        for (const auto& rhs : texts) {
            SCOPED_TRACE("'" + lhs + "' and '" + rhs + "'");
            const SharedText left(lhs);
            const SharedText right(rhs);
            EXPECT_EQ(left == right, lhs == rhs);
            EXPECT_EQ(left == rhs, lhs == rhs);
            EXPECT_EQ(lhs == right, lhs == rhs);
            EXPECT_EQ(left == rhs.c_str(), lhs == rhs);
            EXPECT_EQ(left == std::string_view(rhs), lhs == rhs);
            EXPECT_EQ(left <=> right, lhs <=> rhs);
            EXPECT_EQ(left <=> rhs, lhs <=> rhs);
            EXPECT_EQ(left < right, lhs < rhs);
            EXPECT_EQ(left + right, lhs + rhs);
            EXPECT_EQ(left + rhs, lhs + rhs);
            EXPECT_EQ(lhs + right, lhs + rhs);
            EXPECT_EQ(left + rhs.c_str(), lhs + rhs);
            EXPECT_EQ(lhs.c_str() + right, lhs + rhs);
        }
        SCOPED_TRACE("'" + lhs + "'");
        const SharedText text(lhs);
        EXPECT_EQ(text.str(), lhs);
        EXPECT_EQ(text.empty(), lhs.empty());
        EXPECT_EQ(text.size(), lhs.size());
        EXPECT_EQ(std::string(text.begin(), text.end()), lhs);
        EXPECT_EQ(std::string_view(text), lhs);
        EXPECT_EQ(std::hash<SharedText>{}(text), std::hash<std::string>{}(lhs));
        std::ostringstream streamed;
        streamed << text;
        EXPECT_EQ(streamed.str(), lhs);
        const auto encoded = json::Codec<SharedText>::encode(text);
        EXPECT_EQ(encoded, nlohmann::json(lhs));
        EXPECT_EQ(json::Codec<SharedText>::decode(encoded), text);
    }
}

// Copies share one stored string, so a change must replace the text it is made on and
// leave every earlier copy reading what it read (a card keeps its task's old title when
// the task is renamed).
TEST(SharedText, AChangeLeavesEarlierCopiesAsTheyWere) {
    const struct {
        const char* name;
        std::function<void(SharedText&)> change;
        const char* changed;
    } cases[] = {
        {"assigned", [](SharedText& text) { text = "Review copy"; }, "Review copy"},
        {"appended to", [](SharedText& text) { text += " today"; }, "Draft the copy today"},
        {"appended nothing", [](SharedText& text) { text += ""; }, "Draft the copy"},
        {"cleared", [](SharedText& text) { text.clear(); }, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SharedText original("Draft the copy");
        const SharedText copy = original;
        ASSERT_EQ(copy.data(), original.data());
        c.change(original);
        EXPECT_EQ(original, c.changed);
        EXPECT_EQ(copy, "Draft the copy");
    }
}

// The count, length and characters share one block, read from either parser straight
// into it: every text must come out whole, terminated, and equal to the string it was
// written from, including a zero inside it and characters beyond ASCII.
TEST(SharedText, ReadsWholeFromEitherParser) {
    const std::vector<std::string> texts = {"", "a", std::string("before\0after", 12), "Caf\u00E9 \U0001F600",
                                            std::string(300, 'x'), "A title long enough to live outside the string"};
    json::TapeParser parser(8);
    for (const auto& written : texts) {
        SCOPED_TRACE(written.size());
        const std::string document = nlohmann::json(written).dump();
        const auto tape = parser.parse(document);
        ASSERT_TRUE(tape);
        const SharedText fromTape = json::Codec<SharedText>::decode(*tape);
        const SharedText fromTree = json::Codec<SharedText>::decode(nlohmann::json::parse(document));
        for (const SharedText* text : {&fromTape, &fromTree}) {
            EXPECT_EQ(*text, written);
            EXPECT_EQ(text->size(), written.size());
            EXPECT_EQ(text->str(), written);
            EXPECT_EQ(text->c_str()[text->size()], '\0');
            EXPECT_EQ(std::hash<SharedText>{}(*text), std::hash<std::string>{}(written));
        }
        // A copy moved away leaves the source empty and the copy whole.
        SharedText copy = fromTape;
        SharedText moved = std::move(copy);
        EXPECT_TRUE(copy.empty());  // NOLINT(bugprone-use-after-move)
        EXPECT_EQ(moved, written);
        EXPECT_EQ(moved.data(), fromTape.data());
    }
}

// An empty text is one value however it was made.
TEST(SharedText, AnEmptyTextIsOneValue) {
    const SharedText made[] = {SharedText(), SharedText(""), SharedText(std::string()), SharedText(std::string_view())};
    for (const auto& text : made) {
        EXPECT_TRUE(text.empty());
        EXPECT_EQ(text, SharedText());
        EXPECT_EQ(text.str(), "");
        EXPECT_STREQ(text.c_str(), "");
    }
}

}  // namespace
}  // namespace dovede
