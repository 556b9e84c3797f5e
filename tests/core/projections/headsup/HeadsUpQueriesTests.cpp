/*
 * Checks the queries behind the heads-up inbox and the sidebar badge against one shared snapshot.
 * inbox() builds that snapshot anew for each caller, and each test then asks as the viewer, as the
 * other person or as nobody. Expected ids and counts follow from the owners, dates and states set
 * up there, so a row added to the fixture can change the answers of several tests.
 */
#include <gtest/gtest.h>

#include "core/projections/headsup/HeadsUpQueries.hpp"
#include "support/StoreTestSupport.hpp"

namespace dovede {
namespace heads_up_queries_tests {

using testing::SnapshotBuilder;

const PersonID headsUpQueriesViewer("person.viewer");
const PersonID headsUpQueriesOther("person.other");

// Blockers owned by the viewer and by someone else, dated and undated, and tasks that
// name the viewer in every state the badge distinguishes.
WorkspaceSnapshot inbox() {
    // The late blocker goes in before the two early ones, so a query that kept insertion order
    // would fail the ordering test. The other person's blocker is dated 50, earlier than all the
    // viewer's, and would head the list if ownership were ignored.
    return SnapshotBuilder{}
        .with(testing::person(headsUpQueriesViewer.rawValue, "Vi"))
        .with(testing::person(headsUpQueriesOther.rawValue, "Ot"))
        .with(testing::item("work.open", WorkStatus::backlog, 0, {headsUpQueriesViewer}))
        .with(testing::item("work.doing", WorkStatus::inMotion, 0, {headsUpQueriesViewer}))
        .with(testing::item("work.done", WorkStatus::complete, 0, {headsUpQueriesViewer}))
        .with(testing::item("work.theirs", WorkStatus::backlog, 0, {headsUpQueriesOther}))
        .with(testing::assumption("assumption.tagged", 0, headsUpQueriesOther, {}, {headsUpQueriesViewer}))
        .blocking("work.b-late", testing::blocker(headsUpQueriesViewer, testing::at(200)))
        .blocking("work.a-early", testing::blocker(headsUpQueriesViewer, testing::at(100)))
        .blocking("work.c-early", testing::blocker(headsUpQueriesViewer, testing::at(100)))
        .blocking("work.undated", testing::blocker(headsUpQueriesViewer))
        .blocking("work.not-mine", testing::blocker(headsUpQueriesOther, testing::at(50)))
        .build();
}

TEST(HeadsUpQueries, WithoutAViewerEveryAnswerIsEmpty) {
    const WorkspaceSnapshot snapshot = inbox();
    const std::optional<PersonID> nobody;
    const Instant now = testing::at(1000);
    EXPECT_TRUE(HeadsUpQueries::items(snapshot, nobody, now, {}).empty());
    EXPECT_TRUE(HeadsUpQueries::recentlyDecided(snapshot, nobody, now).empty());
    EXPECT_TRUE(HeadsUpQueries::taggedCards(snapshot, nobody, std::nullopt, now).empty());
    // Metrics have no empty form, so the answer for nobody is compared with the projection's own
    // zero value.
    EXPECT_EQ(HeadsUpQueries::taggedMetrics(snapshot, nobody), AssumptionMetricsProjection::zero());
    EXPECT_TRUE(HeadsUpQueries::blockersAwaitingMe(snapshot, nobody).empty());
    // work.open is open, names the viewer and is passed as a personal task, so only the missing
    // viewer keeps this badge away.
    EXPECT_EQ(HeadsUpQueries::sidebarNotificationCount(NavigationSection::work, snapshot, nobody,
                                                       {WorkItemID("work.open")}, 0),
              std::nullopt);
    EXPECT_TRUE(HeadsUpQueries::thread(snapshot, std::nullopt).empty());
}

TEST(HeadsUpQueries, TheViewersBlockersOldestFirstUndatedLastTiesByTask) {
    std::vector<std::string> ids;
    for (const auto& item : HeadsUpQueries::blockersAwaitingMe(inbox(), headsUpQueriesViewer)) {
        ids.push_back(item.id.rawValue);
    }
    // Dates 100, 100, 200 and none give this order, and the two blockers dated 100 fall back to
    // their task ids.
    EXPECT_EQ(ids, (std::vector<std::string>{"work.a-early", "work.c-early", "work.b-late", "work.undated"}));
}

TEST(HeadsUpQueries, TheTaggedAssumptionsAreTheViewersOnly) {
    const WorkspaceSnapshot snapshot = inbox();
    const Instant now = testing::at(1000);
    // The fixture's assumption carries both people, in different arguments. Only the one in the
    // last list gets the card, so the second query must come back empty.
    ASSERT_EQ(HeadsUpQueries::taggedCards(snapshot, headsUpQueriesViewer, std::nullopt, now).size(), 1u);
    EXPECT_TRUE(HeadsUpQueries::taggedCards(snapshot, headsUpQueriesOther, std::nullopt, now).empty());
}

TEST(HeadsUpQueries, TheWorkBadgeCountsTheViewersOpenTasksAndTheSettingsBadgeThePendingInvitations) {
    struct Case {
        const char* name;
        NavigationSection section;
        std::vector<std::string> personal;
        std::size_t invitations;
        std::optional<std::int64_t> expected;
        bool withViewer = true;
    };
    // A count of zero is expected as no value, since a badge showing 0 must not appear. For the
    // work section, work.open and work.doing give 2, while work.done beside work.open gives 1.
    const std::vector<Case> cases = {
        {"open and in progress count", NavigationSection::work, {"work.open", "work.doing"}, 0, 2},
        {"a done task does not", NavigationSection::work, {"work.done", "work.open"}, 0, 1},
        {"a task naming someone else does not", NavigationSection::work, {"work.theirs"}, 0, std::nullopt},
        {"a task off the viewer's list does not", NavigationSection::work, {}, 0, std::nullopt},
        {"invitations are not the work badge's", NavigationSection::work, {}, 2, std::nullopt},
        {"the heads-up badge is not this one's", NavigationSection::headsUp, {"work.open"}, 1, std::nullopt},
        {"nor the meetings badge", NavigationSection::meetings, {"work.open"}, 1, std::nullopt},
        {"one pending invitation", NavigationSection::settings, {}, 1, 1},
        {"three pending invitations", NavigationSection::settings, {"work.open"}, 3, 3},
        {"none pending: no badge, not 0", NavigationSection::settings, {"work.open"}, 0, std::nullopt},
        {"the account's invitations need no viewer", NavigationSection::settings, {}, 1, 1, false},
    };
    const WorkspaceSnapshot snapshot = inbox();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Being in this set is not enough for the work badge: work.theirs is in it and still
        // doesn't count, because its task names the other person. The reverse holds too, as an
        // empty set gives no badge although the snapshot has open tasks of the viewer.
        std::unordered_set<WorkItemID> personal;
        for (const auto& id : c.personal) personal.insert(WorkItemID(id));
        // Wrapping the id in std::optional gives both arms of the conditional a common type, which
        // a bare PersonID and std::nullopt lack.
        const std::optional<PersonID> viewer = c.withViewer ? std::optional(headsUpQueriesViewer) : std::nullopt;
        EXPECT_EQ(HeadsUpQueries::sidebarNotificationCount(c.section, snapshot, viewer, personal, c.invitations),
                  c.expected);
    }
}

}  // namespace heads_up_queries_tests
}  // namespace dovede
