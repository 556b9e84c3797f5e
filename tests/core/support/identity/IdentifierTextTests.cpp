#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <unordered_set>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/json/JsonCoding.hpp"
#include "core/json/TapeParser.hpp"
#include "core/models/workspace/WorkItemID.hpp"
#include "core/support/identity/IdentifierText.hpp"
#include "core/support/identity/KeyedTextHash.hpp"

namespace dovede {
namespace {

// Texts on both sides of the inline bound: held in place up to `inlineCapacity`
// characters, in a heap block beyond it.
std::vector<std::string> textsAroundTheBound() {
    constexpr auto bound = IdentifierText::inlineCapacity;
    return {"",
            "w",
            "work.pricing",
            "work.4f0c2d1e-7a3b-4c5d-9e8f-0a1b2c3d4e5f",
            "blocker-episode.r10.event.042f00ca-2d1a-7400-8568-b791487226c1",
            std::string(bound - 1, 'a'),
            std::string(bound, 'a'),
            std::string(bound, 'b'),
            std::string(bound + 1, 'a'),
            std::string(bound + 1, 'b'),
            std::string(300, 'x'),
            std::string("before\0after", 12),
            "Caf\u00E9 \U0001F600"};
}

// An identifier's text is read wherever a string was: it must compare, order, hash, join
// and stream exactly as the string it holds, whichever side of an operator it stands on and
// however each side holds its characters (in place or in a block).
TEST(IdentifierText, BehavesAsTheStringItHolds) {
    const auto texts = textsAroundTheBound();
    for (const auto& lhs : texts) {
        for (const auto& rhs : texts) {
            SCOPED_TRACE(std::to_string(lhs.size()) + " and " + std::to_string(rhs.size()) + " characters");
            const IdentifierText left(lhs);
            const IdentifierText right(rhs);
            EXPECT_EQ(left == right, lhs == rhs);
            EXPECT_EQ(left == rhs, lhs == rhs);
            EXPECT_EQ(lhs == right, lhs == rhs);
            EXPECT_EQ(left == std::string_view(rhs), lhs == rhs);
            EXPECT_EQ(left <=> right, lhs <=> rhs);
            EXPECT_EQ(left <=> rhs, lhs <=> rhs);
            EXPECT_EQ(left < right, lhs < rhs);
            EXPECT_EQ(left + right, lhs + rhs);
            EXPECT_EQ(left + rhs, lhs + rhs);
            EXPECT_EQ(lhs + right, lhs + rhs);
        }
        SCOPED_TRACE(std::to_string(lhs.size()) + " characters");
        const IdentifierText text(lhs);
        EXPECT_EQ(text.isInline(), lhs.size() <= IdentifierText::inlineCapacity);
        EXPECT_EQ(text.str(), lhs);
        EXPECT_EQ(std::string(text), lhs);
        EXPECT_EQ(text.empty(), lhs.empty());
        EXPECT_EQ(text.size(), lhs.size());
        EXPECT_EQ(text.c_str()[text.size()], '\0');
        EXPECT_EQ(std::string(text.begin(), text.end()), lhs);
        EXPECT_EQ(std::string_view(text), lhs);
        EXPECT_EQ(std::hash<IdentifierText>{}(text), std::hash<std::string>{}(lhs));
        std::ostringstream streamed;
        streamed << text;
        EXPECT_EQ(streamed.str(), lhs);
    }
    EXPECT_EQ(IdentifierText("work.a"), "work.a");
    EXPECT_EQ("work." + IdentifierText("a") + '.', "work.a.");
}

// Sorted, hashed and looked up as identifiers, the texts must order and collide exactly
// as the strings did (hashed as any text under the process's key): a set or sorted list of
// identifiers is the same whichever way they are held.
TEST(IdentifierText, IdentifiersOrderAndHashAsTheirStrings) {
    const auto texts = textsAroundTheBound();
    std::vector<WorkItemID> ids;
    std::unordered_set<WorkItemID> set;
    for (const auto& text : texts) {
        ids.emplace_back(text);
        set.insert(WorkItemID(text));
        set.insert(WorkItemID(text));
        EXPECT_EQ(std::hash<WorkItemID>{}(WorkItemID(text)), KeyedTextHash{}(text));
    }
    auto strings = texts;
    std::ranges::sort(strings);
    std::ranges::sort(ids);
    ASSERT_EQ(ids.size(), strings.size());
    for (std::size_t i = 0; i < ids.size(); ++i) EXPECT_EQ(ids[i].rawValue, strings[i]);
    EXPECT_EQ(set.size(), std::unordered_set<std::string>(texts.begin(), texts.end()).size());
    for (const auto& text : texts) EXPECT_TRUE(set.contains(WorkItemID(text)));
}

// Copies, moves and assignments between the two forms, and from the value's own
// characters, leave each value whole and every other value untouched.
TEST(IdentifierText, CopiesMovesAndAssignmentsAcrossTheBound) {
    const auto texts = textsAroundTheBound();
    for (const auto& from : texts) {
        for (const auto& to : texts) {
            SCOPED_TRACE(std::to_string(from.size()) + " onto " + std::to_string(to.size()) + " characters");
            const IdentifierText source(from);
            IdentifierText target(to);
            target = source;
            EXPECT_EQ(target, from);
            EXPECT_EQ(source, from);

            IdentifierText movedFrom(from);
            IdentifierText moved(to);
            moved = std::move(movedFrom);
            EXPECT_EQ(moved, from);
            EXPECT_TRUE(movedFrom.empty());  // NOLINT(bugprone-use-after-move)
            movedFrom = to;
            EXPECT_EQ(movedFrom, to);

            IdentifierText assigned(to);
            assigned = std::string_view(from);
            EXPECT_EQ(assigned, from);
            EXPECT_EQ(assigned.c_str()[assigned.size()], '\0');
        }
        SCOPED_TRACE(std::to_string(from.size()) + " characters");
        IdentifierText self(from);
        const IdentifierText& alias = self;
        self = alias;
        EXPECT_EQ(self, from);
        // A part of its own characters, assigned to it.
        self = self.view().substr(from.size() / 2);
        EXPECT_EQ(self, from.substr(from.size() / 2));
        IdentifierText constructed(std::move(self));
        EXPECT_EQ(constructed, from.substr(from.size() / 2));
        EXPECT_TRUE(self.empty());  // NOLINT(bugprone-use-after-move)
    }
}

// Read from either parser straight into the value, then written again: the identifier
// comes out whole and its JSON form is the one it was read from, byte for byte.
TEST(IdentifierText, ReadsFromEitherParserAndWritesTheSameBytes) {
    json::TapeParser parser(8);
    for (const auto& written : textsAroundTheBound()) {
        SCOPED_TRACE(std::to_string(written.size()) + " characters");
        const std::string document = nlohmann::json(written).dump();
        const auto tape = parser.parse(document);
        ASSERT_TRUE(tape);
        const WorkItemID fromTape = json::Codec<WorkItemID>::decode(*tape);
        const WorkItemID fromTree = json::Codec<WorkItemID>::decode(nlohmann::json::parse(document));
        for (const WorkItemID* id : {&fromTape, &fromTree}) {
            EXPECT_EQ(id->rawValue, written);
            EXPECT_EQ(id->rawValue.size(), written.size());
            EXPECT_EQ(json::Codec<WorkItemID>::encode(*id).dump(), document);
        }
        EXPECT_EQ(fromTape, fromTree);
        EXPECT_EQ(nlohmann::json(fromTape.rawValue).dump(), document);
    }
}

}  // namespace
}  // namespace dovede
