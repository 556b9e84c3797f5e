/*
 * Checks how a task identifier travels through drag and drop as plain text, and when a drop on a
 * board column becomes a move. DragPayload turns the identifier into text and reads it back from
 * the first dropped item. BoardDropPolicy goes a step further: the text must also name a task that
 * the caller's isOnBoard predicate accepts, and the result pairs that task with the target lane.
 */
#include <gtest/gtest.h>

#include <unordered_set>

#include "core/projections/board/BoardDropPolicy.hpp"
#include "core/projections/board/DragPayload.hpp"

namespace dovede {
namespace drag_payload_tests {

const WorkItemID taskID("work.4b1c2e9a-0d7f-4e55-9a51-6f0b2c3d4e5f");

DropItem data(std::string bytes) { return DropItem{DropItem::Data{std::move(bytes)}}; }
DropItem string(std::string text) { return DropItem{DropItem::Text{std::move(text)}}; }
DropItem other() { return DropItem{DropItem::Other{}}; }

TEST(DragPayload, CarriesTheIdentifierTextAlone) {
    EXPECT_EQ(DragPayload::encode(taskID), "work.4b1c2e9a-0d7f-4e55-9a51-6f0b2c3d4e5f");
    // What is dragged out reads back as the same identifier.
    const std::vector<DropItem> items{data(DragPayload::encode(taskID))};
    EXPECT_EQ(DragPayload::decode(items), taskID);
}

TEST(DragPayload, DecodesTheFirstItemOnly) {
    struct Case {
        const char* name;
        std::vector<DropItem> items;
        std::optional<WorkItemID> expected;
    };
    // Decoding judges only whether the text is readable, so any valid UTF-8 becomes an identifier,
    // spaces and newline included. The bytes 0xFF and 0xFE never occur in UTF-8, and 0xC3 opens a
    // two-byte sequence that ends too early here.
    const std::vector<Case> cases{
        {"empty drop", {}, std::nullopt},
        {"UTF-8 bytes", {data("work.a")}, WorkItemID("work.a")},
        {"string item", {string("work.b")}, WorkItemID("work.b")},
        {"text is not trimmed", {data(" work.a\n")}, WorkItemID(" work.a\n")},
        {"non-ASCII UTF-8", {data("Caf\xC3\xA9")}, WorkItemID("Caf\xC3\xA9")},
        {"invalid UTF-8", {data("work.\xFF\xFE")}, std::nullopt},
        {"truncated sequence", {data("work.\xC3")}, std::nullopt},
        {"neither data nor string", {other()}, std::nullopt},
        {"several items use the first", {data("work.a"), data("work.b")}, WorkItemID("work.a")},
        {"an unreadable first item ends the drop", {other(), data("work.b")}, std::nullopt},
    };
    for (const auto& testCase : cases) {
        EXPECT_EQ(DragPayload::decode(testCase.items), testCase.expected) << testCase.name;
    }
}

TEST(BoardDropPolicy, OnlyATaskOfThisBoardMoves) {
    const std::unordered_set<WorkItemID> board{taskID};
    // The policy learns what is on the board only through this predicate, so the test needs no
    // snapshot.
    const auto isOnBoard = [&](const WorkItemID& id) { return board.contains(id); };
    struct Case {
        const char* name;
        std::vector<DropItem> items;
        std::optional<BoardDropMove> expected;
    };
    // "Buy milk" decodes well enough but is not on the board, and neither is the identifier with a
    // newline added, because the match is exact. A card in second place does not rescue a drop
    // whose first item is foreign.
    const std::vector<Case> cases{
        {"a card of the board", {data(taskID.rawValue)}, BoardDropMove{taskID, WorkLane::done}},
        {"a card as a string item", {string(taskID.rawValue)}, BoardDropMove{taskID, WorkLane::done}},
        {"text from another program", {data("Buy milk")}, std::nullopt},
        {"an identifier with a trailing newline", {data(taskID.rawValue + "\n")}, std::nullopt},
        {"invalid UTF-8", {data("\xC0\xAF")}, std::nullopt},
        {"empty drop", {}, std::nullopt},
        {"foreign text first, card second", {data("Buy milk"), data(taskID.rawValue)}, std::nullopt},
    };
    for (const auto& testCase : cases) {
        EXPECT_EQ(BoardDropPolicy::columnDrop(testCase.items, WorkLane::done, isOnBoard), testCase.expected)
            << testCase.name;
    }
}

}  // namespace drag_payload_tests
}  // namespace dovede
