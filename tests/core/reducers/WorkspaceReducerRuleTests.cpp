// The per-area rules over sequences of commands: blocker episodes, the projection that
// makes a repeated blocker update a no-op, dependency edits and their reliance episodes,
// deletion and restore, and the consistency check of seed events.

#include <gtest/gtest.h>

#include "ReducerFixtures.hpp"

namespace dovede {
namespace workspace_reducer_rule_tests {

using namespace reducer_fixtures;
namespace reducer = WorkspaceReducer;

// Validates with `context(count)` and reduces the events; fails the test on a refusal.
Events apply(WorkspaceSnapshot& snapshot, const WorkspaceCommand& command, int count = 3) {
    // The whole batch is validated against the snapshot as it stands before any of its events is
    // reduced. Each call also builds a new context, so event IDs start again at e0; that is why
    // several tests expect an ID ending in e0 after earlier commands.
    auto events = reducer::validateBase(command, snapshot, context(count));
    // EXPECT rather than ASSERT, because gtest's fatal assertions need a void function. The next
    // line therefore has to stop before the result is dereferenced, and the caller carries on with
    // an empty list.
    EXPECT_TRUE(events.has_value()) << refusal(events);
    if (!events) return {};
    for (const auto& event : *events) reducer::reduce(snapshot, event);
    return *events;
}

Command updateBlocker(const char* commandID, const char* itemID, BlockerKind kind, const char* reason,
                      std::optional<PersonID> owner) {
    return Command::UpdateBlocker{.commandID = cmd(commandID), .itemID = wid(itemID), .kind = kind,
                                  .reason = reason, .ownerID = std::move(owner)};
}

const Blocker& blockerOf(const WorkspaceSnapshot& snapshot, const char* itemID) {
    // The lookup throws when the task has no blocker, which fails the test. The reference points
    // into the snapshot, so read it again after each applied command instead of holding it across
    // one.
    return snapshot.blockers.at(wid(itemID));
}

// Both updates change kind and owner, yet the seeded episode and its opening time of -600 survive,
// because no agent is enrolled on work.b. The enrolled case below gives the opposite result.
TEST(WorkspaceReducerBlockerRulesTest, WithoutAgentWorkOneEpisodeLastsUntilTheClear) {
    auto snapshot = project();
    apply(snapshot, updateBlocker("c.1", "work.b", BlockerKind::review, "Legal", pid("person.bo")));
    apply(snapshot, updateBlocker("c.2", "work.b", BlockerKind::meeting, "Sync", std::nullopt));
    EXPECT_EQ(blockerOf(snapshot, "work.b").episodeID, BlockerEpisodeID{"blocker-episode.seed"});
    EXPECT_EQ(blockerOf(snapshot, "work.b").episodeOpenedAt, at(-600));

    // The clear ends the seeded episode. The update after it has nothing to carry on, so it opens
    // an episode named after its own event, e0, with the present time instead of -600.
    apply(snapshot, Command::ClearBlocker{.commandID = cmd("c.3"), .itemID = wid("work.b")});
    apply(snapshot, updateBlocker("c.4", "work.b", BlockerKind::review, "Again", std::nullopt));
    EXPECT_EQ(blockerOf(snapshot, "work.b").episodeID, BlockerEpisodeID{"blocker-episode.e0"});
    EXPECT_EQ(blockerOf(snapshot, "work.b").episodeOpenedAt, now());
}

TEST(WorkspaceReducerBlockerRulesTest, WithAgentWorkANewKindOrOwnerOpensANewEpisode) {
    auto snapshot = project();
    // Enrolment is what makes the episode sensitive to kind and owner; without this line the
    // second update would keep the seeded episode, as in the test above.
    enrolAgent(snapshot, "work.b");
    // Only the reason changes: the episode carries on.
    apply(snapshot, updateBlocker("c.1", "work.b", BlockerKind::dependency, "Vendor replied", pid("person.ann")));
    EXPECT_EQ(blockerOf(snapshot, "work.b").episodeID, BlockerEpisodeID{"blocker-episode.seed"});
    // Another kind and owner: a new episode named after the update's event, opened now.
    const auto events =
        apply(snapshot, updateBlocker("c.2", "work.b", BlockerKind::review, "Legal", pid("person.bo")));
    EXPECT_EQ(blockerOf(snapshot, "work.b").episodeID, BlockerEpisodeID{"blocker-episode.e0"});
    // The waiting time restarts together with the episode, so time spent on the previous kind and
    // owner is not counted in the new one.
    EXPECT_EQ(blockerOf(snapshot, "work.b").waitingSince, now());
    EXPECT_EQ(events.front().id(), eid("e0"));
}

// The missing episode ID is filled in from the update's event, e0, but the blocker is not treated
// as newly opened: both times stay at -1200 instead of moving to now.
TEST(WorkspaceReducerBlockerRulesTest, ABlockerWithoutEpisodeGetsOneButKeepsItsOpeningTime) {
    auto snapshot = project();
    apply(snapshot, updateBlocker("c.1", "work.d", BlockerKind::review, "Still", std::nullopt));
    EXPECT_EQ(blockerOf(snapshot, "work.d").episodeID, BlockerEpisodeID{"blocker-episode.e0"});
    EXPECT_EQ(blockerOf(snapshot, "work.d").episodeOpenedAt, at(-1'200));
    EXPECT_EQ(blockerOf(snapshot, "work.d").waitingSince, at(-1'200));
    EXPECT_EQ(blockerOf(snapshot, "work.d").lifecycleSchemaVersion, 2);
}

TEST(WorkspaceReducerBlockerRulesTest, MentionsFollowAnUpdateButNotADecision) {
    auto snapshot = project();
    snapshot.blockers.at(wid("work.b")).mentions = std::vector<AgentMention>{AgentMention{"task.1", "agent.1"}};
    // Taken as a copy before the update, since applying the command may rewrite the stored blocker
    // that the expectation is compared with.
    const auto mentions = snapshot.blockers.at(wid("work.b")).mentions;
    apply(snapshot, updateBlocker("c.1", "work.b", BlockerKind::dependency, "More", pid("person.ann")));
    EXPECT_EQ(blockerOf(snapshot, "work.b").mentions, mentions);
    // A decision reuses the open episode but drops the mentions and the owner, and it moves the
    // task itself to needsDecision.
    apply(snapshot, Command::MarkDecisionNeeded{.commandID = cmd("c.2"), .itemID = wid("work.b"), .reason = "Pick"});
    EXPECT_EQ(blockerOf(snapshot, "work.b").mentions, std::nullopt);
    EXPECT_EQ(blockerOf(snapshot, "work.b").ownerID, std::nullopt);
    EXPECT_EQ(blockerOf(snapshot, "work.b").episodeID, BlockerEpisodeID{"blocker-episode.seed"});
    EXPECT_EQ(snapshot.workItems.at(wid("work.b")).status, WorkStatus::needsDecision);
}

TEST(WorkspaceReducerBlockerRulesTest, RepeatingAnUpdateChangesNothingUntilTheTaskChanges) {
    auto snapshot = project();
    apply(snapshot, updateBlocker("c.1", "work.a", BlockerKind::review, "Legal", pid("person.bo")));
    // The reason differs from the stored one by surrounding whitespace alone. It is trimmed before
    // the comparison, so "  Legal \n" counts as "Legal".
    const auto repeated = updateBlocker("c.2", "work.a", BlockerKind::review, "  Legal \n", pid("person.bo"));
    // A no-op is a success with an empty event list, not a refusal.
    EXPECT_TRUE(reducer::validateBase(repeated, snapshot, context(1)).value().empty());

    // The blocker holds its own copy of the task's title. After the rename that copy is stale, so
    // the very command that was a no-op above now yields one event that refreshes it.
    apply(snapshot, Command::UpdateWorkItemText{.commandID = cmd("c.3"), .itemID = wid("work.a"), .title = "Renamed",
                                                .summary = "About work.a"});
    const auto events = apply(snapshot, repeated, 1);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(blockerOf(snapshot, "work.a").title, "Renamed");
}

TEST(WorkspaceReducerBlockerRulesTest, ATaskCreatedWithItsBlockerReplaysCleanly) {
    auto snapshot = project();
    apply(snapshot, Command::CreateWorkItemInLaneWithBlocker{
                        .commandID = cmd("c.1"), .title = "New", .summary = "", .lane = WorkLane::backlog,
                        .suggestedRecovery = "", .blockerKind = BlockerKind::dependency, .blockerWho = std::nullopt,
                        .blockerWhat = " "});
    const auto& blocker = blockerOf(snapshot, "work.minted");
    // A blank description falls back to a text for the blocker's kind, so the reason is not left
    // empty.
    EXPECT_EQ(blocker.reason, "Dependency");
    // The episode takes its name from the second event, e1, not from e0. The task also keeps the
    // backlog status of its lane although it is blocked.
    EXPECT_EQ(blocker.episodeID, BlockerEpisodeID{"blocker-episode.e1"});
    EXPECT_EQ(snapshot.workItems.at(wid("work.minted")).status, WorkStatus::backlog);
}

TEST(WorkspaceReducerWorkItemRulesTest, ADependencyEditClosesAndOpensRelianceEpisodes) {
    auto snapshot = project();
    const auto setDependencies = [](const char* commandID, std::vector<WorkItemID> ids) {
        return Command::UpdateWorkItemDependencies{.commandID = cmd(commandID), .itemID = wid("work.a"),
                                                   .dependencyIDs = std::move(ids)};
    };
    // The episode ID is built from the task, the dependency and the event that added it: work.a,
    // work.b and e0 give the ID expected below.
    apply(snapshot, setDependencies("c.1", {wid("work.b")}));
    EXPECT_EQ(snapshot.workItems.at(wid("work.a")).dependencyEpisodeIDsV2,
              (std::unordered_map<WorkItemID, RelianceEpisodeID>{
                  {wid("work.b"), RelianceEpisodeID{"reliance-episode.dependency.work.a.work.b.e0"}}}));

    // Validated directly with an event ID of its own, event.2, so that the opened episode can be
    // told apart from the closed one, which ends in e0.
    auto moved = reducer::validateBase(setDependencies("c.2", {wid("work.c")}), snapshot,
                                       WorkspaceCommandContext(now(), {eid("event.2")}));
    ASSERT_TRUE(moved.has_value()) << refusal(moved);
    ASSERT_EQ(moved->size(), 1u);
    const auto& delta = *moved->front().getIf<Event::WorkItemDetailsUpdated>()->dependencyDeltaV2;
    EXPECT_EQ(delta.added(), (std::vector<DependencyRelationshipV2>{DependencyRelationshipV2(
                                 RelianceEpisodeID{"reliance-episode.dependency.work.a.work.c.event.2"}, wid("work.c"))}));
    // The removed relationship carries the episode ID stored when work.b was added, so the closing
    // matches the opening.
    EXPECT_EQ(delta.removed(), (std::vector<DependencyRelationshipV2>{DependencyRelationshipV2(
                                   RelianceEpisodeID{"reliance-episode.dependency.work.a.work.b.e0"}, wid("work.b"))}));
    // Validation leaves the snapshot untouched; the move from work.b to work.c happens here.
    reducer::reduce(snapshot, moved->front());
    const auto& item = snapshot.workItems.at(wid("work.a"));
    EXPECT_EQ(item.dependencyIDs, std::vector<WorkItemID>{wid("work.c")});
    EXPECT_EQ(item.dependencyEpisodeIDsV2,
              (std::unordered_map<WorkItemID, RelianceEpisodeID>{
                  {wid("work.c"), RelianceEpisodeID{"reliance-episode.dependency.work.a.work.c.event.2"}}}));

    // Reordering or repeating the present dependencies changes nothing.
    apply(snapshot, setDependencies("c.3", {wid("work.e"), wid("work.c")}));
    EXPECT_TRUE(reducer::validateBase(setDependencies("c.4", {wid("work.e"), wid("work.c"), wid("work.e")}), snapshot,
                                      context(1))
                    .value()
                    .empty());
    // The command named work.e first, but the stored list does not follow its order. Compared as a
    // set, work.e, work.c, work.e equals work.c, work.e, hence no event above.
    EXPECT_EQ(snapshot.workItems.at(wid("work.a")).dependencyIDs, (std::vector<WorkItemID>{wid("work.c"), wid("work.e")}));
}

TEST(WorkspaceReducerWorkItemRulesTest, ADependencySetWithoutAnEditIsRemovedWithoutEpisode) {
    auto snapshot = project();
    // Writing the list directly leaves no entry for work.b in the episode map. The removal must
    // still be reported, with an empty episode in place of an ID.
    snapshot.workItems.at(wid("work.a")).dependencyIDs = {wid("work.b")};
    const auto events = reducer::validateBase(
        Command::UpdateWorkItemDependencies{.commandID = cmd(), .itemID = wid("work.a"), .dependencyIDs = {}}, snapshot,
        context(1));
    ASSERT_TRUE(events.has_value()) << refusal(events);
    const auto& delta = *events->front().getIf<Event::WorkItemDetailsUpdated>()->dependencyDeltaV2;
    EXPECT_TRUE(delta.added().empty());
    EXPECT_EQ(delta.removed(), (std::vector<DependencyRelationshipV2>{DependencyRelationshipV2(std::nullopt, wid("work.b"))}));
}

TEST(WorkspaceReducerWorkItemRulesTest, RestoringADeletedTaskBringsBackTheRecordAlone) {
    auto snapshot = project();
    const auto deletion = apply(snapshot, Command::DeleteWorkItems{.commandID = cmd("c.1"), .itemIDs = {wid("work.a"), wid("work.b")}});
    ASSERT_EQ(deletion.size(), 2u);  // work.b's blocker clear, then the deletion
    // The deletion event carries the full task records, and these are what the restore command is
    // given. The reference stays valid because the event list lives until the end of the test.
    const auto& deleted = deletion.back().getIf<Event::WorkItemsDeleted>()->items;
    apply(snapshot, Command::RestoreWorkItems{.commandID = cmd("c.2"), .items = deleted});
    // Compared with a freshly built project, since this snapshot has been changed. Blockers and
    // attachments are kept outside the record under the task's ID, so the restore does not bring
    // them back.
    EXPECT_EQ(snapshot.workItems.at(wid("work.a")), project().workItems.at(wid("work.a")));
    EXPECT_FALSE(snapshot.blockers.contains(wid("work.b")));
    EXPECT_FALSE(snapshot.attachmentsByWorkItem.contains(wid("work.a")));
}

TEST(WorkspaceReducerWorkItemRulesTest, SeedEventsMustNotLeaveDanglingReferences) {
    auto item = task("work.x", WorkStatus::backlog);
    // The event lists no people and no meetings, so both this reference and the person below point
    // at nothing.
    item.meetingID = mid("meeting.zz");
    item.affectedPersonIDs = {pid("person.zed")};
    const Events events{Event::WorkspaceLoaded{.id = eid("s"), .commandID = cmd(), .at = now(), .people = {},
                                               .workItems = {item}, .meetings = {}}};
    const auto refused = reducer::requireInternallyConsistent(events);
    ASSERT_FALSE(refused.has_value());
    // Each entry names the missing ID, then the task and field that refer to it. All of them are
    // gathered into one message instead of stopping at the first.
    EXPECT_EQ(refused.error().errorDescription(),
              "Missing references: person.zed via work.x.affectedPersonIDs, meeting.zz via work.x.meetingID.");
    // The counterpart: the shared seed must pass, so the check does not simply refuse everything.
    EXPECT_TRUE(reducer::requireInternallyConsistent(seedEvents()).has_value());
}

}  // namespace workspace_reducer_rule_tests
}  // namespace dovede
