/*
 * Fixes the JSON form of two records, the draft of a shared edit and the notice that hands unsaved
 * typing back, along with the text a person can copy from that notice. Writing leaves absent
 * optionals out, and reading takes null as absent, while keys without an optional meaning must be
 * there. The exact strings and the round trips together guard records written earlier against a
 * change of format.
 */
#include <gtest/gtest.h>

#include "core/models/blockers/BlockerAutosaveDraftJson.hpp"
#include "core/models/sync/SharedEditDraftJson.hpp"
#include "core/models/sync/SharedEditHandBackJson.hpp"
#include "support/TestSupport.hpp"

namespace dovede {
namespace shared_edit_records_tests {

// Positional, in the order title, summary, board title, board summary, the two touched flags, then
// the sent titles and summaries. The sent titles are given as b, a so that the sorted output can
// be seen.
SharedEditDraft::Text typedText() {
    return SharedEditDraft::Text{"New / title", "Sum", "Board", "Board sum", true, false, {"b", "a"}, {}};
}

TEST(SharedEditDraft, JSONWritesOptionalPartsOnlyWhenPresent) {
    SharedEditDraft bare{WorkItemID("work.a"), ProjectID("project.p")};
    // isOwed is written even when false, because reading insists on the key.
    EXPECT_EQ(testing::canonicalJSON(bare), R"({"isOwed":false,"itemID":"work.a","projectID":"project.p"})");

    SharedEditDraft full{WorkItemID("work.a"), ProjectID("project.p"), typedText(),
                         BlockerAutosaveDraft{BlockerKind::meeting, "Ana", ""}, true};
    // The sent titles live in an unordered set but appear as a, b, so equal drafts give equal
    // text. An empty set is written as an empty array, not left out.
    EXPECT_EQ(testing::canonicalJSON(full),
              R"({"blocker":{"kind":"meeting","what":"","who":"Ana"},"isOwed":true,"itemID":"work.a",)"
              R"("projectID":"project.p","text":{"boardSummary":"Board sum","boardTitle":"Board",)"
              R"("sentSummaries":[],"sentTitles":["a","b"],"summary":"Sum","summaryTouched":false,)"
              R"("title":"New / title","titleTouched":true}})");
    EXPECT_EQ(testing::roundTrip(full), full);
    // A missing kind drops its key, whereas an empty who is still a value and is written.
    EXPECT_EQ(testing::canonicalJSON(BlockerAutosaveDraft{std::nullopt, "", "x"}), R"({"what":"x","who":""})");
}

TEST(SharedEditDraft, ReadingRequiresEveryTextKeyAndTheOwedFlag) {
    auto nulls = json::decodeText<SharedEditDraft>(R"({"itemID":"w","projectID":"p","isOwed":true,"text":null,"blocker":null})");
    ASSERT_TRUE(nulls);
    EXPECT_FALSE(nulls->text);
    EXPECT_FALSE(nulls->blocker);

    auto repeated = json::decodeText<SharedEditDraft::Text>(
        R"({"title":"t","summary":"s","boardTitle":"t","boardSummary":"s","titleTouched":false,)"
        R"("summaryTouched":false,"sentTitles":["x","x"],"sentSummaries":[]})");
    ASSERT_TRUE(repeated);
    // A repeated entry is no error; the set keeps one of them.
    EXPECT_EQ(repeated->sentTitles.size(), 1u);

    EXPECT_EQ(testing::decodingFailure<SharedEditDraft>(R"({"itemID":"w","projectID":"p"})"),
              R"(No value associated with key "isOwed".)");
    // Only sentSummaries is missing here. The fault lies inside text, yet the whole draft fails
    // instead of being read without its text.
    EXPECT_FALSE(json::decodeText<SharedEditDraft>(
        R"({"itemID":"w","projectID":"p","isOwed":false,"text":{"title":"t","summary":"s","boardTitle":"t",)"
        R"("boardSummary":"s","titleTouched":false,"summaryTouched":false,"sentTitles":[]}})"));
    EXPECT_FALSE(json::decodeText<BlockerAutosaveDraft>(R"({"kind":"review","who":"x"})"));
}

// Empty texts are skipped like absent ones: two empty strings give "", not a lone blank line. The
// order is title, summary, blocker, whichever of them are present.
TEST(SharedEditHandBack, CopyableTextJoinsThePresentTextsWithABlankLine) {
    struct Case {
        std::optional<std::string> title, summary, blockerWhat;
        std::string expected;
    };
    const Case cases[] = {
        {"A", std::nullopt, "B", "A\n\nB"},
        {"A", "S", "B", "A\n\nS\n\nB"},
        {"", std::nullopt, "", ""},
        {std::nullopt, std::nullopt, std::nullopt, ""},
        {std::nullopt, "S", std::nullopt, "S"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        // The id and the message stay out of the copied text.
        EXPECT_EQ((SharedEditHandBack{1, WorkItemID("w"), c.title, c.summary, c.blockerWhat, "msg"}.copyableText()),
                  c.expected);
    }
}

TEST(SharedEditHandBack, JSONLeavesOutAbsentTextsAndReadsNullAsAbsent) {
    const SharedEditHandBack handBack{7, WorkItemID("work.a"), "T", std::nullopt, "W", "Not saved."};
    EXPECT_EQ(testing::canonicalJSON(handBack),
              R"({"blockerWhat":"W","id":7,"itemID":"work.a","message":"Not saved.","title":"T"})");
    auto read = json::decodeText<SharedEditHandBack>(R"({"id":7,"itemID":"work.a","summary":null,"message":"m"})");
    ASSERT_TRUE(read);
    EXPECT_FALSE(read->summary);
    // A missing message is an error, whereas the three texts may all be absent.
    EXPECT_EQ(testing::decodingFailure<SharedEditHandBack>(R"({"id":7,"itemID":"work.a"})"),
              R"(No value associated with key "message".)");
}

}  // namespace shared_edit_records_tests
}  // namespace dovede
