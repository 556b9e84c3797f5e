/*
 * Checks the events that seed the introduction workspace, the viewer record built from a name and
 * an email, and the small lookups that describe the story. Version 1 is examined event by event
 * and then replayed through the reducer to show that the seeds fold into a usable workspace. Other
 * versions must be refused by events and give empty answers from the lookups.
 */
#include <gtest/gtest.h>

#include "core/reducers/WorkspaceReducer.hpp"
#include "core/seeds/IntroductionWorkspaceFactory.hpp"

namespace dovede {
namespace introduction_workspace_factory_tests {

namespace intro = IntroductionWorkspaceFactory;

const Instant now = Instant::fromReferenceSeconds(801144000);

// Both values lose surrounding white space, line breaks included, but only the email is
// lower-cased. When nothing is left, the email becomes nullopt while the name stays an empty
// string.
TEST(IntroductionWorkspaceFactoryTest, ViewerIsTrimmedAndLowerCased) {
    EXPECT_EQ(intro::viewer(" \nAnn Lee\n ", " Ann@Example.COM "),
              (Person{.id = PersonID{"person.introduction.viewer"}, .name = "Ann Lee", .role = "You",
                      .email = "ann@example.com"}));
    EXPECT_EQ(intro::viewer("  ", "   ").email, std::nullopt);
    EXPECT_EQ(intro::viewer("  ", "   ").name, "");
}

TEST(IntroductionWorkspaceFactoryTest, VersionOneSeedsTheStory) {
    const auto events = intro::events(intro::version1CommandID, "Ann", "ann@example.com", 1, now);
    ASSERT_TRUE(events.has_value());
    ASSERT_EQ(events->size(), 2u);
    // The load is dated one second before the blocker. At equal times an order by time and then
    // identifier would put the blocker's event first, since "blocker" sorts before "loaded", and
    // so ahead of the item it concerns.
    const Instant loadTime = now.addingMicroseconds(-Instant::microsecondsPerSecond);

    const auto* loaded = (*events)[0].getIf<WorkspaceEvent::WorkspaceLoaded>();
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->id, WorkspaceEventID{"event.introduction.v1.loaded"});
    EXPECT_EQ(loaded->at, loadTime);
    ASSERT_EQ(loaded->people.size(), 2u);
    EXPECT_EQ(loaded->people[1], (Person{.id = PersonID{"person.introduction.veze"}, .name = "Veze",
                                         .role = "Demo teammate", .email = std::nullopt}));
    ASSERT_EQ(loaded->workItems.size(), 2u);
    EXPECT_EQ(loaded->workItems[0].status, WorkStatus::complete);
    // The two story items are linked from both sides: the completed one lists the blocked one
    // downstream, and the blocked one lists it as a dependency.
    EXPECT_EQ(loaded->workItems[0].downstreamIDs, std::vector<WorkItemID>{intro::blockedItemID});
    EXPECT_EQ(loaded->workItems[1].dependencyIDs, std::vector<WorkItemID>{intro::completedItemID});
    EXPECT_EQ(loaded->workItems[1].updatedAt, loadTime);
    EXPECT_TRUE(loaded->meetings.empty());

    const auto* blocker = (*events)[1].getIf<WorkspaceEvent::BlockerUpdated>();
    ASSERT_NE(blocker, nullptr);
    EXPECT_EQ(blocker->id, WorkspaceEventID{"event.introduction.v1.blocker"});
    EXPECT_EQ(blocker->at, now);
    EXPECT_EQ(blocker->blocker.reason, "Approve the final business card details");
    EXPECT_EQ(blocker->blocker.ownerID, intro::viewerID);
    EXPECT_EQ(blocker->blocker.waitingSince, now);
    EXPECT_EQ(blocker->blocker.episodeOpenedAt, now);
    EXPECT_EQ(blocker->blocker.episodeID, BlockerEpisodeID{"blocker-episode.introduction.v1"});
    EXPECT_EQ(blocker->blocker.lifecycleSchemaVersion, 2);

    // Equal input must give equal events, so identifiers and times may come only from the
    // arguments and fixed text, not from a clock or a random source.
    EXPECT_EQ(intro::events(intro::version1CommandID, "Ann", "ann@example.com", 1, now), events);

    const auto snapshot = WorkspaceReducer::replay(*events);
    EXPECT_EQ(snapshot.people.size(), 2u);
    EXPECT_EQ(snapshot.workItems.at(intro::blockedItemID).status, WorkStatus::blocked);
    EXPECT_EQ(snapshot.blockers.at(intro::blockedItemID).kind, BlockerKind::review);
}

TEST(IntroductionWorkspaceFactoryTest, OtherVersionsAreRefused) {
    for (const std::int64_t version : {0, 2, -1}) {
        SCOPED_TRACE(version);
        const auto events = intro::events(intro::version1CommandID, "Ann", "", version, now);
        ASSERT_FALSE(events.has_value());
        EXPECT_EQ(events.error().errorDescription(),
                  "Start Here version " + std::to_string(version) + " is not supported by this app.");
        EXPECT_TRUE(intro::storyItemIDs(version).empty());
        EXPECT_TRUE(intro::blockerOwnerNames(version).empty());
        EXPECT_FALSE(intro::viewerAccount(version).has_value());
    }
    EXPECT_EQ(intro::viewerAccount(1), (WorkspaceViewer::AccountContext{intro::viewerID, std::nullopt}));
    EXPECT_EQ(intro::storyItemIDs(1).size(), 2u);
    // This name is held apart from the seeded blocker, whose ownerID is viewerID, so one cannot be
    // worked out from the other.
    EXPECT_EQ(intro::blockerOwnerNames(1).at(intro::blockedItemID), "Veze");
}

}  // namespace introduction_workspace_factory_tests
}  // namespace dovede
