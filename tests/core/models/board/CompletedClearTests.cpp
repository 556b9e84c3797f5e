/*
 * Pins the rules for clearing completed tasks: which tasks a run may delete, in what order the
 * deletions go out, and how their results fold into one verdict. The plan decides between one
 * clear of everything and a list of single tasks. The sending order puts the likeliest deletions
 * first, and the verdict either settles the run or names tasks to reread, which afterReread then
 * resolves. Separately, each deletion gets a command identifier derived from the run and the task,
 * so repeating the derivation gives the same identifier. The tests share only the ids helper and
 * keep no state between them.
 */
#include <gtest/gtest.h>

#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/models/board/CompletedClear.hpp"
#include "core/support/identity/Sha256.hpp"

namespace dovede {
namespace completed_clear_tests {

using Prediction = CompletedClear::Prediction;
using Step = CompletedClear::Step;
using Verdict = CompletedClear::Verdict;

// Keeps the order and the duplicates of the given texts, which the plan and reread cases rely on.
std::vector<WorkItemID> ids(std::initializer_list<const char*> raw) {
    std::vector<WorkItemID> out;
    for (const char* text : raw) out.emplace_back(text);
    return out;
}

TEST(CompletedClear, PlanClearsEverythingUnlessACompletedTaskIsProtected) {
    struct Case {
        const char* name;
        std::vector<WorkItemID> completed, eligible;
        std::unordered_set<WorkItemID> protectedIDs;
        CompletedClear expected;
    };
    // A protected task matters only if it is also completed: "z" is protected but not in {a, b},
    // so the plan is still clearAll. Once one completed task is protected, the plan lists the
    // eligible tasks without the protected ones. From eligible {d, b, a} with b protected comes
    // {d, a}; c is completed but not eligible, so it stays out. When nothing is left the plan is
    // an empty list and not clearAll, which would take the protected tasks too.
    const Case cases[] = {
        {"nothing completed", {}, ids({"a"}), {WorkItemID("a")}, CompletedClear::clearAll()},
        {"nothing protected", ids({"a", "b"}), ids({"a"}), {}, CompletedClear::clearAll()},
        {"only other tasks protected", ids({"a", "b"}), ids({"a"}), {WorkItemID("z")}, CompletedClear::clearAll()},
        {"every eligible task protected", ids({"a", "b"}), ids({"a", "b"}), {WorkItemID("a"), WorkItemID("b")},
         CompletedClear::each({})},
        {"eligible order, protected left out, other completed tasks not added", ids({"a", "b", "c", "d"}),
         ids({"d", "b", "a"}), {WorkItemID("b")}, CompletedClear::each(ids({"d", "a"}))},
        {"duplicates of eligible kept", ids({"a", "p"}), ids({"a", "p", "a"}), {WorkItemID("p")},
         CompletedClear::each(ids({"a", "a"}))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CompletedClear::plan(c.completed, c.eligible, c.protectedIDs), c.expected);
    }
    EXPECT_EQ(CompletedClear::deletesPerRequest, 10);
}

TEST(CompletedClear, PredictionsOrderAllowedThenUnknownThenRefusalsByText) {
    EXPECT_LT(Prediction::allowed(), Prediction::unknown());
    // The case is compared before the text, so even a refusal with no text comes after unknown.
    EXPECT_LT(Prediction::unknown(), Prediction::refused(""));
    EXPECT_LT(Prediction::refused("A"), Prediction::refused("B"));
    // There is no case folding: "Z" is 0x5A and "a" is 0x61, so capitals come first.
    EXPECT_LT(Prediction::refused("Z"), Prediction::refused("a"));
    // Code-point order, so a letter beyond ASCII sorts after every ASCII letter.
    EXPECT_LT(Prediction::refused("z"), Prediction::refused("\u00e9"));
    // In UTF-8 the first of these begins with byte C3 and the second with F0, so comparing
    // unsigned bytes gives the same result as comparing code points.
    EXPECT_LT(Prediction::refused("\u00e9"), Prediction::refused("\U0001F9F9"));
    EXPECT_EQ(Prediction::refused("x"), Prediction::refused("x"));
    EXPECT_NE(Prediction::refused("x"), Prediction::refused("y"));
}

TEST(CompletedClear, SendingOrderIsAStableSortByPrediction) {
    const std::vector<std::pair<WorkItemID, Prediction>> pairs{
        {WorkItemID("a"), Prediction::refused("B")}, {WorkItemID("b"), Prediction::unknown()},
        {WorkItemID("c"), Prediction::allowed()},    {WorkItemID("d"), Prediction::refused("A")},
        {WorkItemID("e"), Prediction::allowed()},    {WorkItemID("f"), Prediction::refused("A")},
        {WorkItemID("g"), Prediction::unknown()},
    };
    std::vector<std::string> order;
    for (const auto& [id, prediction] : CompletedClear::sendingOrder(pairs)) order.push_back(id.rawValue);
    // Allowed gives c, e; unknown gives b, g; refusal "A" gives d, f; refusal "B" gives a. Within
    // each group the input order survives, which an unstable sort would not guarantee.
    EXPECT_EQ(order, (std::vector<std::string>{"c", "e", "b", "g", "d", "f", "a"}));
    EXPECT_TRUE(CompletedClear::sendingOrder({}).empty());
}

TEST(CompletedClear, VerdictFoldsTheStepsOfARun) {
    struct Case {
        const char* name;
        std::vector<std::pair<WorkItemID, Step>> steps;
        Verdict expected;
    };
    const WorkItemID a("a"), b("b"), c("c");
    // The first rule that matches decides, in this order: a failure, a landing, a refusal there, a
    // refusal here. With no steps the verdict is applied. The message comes from the first step of
    // the deciding kind, so "f1" is kept over "f2". A reread lists its tasks in step order and
    // keeps repeats, which is why a appears twice in {a, c, a}.
    const Case cases[] = {
        {"no steps", {}, Verdict::applied()},
        {"landed beats a refusal there", {{a, Step::landed()}, {b, Step::refusedThere("y")}}, Verdict::applied()},
        {"refusals there win over refusals here",
         {{a, Step::refusedHere("x")}, {b, Step::refusedThere("y")}},
         Verdict::reread({b}, "y")},
        {"every refusal there listed, first message kept",
         {{a, Step::refusedThere("y")}, {b, Step::refusedHere("x")}, {c, Step::refusedThere("z")},
          {a, Step::refusedThere("w")}},
         Verdict::reread({a, c, a}, "y")},
        {"only refusals here", {{a, Step::refusedHere("x")}, {b, Step::refusedHere("z")}}, Verdict::refused("x")},
        {"a failure beats a landing", {{a, Step::landed()}, {b, Step::failed("f")}}, Verdict::failed("f")},
        {"first failure kept",
         {{a, Step::refusedThere("y")}, {b, Step::failed("f1")}, {c, Step::failed("f2")}},
         Verdict::failed("f1")},
    };
    // Inside the loop c is the case and hides the WorkItemID c, which only the table above uses.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CompletedClear::verdict(c.steps), c.expected);
    }
}

TEST(CompletedClear, AfterRereadStopsAtTheFirstTaskThatIsGone) {
    std::vector<std::string> asked;
    // Builds a predicate that answers from its own set of gone tasks but logs each question in the
    // shared asked list, so the test sees both the verdict and how many tasks were looked up.
    const auto goneOnly = [&asked](std::unordered_set<std::string> gone) {
        return [&asked, gone = std::move(gone)](const WorkItemID& id) {
            asked.push_back(id.rawValue);
            return gone.contains(id.rawValue);
        };
    };

    // With no task to look up, the refusal message is passed on and the predicate is not called.
    EXPECT_EQ(CompletedClear::afterReread({}, "Still there.", goneOnly({})), Verdict::refused("Still there."));
    EXPECT_TRUE(asked.empty());

    // a is still there and b is gone, so the search ends at b with applied; c is gone too but is
    // not asked about.
    EXPECT_EQ(CompletedClear::afterReread(ids({"a", "b", "c"}), "m", goneOnly({"b", "c"})), Verdict::applied());
    EXPECT_EQ(asked, (std::vector<std::string>{"a", "b"}));

    // The log is shared by all the predicates, so without this the next comparison would also see
    // the a and b of the previous run.
    asked.clear();
    EXPECT_EQ(CompletedClear::afterReread(ids({"a", "b"}), "m", goneOnly({"z"})), Verdict::refused("m"));
    EXPECT_EQ(asked, (std::vector<std::string>{"a", "b"}));
}

// The per-task command identifiers below were computed outside the program from the framed
// buffer (prefix, then per text: line feed, UTF-8 byte count, colon, bytes) with sha256sum.
TEST(CompletedClear, ItemCommandIDIsTheFramedDigestAsAVersionEightUUID) {
    struct Case {
        const char* clearing;
        const char* item;
        const char* expected;
    };
    const Case cases[] = {
        {"c1", "w1", "C51AA1A8-F4EB-8CEE-8BD0-5D7CB193849F"},
        // "wörk" is 4 letters but 5 bytes; the count is of bytes.
        {"c1", "w\u00f6rk", "CA3F21FD-8D41-885D-A685-2F82CE6338E4"},
        {"", "", "FC675BDB-802A-801B-AAEA-4B3B64495BC6"},
        {"6F1C0E2A-93B4-4D8E-9B1A-2C3D4E5F6A7B", "work.\u65e5\u672c\u8a9e-\U0001F9F9",
         "25E3232E-69C8-8B5E-B070-BD95A44B8FB9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(CompletedClear::itemCommandID(WorkspaceCommandID(c.clearing), WorkItemID(c.item)).rawValue,
                  c.expected);
    }

    // The same derivation written out by hand against the digest.
    std::string buffer = "dovede.clear-done.v2\n2:c1\n5:w\xc3\xb6rk";
    const auto digest = sha256::digest(buffer);
    // The first 8 digest bytes end in c85d where the identifier has 885D: the version digit 8
    // replaces the c, and the digits before and after it carry over.
    EXPECT_EQ(sha256::lowercaseHex(digest.data(), 8), "ca3f21fd8d41c85d");
}

TEST(CompletedClear, ItemCommandIDsAreStableAndDistinct) {
    const WorkspaceCommandID run1("command.clear-1");
    const WorkspaceCommandID run2("command.clear-2");
    // The empty text and "work.a " with its trailing blank must give identifiers of their own, so
    // the texts may not be trimmed or skipped before hashing.
    const std::vector<WorkItemID> tasks = ids({"work.a", "work.b", "work.\u00e9t\u00e9", "", "work.a "});

    std::unordered_set<std::string> seen;
    for (const auto& run : {run1, run2}) {
        for (const auto& task : tasks) {
            const auto id = CompletedClear::itemCommandID(run, task);
            SCOPED_TRACE(run.rawValue + " / " + task.rawValue);
            EXPECT_EQ(id, CompletedClear::itemCommandID(run, task));
            // An assertion and not an expectation, because the lines below index positions 14 and
            // 19 and would read past the end of a shorter text.
            ASSERT_EQ(id.rawValue.size(), 36u);
            EXPECT_EQ(id.rawValue[14], '8');
            // Position 19 opens the fourth group, whose top two bits are fixed at 10, leaving only
            // 8, 9, A or B as its digit.
            EXPECT_NE(std::string("89AB").find(id.rawValue[19]), std::string::npos);
            EXPECT_EQ(id.rawValue.find_first_of("abcdef"), std::string::npos);
            seen.insert(id.rawValue);
        }
    }
    // Two runs of five tasks must give 10 different identifiers; a collision would make the set
    // smaller.
    EXPECT_EQ(seen.size(), 2 * tasks.size());

    // The byte counts keep the boundary between the two texts in the digest.
    EXPECT_NE(CompletedClear::itemCommandID(WorkspaceCommandID("ab"), WorkItemID("c")),
              CompletedClear::itemCommandID(WorkspaceCommandID("a"), WorkItemID("bc")));
    // The run and the task have fixed places in the buffer, so swapping their texts gives another
    // identifier.
    EXPECT_NE(CompletedClear::itemCommandID(WorkspaceCommandID("a"), WorkItemID("b")),
              CompletedClear::itemCommandID(WorkspaceCommandID("b"), WorkItemID("a")));
}

}  // namespace completed_clear_tests
}  // namespace dovede
