/*
 * Pins down the sample workspace: the order and times of its events, selected records inside them,
 * and the state they fold into. The first tests read the list from sampleEvents directly, with a
 * command identifier of their own, while the last goes through makeSnapshot and looks at the
 * replayed result. Times are written as second offsets from one fixed reference moment, so no test
 * depends on the clock.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/models/projects/WorkspaceReferenceIntegrity.hpp"
#include "core/reducers/SampleWorkspaceSnapshot.hpp"
#include "core/seeds/SampleWorkspaceFactory.hpp"

namespace dovede {
namespace sample_workspace_factory_tests {

namespace sample = SampleWorkspaceFactory;

Instant shifted(Instant instant, std::int64_t seconds) {
    return instant.addingMicroseconds(seconds * Instant::microsecondsPerSecond);
}

TEST(SampleWorkspaceFactoryTest, ReferenceTimeIsMidday22May2026) {
    EXPECT_EQ(sample::referenceNow, Instant::fromReferenceSeconds(801144000));
    // The same moment on two scales: the reference scale begins 978,307,200 seconds after the Unix
    // epoch, and 978,307,200 + 801,144,000 = 1,779,451,200.
    EXPECT_EQ(sample::referenceNow.wholeUnixSeconds(), 1'779'451'200);
}

TEST(SampleWorkspaceFactoryTest, HistoryInTimeOrder) {
    const auto now = sample::referenceNow;
    const auto events = sample::sampleEvents(WorkspaceCommandID{"command.s"}, now);
    struct Expected {
        const char* id;
        std::int64_t secondsFromNow;
    };
    // Offsets are seconds before now: the load is 14 days back (14 × 86,400 = 1,209,600). Each
    // numbered blocker comes 60 seconds after the move it belongs to, as -259,200 + 60 = -259,140,
    // so sorting by time keeps the move first.
    const std::vector<Expected> expected{
        {"event.workspace.loaded", -1'209'600}, {"event.blocker.reliability", -432'000},
        {"event.move.onboarding.blocked", -259'200}, {"event.blocker.0", -259'140},
        {"event.create.activation-copy", -172'800}, {"event.move.analytics.complete", -165'600},
        {"event.move.mobile.waiting", -108'000}, {"event.blocker.1", -107'940},
        {"event.move.reliability.unblocked", -86'400}, {"event.move.packaging.decision", -72'000},
        {"event.blocker.2", -71'940}, {"event.move.partner.meeting", -36'000}, {"event.blocker.3", -35'940},
        {"event.move.pricing.motion", -2'520},
    };
    // Must stop the test on a mismatch, because the loop uses one index for both lists.
    ASSERT_EQ(events.size(), expected.size());
    for (std::size_t i = 0; i < events.size(); ++i) {
        SCOPED_TRACE(expected[i].id);
        EXPECT_EQ(events[i].id(), WorkspaceEventID{expected[i].id});
        EXPECT_EQ(events[i].occurredAt(), shifted(now, expected[i].secondsFromNow));
        EXPECT_EQ(events[i].commandID(), WorkspaceCommandID{"command.s"});
    }
    EXPECT_EQ(sample::sampleEvents(WorkspaceCommandID{"command.s"}, now), events);
}

TEST(SampleWorkspaceFactoryTest, RecordsOfTheSample) {
    const auto now = sample::referenceNow;
    const auto events = sample::sampleEvents(WorkspaceCommandID{"command.s"}, now);
    const auto* loaded = events.front().getIf<WorkspaceEvent::WorkspaceLoaded>();
    ASSERT_NE(loaded, nullptr);
    ASSERT_EQ(loaded->people.size(), 5u);
    EXPECT_EQ(loaded->people[3], (Person{.id = PersonID{"person.marcus"}, .name = "Marcus", .role = "Mobile",
                                         .email = std::nullopt}));
    ASSERT_EQ(loaded->workItems.size(), 7u);
    const auto& onboarding = loaded->workItems.front();
    EXPECT_EQ(onboarding.id, WorkItemID{"work.onboarding-redesign"});
    EXPECT_EQ(onboarding.status, WorkStatus::inMotion);
    // These links name items by identifier only, so a target may arrive in a later event than the
    // load.
    EXPECT_EQ(onboarding.downstreamIDs,
              (std::vector<WorkItemID>{WorkItemID{"work.activation-copy"}, WorkItemID{"work.analytics-review"}}));
    EXPECT_EQ(onboarding.updatedAt, shifted(now, -1'209'600));
    ASSERT_EQ(loaded->meetings.size(), 3u);
    // 100,800 seconds is 28 hours ahead of now, so this meeting is still to come in the sample.
    EXPECT_EQ(loaded->meetings[2].startsAt, shifted(now, 100'800));
    EXPECT_EQ(loaded->meetings[1].effect, MeetingMomentumEffect::causingDrag);

    // The mobile handoff blocker has no waiting time; its event follows the move to waiting.
    const auto* mobile = events[7].getIf<WorkspaceEvent::BlockerUpdated>();
    // Index 7 is event.blocker.1 in the table of HistoryInTimeOrder; adding or moving an earlier
    // event shifts it.
    ASSERT_NE(mobile, nullptr);
    EXPECT_EQ(mobile->itemID, WorkItemID{"work.mobile-handoff"});
    EXPECT_EQ(mobile->blocker.waitingSince, std::nullopt);
    EXPECT_EQ(mobile->blocker.episodeID, std::nullopt);
}

TEST(SampleWorkspaceFactoryTest, ReplayedSampleHoldsTogether) {
    const auto snapshot = sample::makeSnapshot(sample::referenceNow);
    EXPECT_TRUE(danglingReferences(snapshot).empty());
    // The load brings 7 items and a later event creates the eighth.
    EXPECT_EQ(snapshot.workItems.size(), 8u);
    // The reliability blocker ended with the move to recently unblocked; the four sample
    // blockers remain.
    std::set<std::string> blocked;
    // Collecting into a sorted set makes the comparison independent of the order in which the
    // snapshot holds its blockers.
    for (const auto& [id, blocker] : snapshot.blockers) blocked.insert(id.rawValue);
    EXPECT_EQ(blocked, (std::set<std::string>{"work.onboarding-redesign", "work.mobile-handoff",
                                              "work.packaging-decision", "work.partner-api"}));
    EXPECT_EQ(snapshot.workItems.at(WorkItemID{"work.analytics-review"}).status, WorkStatus::complete);
    // makeSnapshot supplies its own command identifier, unlike sampleEvents, which takes one from
    // the caller.
    EXPECT_EQ(snapshot.eventHistory.front().commandID(), WorkspaceCommandID{"command.load.sample"});
}

}  // namespace sample_workspace_factory_tests
}  // namespace dovede
