/*
 * Fixes the tables behind task statuses and board lanes: raw texts, titles, sort order, the lane a
 * status falls in and the status a lane assigns. The raw text ties these together, since JSON,
 * lookup by text and the status hash rest on it. Each table is walked row by row and then compared
 * with allCases, so adding, removing or reordering a case calls for a matching change here.
 */
#include <gtest/gtest.h>

#include <unordered_set>

#include "core/models/board/WorkLaneJson.hpp"
#include "core/models/workspace/WorkStatusJson.hpp"
#include "support/TestSupport.hpp"

namespace dovede {
namespace work_status_tests {

using testing::quoted;

TEST(WorkStatus, TableOfTitlesSortOrdersLanesAndBlockerClearing) {
    struct Row {
        WorkStatus status;
        std::string_view raw;
        std::string_view title;
        int sortOrder;
        WorkLane lane;
        bool clears;
    };
    // Lanes do not follow sort order: waiting, at 2, sits in Backlog, while blocked, at 3, sits in
    // In Progress. Clearing a blocker is independent of the lane too, as blocked and inMotion
    // share a lane but differ in it.
    const Row rows[] = {
        {WorkStatus::backlog, "backlog", "Backlog", 0, WorkLane::backlog, true},
        {WorkStatus::inMotion, "inMotion", "In Motion", 1, WorkLane::inProgress, true},
        {WorkStatus::waiting, "waiting", "Waiting", 2, WorkLane::backlog, false},
        {WorkStatus::blocked, "blocked", "Blocked", 3, WorkLane::inProgress, false},
        {WorkStatus::needsDecision, "needsDecision", "Needs Decision", 4, WorkLane::backlog, false},
        {WorkStatus::meetingRequired, "meetingRequired", "Meeting Required", 5, WorkLane::backlog, false},
        {WorkStatus::recentlyUnblocked, "recentlyUnblocked", "Recently Unblocked", 6, WorkLane::inProgress, true},
        {WorkStatus::complete, "complete", "Complete", 7, WorkLane::done, true},
    };
    std::vector<WorkStatus> inTableOrder;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.raw);
        inTableOrder.push_back(row.status);
        EXPECT_EQ(rawValue(row.status), row.raw);
        // The reverse lookup is checked on the same row, so a raw text that named another status
        // would fail.
        EXPECT_EQ(fromRawValue<WorkStatus>(row.raw), row.status);
        EXPECT_EQ(title(row.status), row.title);
        EXPECT_EQ(sortOrder(row.status), row.sortOrder);
        EXPECT_EQ(lane(row.status), row.lane);
        EXPECT_EQ(clearsBlockerLifecycle(row.status), row.clears);
        EXPECT_EQ(testing::canonicalJSON(row.status), quoted(row.raw));
        EXPECT_EQ(testing::roundTrip(row.status), row.status);
    }
    // Comparing the whole list, order included, catches a status that was added without a row,
    // which the loop alone would miss.
    EXPECT_EQ(allCases<WorkStatus>(), inTableOrder);
}

TEST(WorkLane, TableOfTitlesAndDefaultStatuses) {
    struct Row {
        WorkLane lane;
        std::string_view raw;
        std::string_view title;
        WorkStatus defaultStatus;
    };
    const Row rows[] = {
        {WorkLane::backlog, "backlog", "Backlog", WorkStatus::backlog},
        {WorkLane::inProgress, "inProgress", "In Progress", WorkStatus::inMotion},
        {WorkLane::done, "done", "Done", WorkStatus::complete},
    };
    std::vector<WorkLane> inTableOrder;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.raw);
        inTableOrder.push_back(row.lane);
        EXPECT_EQ(rawValue(row.lane), row.raw);
        // A lane's id is its raw text, not its title: "inProgress", not "In Progress".
        EXPECT_EQ(id(row.lane), row.raw);
        EXPECT_EQ(fromRawValue<WorkLane>(row.raw), row.lane);
        EXPECT_EQ(title(row.lane), row.title);
        EXPECT_EQ(defaultStatus(row.lane), row.defaultStatus);
        // A task dropped into a lane by its default status stays in that lane.
        EXPECT_EQ(lane(defaultStatus(row.lane)), row.lane);
        EXPECT_EQ(testing::roundTrip(row.lane), row.lane);
    }
    EXPECT_EQ(allCases<WorkLane>(), inTableOrder);
    // The way back does not hold: blocked sits in In Progress, whose default is inMotion.
    EXPECT_NE(defaultStatus(lane(WorkStatus::blocked)), WorkStatus::blocked);
}

// A near miss in case, spacing or separator gives no value rather than the closest match. The lane
// texts include "Backlog" and "In Progress", which are titles, so a title cannot be used for
// lookup.
TEST(WorkStatus, RawTextsMatchExactly) {
    for (const char* text : {"InMotion", "in_motion", " inMotion", "inMotion ", "inmotion", ""}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(fromRawValue<WorkStatus>(text));
    }
    for (const char* text : {"Backlog", "in_progress", "In Progress"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(fromRawValue<WorkLane>(text));
    }
}

TEST(WorkStatus, JSONIsTheBareRawStringAndUnknownTextsFail) {
    EXPECT_EQ(testing::canonicalJSON(WorkStatus::recentlyUnblocked), R"("recentlyUnblocked")");

    struct Case {
        const char* text;
        json::DecodingError::Kind kind;
    };
    // A string that names no status counts as corrupted data, while a value that is not a string
    // is a type mismatch. "done" is a lane's raw text; the status in that lane is "complete".
    const Case cases[] = {
        {R"("InMotion")", json::DecodingError::Kind::dataCorrupted},
        {R"("done")", json::DecodingError::Kind::dataCorrupted},
        {R"(1)", json::DecodingError::Kind::typeMismatch},
        {R"({"inMotion":{}})", json::DecodingError::Kind::typeMismatch},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto decoded = json::decodeText<WorkStatus>(c.text);
        ASSERT_FALSE(decoded);
        EXPECT_EQ(decoded.error().kind, c.kind);
    }
    // The message wraps the value in U+2068 and U+2069, invisible marks that isolate text
    // direction, so an expected text typed without them does not match.
    EXPECT_EQ(testing::decodingFailure<WorkStatus>(R"("InMotion")"),
              "Cannot initialize WorkStatus from invalid String value \u2068InMotion\u2069");
    // The converse of "done" above: inMotion is a status, and the lane that holds it is
    // inProgress.
    EXPECT_FALSE(json::decodeText<WorkLane>(R"("inMotion")"));
}

TEST(WorkStatus, HashesAgreeWithEquality) {
    const auto all = allCases<WorkStatus>();
    const std::unordered_set<WorkStatus> statuses(all.begin(), all.end());
    // Eight statuses in and eight out: no two compare equal.
    EXPECT_EQ(statuses.size(), 8u);
    // The hash is that of the raw text, not of the enumerator's number, so reordering the enum
    // leaves it alone but renaming a raw text changes it.
    EXPECT_EQ(std::hash<WorkStatus>{}(WorkStatus::blocked), std::hash<std::string_view>{}("blocked"));
}

}  // namespace work_status_tests
}  // namespace dovede
