/*
 * Exercises the path from a workspace snapshot plus agent reports to the finished board: which
 * tasks appear, in which lane and order, and what each card says about blockers, requests, tags
 * and links. Most tests fill a World through its builder, ask it for a board and inspect single
 * cards; others build a card directly to pin down rules that belong to the card, the done column
 * or the evidence line. Eligibility runs through many of them: tasks outside the eligible set must
 * not lend their titles or agents to visible cards. The last tests compare whole boards, to show
 * that insertion order and the choice between activity index and event history do not change the
 * result.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>

#include "AgentBoardFixtures.hpp"
#include "core/models/events/WorkspaceEvent.hpp"
#include "core/models/agents/AgentDoneColumn.hpp"
#include "core/support/text/SharedText.hpp"

namespace dovede {
namespace agent_board_projection_tests {

using namespace testing;
using namespace dovede::testing::snapshots;
// Named outright: a batch may also hold the store tests' helpers of the same name.
using dovede::testing::snapshots::person;
using namespace testing::agents;
using Factory = AgentTaskProjectionFactory::BoardInput;

// Builds a heads-up row with the assumption kind whatever the reference is, so tests using it tie
// rows to tasks through the reference alone. The sentence becomes a single run, and a row without
// detail falls back to it for its prompt.
HeadsUpItem row(HeadsUpItem::Ref ref, std::optional<std::string> detail = std::nullopt,
                std::string sentence = "Someone asks") {
    return HeadsUpItem(std::move(ref), HeadsUpItemKind::assumption,
                       HeadsUpSentence(std::vector<HeadsUpSentence::Run>{HeadsUpSentence::Run::run(sentence)}),
                       std::nullopt, std::move(detail), {}, std::nullopt, 0);
}

// Goes to the factory directly so that a test can choose the availability and the stale flag. It
// passes no rows and no actions, so cards built this way have no attention entries from heads-up
// rows.
AgentBoardProjection boardWith(const World& world, AgentBoardAvailability availability, bool stale = false) {
    const auto snapshot = world.snapshot();
    const auto agentWork = sharedAgentWork(world.agentWork);
    const std::unordered_map<std::string, AgentAttentionAction> actions;
    return AgentTaskProjectionFactory::board(Factory{snapshot, agentWork, world.eligible, std::nullopt,
                                                     referenceNow, std::move(availability), stale, std::nullopt,
                                                     actions, std::vector<HeadsUpItem>{}});
}

TEST(AgentBoardProjectionTests, AvailabilityAndUnreadableReports) {
    World world;
    AgentWorkState broken = work();
    broken.semanticUpdatedAt = t(10);  // later than its last report: fails validation
    world.agentTask(task("w.1", WorkStatus::inMotion), work()).agentTask(task("w.2", WorkStatus::backlog), broken);

    // While the board is not ready, the availability and the stale flag pass through unchanged and
    // no tasks are listed, although w.1 is perfectly readable. Filtering such a board must also
    // work and stay empty.
    for (const auto& availability :
         {AgentBoardAvailability::loading(), AgentBoardAvailability::updateRequired(),
          AgentBoardAvailability::accessRevoked(), AgentBoardAvailability::unavailable("Nope")}) {
        const auto board = boardWith(world, availability, true);
        EXPECT_EQ(board, (AgentBoardProjection{availability, true, {}}));
        EXPECT_TRUE(board.filtered(AgentProvider::codex).tasks.empty());
    }
    const auto unreadable = boardWith(world, AgentBoardAvailability::ready(), false);
    // One unreadable eligible report takes down the whole board, so w.1 is not shown on its own as
    // if the list were complete. The result is marked stale even though the caller passed false.
    EXPECT_EQ(unreadable.availability,
              AgentBoardAvailability::unavailable("Agent reports could not be read. Refresh this project."));
    EXPECT_TRUE(unreadable.isStale);
    EXPECT_TRUE(unreadable.tasks.empty());

    // The same broken state outside the eligible set, or without a work item, is never read.
    World outside;
    // The trailing false keeps w.2 out of the eligible set. The ghost entry below covers the other
    // case: it is eligible and has a broken report, but no work item stands behind it.
    outside.agentTask(task("w.1", WorkStatus::inMotion), work()).agentTask(task("w.2", WorkStatus::backlog), broken, false);
    outside.agentWork.emplace(WorkItemID("w.ghost"), broken);
    outside.eligible.insert(WorkItemID("w.ghost"));
    const auto fine = boardWith(outside, AgentBoardAvailability::ready());
    EXPECT_TRUE(fine.availability.isReady());
    EXPECT_EQ(idsOf(fine.tasks), std::vector<std::string>{"w.1"});

    World empty;
    // A board without tasks is still ready, so emptiness is not mistaken for a failure to read.
    EXPECT_EQ(boardWith(empty, AgentBoardAvailability::ready(), true),
              (AgentBoardProjection{AgentBoardAvailability::ready(), true, {}}));
}

TEST(AgentBoardProjectionTests, LanesAndBoardOrder) {
    World world;
    // The report is the oldest in its lane, so only the planning activity can put w.plan ahead of
    // w.waiting.
    AgentWorkState planning = running(work("agent.p", "P", "claude", t(-200)), 1, t(-300));
    planning.activity = "Planning";
    world.agentTask(task("w.waiting", WorkStatus::waiting, t(-100)), work("agent.a", "A", "codex", t(-100)))
        .agentTask(task("w.plan", WorkStatus::backlog, t(-300)), planning)
        .agentTask(task("w.blocked", WorkStatus::blocked, t(-50)), work("agent.b", "B", "codex", t(-50)))
        .agentTask(task("w.unblocked", WorkStatus::recentlyUnblocked, t(-40)), work("agent.c", "C", "codex", t(-40)))
        .agentTask(task("w.done-10", WorkStatus::complete, t(-300)), done(work("agent.d", "D"), t(-120)))
        .agentTask(task("w.done-11", WorkStatus::complete, t(-300)), done(work("agent.e", "E"), t(-60)))
        .agentTask(task("w.tie-b", WorkStatus::inMotion, t(-500)), work("agent.f", "F", "codex", t(-500)))
        .agentTask(task("w.tie-a", WorkStatus::inMotion, t(-500)), work("agent.g", "G", "codex", t(-500)))
        .item(task("w.plain", WorkStatus::backlog));
    // The task completed at 10:00 was last changed at 12:00; it still sorts by completion.
    world.agentWork.at(WorkItemID("w.done-10")).semanticUpdatedAt = t(0);
    // The report time moves along with the change time, because a change later than its last
    // report would fail validation and make the board unavailable.
    world.agentWork.at(WorkItemID("w.done-10")).lastReportedAt = t(0);

    const auto board = world.board();
    // Lanes come in the order backlog, in progress, done. Within in progress the newest change
    // leads: unblocked at -40, blocked at -50, then the pair at -500. That pair is tied and falls
    // back to the identifier, so w.tie-a comes first although it was added second. The plain task
    // has no agent report and does not appear.
    EXPECT_EQ(idsOf(board.tasks), (std::vector<std::string>{"w.plan", "w.waiting", "w.unblocked", "w.blocked",
                                                            "w.tie-a", "w.tie-b", "w.done-11", "w.done-10"}));
    EXPECT_EQ(idsOf(board.tasksIn(WorkLane::done)), (std::vector<std::string>{"w.done-11", "w.done-10"}));
    // The two are w.plan and w.waiting: a waiting status belongs to the backlog lane, while a
    // blocked one counts as in progress.
    EXPECT_TRUE(board.tasksIn(WorkLane::backlog).size() == 2);
    EXPECT_EQ(taskOf(board, "w.blocked").lane, WorkLane::inProgress);
    EXPECT_FALSE(taskOf(board, "w.done-10").isPlanning());
    // Planning plays no part outside Backlog.
    World inProgress;
    AgentWorkState planningInProgress = planning;
    inProgress.agentTask(task("w.plan", WorkStatus::inMotion, t(-300)), planningInProgress)
        .agentTask(task("w.new", WorkStatus::inMotion, t(-10)), work("agent.n", "N", "codex", t(-10)));
    // With the same planning report in the in-progress lane, recency alone decides: -10 comes
    // before -300.
    EXPECT_EQ(idsOf(inProgress.board().tasks), (std::vector<std::string>{"w.new", "w.plan"}));
}

TEST(AgentBoardProjectionTests, AttentionBlockerEntryAndAssumptions) {
    World world;
    world.agentTask(task("w.1", WorkStatus::blocked, t(-100), "Deploy"), work("agent.a", "A", "codex", t(-100)))
        .agentTask(task("w.2", WorkStatus::inMotion, t(-100)), work("agent.b", "B", "codex", t(-100)))
        .agentTask(task("w.3", WorkStatus::inMotion, t(-50)), work("agent.c", "C", "codex", t(-50)));
    // The owner p.gone is never added as a person, so the card has to say "someone" and must not
    // print an unknown identifier.
    Blocker blocker = testing::snapshots::blocker(BlockerKind::decision, "Need the keys", PersonID("p.gone"), t(-90));
    // The episode opened five minutes before the blocker's own time. The card's since must take
    // this earlier moment, -95 and not -90.
    blocker.episodeOpenedAt = t(-95);
    world.builder.block("w.1", blocker).add(person("p.blank", "   "));
    // One challenged assumption is attached to two tasks, so its single heads-up row must raise
    // attention on both cards.
    auto shared = assumption("a.1", AssumptionState::challenged(ChallengeType::soft), {WorkItemID("w.1"), WorkItemID("w.2")},
                             t(-400));
    world.builder.add(shared);
    world.builder.add(assumption("a.2", AssumptionState::operating(), {WorkItemID("w.2")}, t(-400)));
    // A challenge after every other change lifts w.2; a comment does not.
    world.builder.record(WorkspaceEvent::AssumptionChallenged{WorkspaceEventID("e.1"), WorkspaceCommandID("c.1"), t(-5),
                                                              AssumptionID("a.1"), ChallengeID("ch.1"),
                                                              ChallengeType::soft, std::nullopt, "why"});
    // This is the latest event in the history, at -1. Since w.2 is expected at -5, the time of the
    // challenge, the test would notice if comments began to count as changes.
    world.builder.record(WorkspaceEvent::AssumptionCommented{WorkspaceEventID("e.2"), WorkspaceCommandID("c.2"), t(-1),
                                                              AssumptionID("a.1"), ThreadEntryID("t.1"), std::nullopt,
                                                              "note"});

    // The first row has a detail, which becomes the prompt in place of its sentence. The second
    // has none, so its sentence is used.
    const std::vector<HeadsUpItem> rows{row(HeadsUpItem::Ref::blocker(WorkItemID("w.1")), std::string("Pick a key")),
                                        row(HeadsUpItem::Ref::assumption(AssumptionID("a.1")), std::nullopt,
                                            "Is it true?")};
    // Actions are looked up by row key. Leaving out the assumption's row on purpose makes its card
    // show the explanation that no response action is available.
    const std::unordered_map<std::string, AgentAttentionAction> actions{
        {"blocker:w.1", AgentAttentionAction::headsUp("blocker:w.1")}};
    const auto board = world.board(std::nullopt, rows, actions);

    const auto& first = taskOf(board, "w.1");
    ASSERT_EQ(first.attention.size(), 2u);
    EXPECT_EQ(first.attention[0], (AgentAttentionProjection{"blocker:w.1", "Pick a key",
                                                             AgentAttentionAction::headsUp("blocker:w.1")}));
    EXPECT_EQ(first.attention[1].prompt, "Is it true?");
    EXPECT_EQ(first.attention[1].action,
              AgentAttentionAction::unavailable("A supported response action is not available for this request."));
    // The task is blocked as well, but a request for the viewer outranks that, and the first
    // attention entry supplies the text.
    EXPECT_EQ(first.ownerState, (AgentOwnerState{AgentOwnerState::NeedsYou{"Pick a key"}}));
    // The blocker's row takes the reason off the blocker entry; the summary keeps it.
    ASSERT_TRUE(first.blocker);
    EXPECT_FALSE(first.blocker->reason);
    EXPECT_EQ(first.blockerSummary, "Need the keys");
    EXPECT_EQ(first.blocker->waitingOn, "someone");
    EXPECT_EQ(first.blocker->since, t(-95));
    EXPECT_EQ(first.blocker->kindTitle(), "Decision needed");

    const auto& second = taskOf(board, "w.2");
    EXPECT_EQ(second.attention.size(), 1u);
    // The task's own report is at -100; the challenge to its assumption at -5 moves it forward.
    EXPECT_EQ(second.semanticUpdatedAt, t(-5));
    ASSERT_EQ(second.assumptions.size(), 2u);
    EXPECT_EQ(second.assumptions[0], (AgentAssumptionProjection{AssumptionID("a.1"), "Assumption a.1", "Challenged", true}));
    EXPECT_EQ(second.assumptions[1].id, AssumptionID("a.2"));
    // This task is in motion and has no blocker of its own. It counts as blocked because it rests
    // on the challenged a.1; a.2 is merely operating.
    EXPECT_TRUE(second.isBlocked);
    // A task that does not rest on the assumption keeps its own time.
    EXPECT_EQ(taskOf(board, "w.3").semanticUpdatedAt, t(-50));

    // A blocker owned by the viewer names nobody; a blank name reads as the identifier.
    World mine;
    mine.agentTask(task("w.1", WorkStatus::blocked), work());
    mine.builder.block("w.1", testing::snapshots::blocker(BlockerKind::review, "x", PersonID("p.me")))
        .add(person("p.me", "Me"));
    EXPECT_FALSE(taskOf(mine.board(PersonID("p.me")), "w.1").blocker->waitingOn);
    // Blocking the same task again replaces the earlier blocker, so the next board sees p.blank as
    // the owner.
    mine.builder.block("w.1", testing::snapshots::blocker(BlockerKind::review, "x", PersonID("p.blank")))
        .add(person("p.blank", "  "));
    EXPECT_EQ(taskOf(mine.board(PersonID("p.me")), "w.1").blocker->waitingOn, "p.blank");
}

TEST(AgentBoardProjectionTests, WaitingTargetsCoordinationAndMentionsNeverLendHiddenTitles) {
    World world;
    AgentWorkState a = running(work("agent.a", "Alpha", "codex", t(-30)));
    a.session = session(sessionA, t(-30));
    // The three requests cover three outcomes: the first names a live session and the current
    // blocker episode, the second goes to a task the viewer may not see, and the third goes to a
    // task whose agent has no session.
    a.requests = std::vector{request(1, "w.b", sessionB, std::string("episode.1")), request(2, "w.secret"),
                             request(3, "w.c")};
    a.activity = "waiting";
    // The agent also says it is waiting, on the hidden task. This sets up a clash between waiting
    // and blocked, which blocked must win.
    a.waitingOn = AgentWaitingOn::task("w.secret");
    AgentWorkState b = running(work("agent.b", "Beta", "claude", t(-20)));
    b.session = session(sessionB, t(-20));
    AgentWorkState c = running(work("agent.c", "Gamma", std::nullopt, t(-20)));
    world.agentTask(task("w.a", WorkStatus::blocked), a)
        .agentTask(task("w.b", WorkStatus::inMotion), b)
        .agentTask(task("w.c", WorkStatus::inMotion), c)
        .agentTask(task("w.secret", WorkStatus::inMotion, referenceNow, "Secret"), work("agent.s", "S"), false);
    Blocker blocker = testing::snapshots::blocker(BlockerKind::dependency, "waiting on others");
    // This matches the episode named in the first request, so that request starts out current.
    blocker.episodeID = BlockerEpisodeID("episode.1");
    // The mentions mix what can be named with what cannot: a hidden task, a visible task, an agent
    // on the board and an agent nobody has heard of. Hidden and unknown ones become placeholders
    // and keep their place in the list, so the count stays at four.
    blocker.mentions = std::vector{AgentMention::task("w.secret"), AgentMention::task("w.b"),
                                   AgentMention::agent("agent.c"), AgentMention::agent("agent.unknown")};
    world.builder.block("w.a", blocker);

    const auto board = world.board();
    const auto& taskA = taskOf(board, "w.a");
    // Blocked before waiting; the blocker's first mention is the hidden task.
    EXPECT_EQ(taskA.ownerState, (AgentOwnerState{AgentOwnerState::Blocked{"On another task +3"}}));
    EXPECT_EQ(taskA.work->requests->size(), 2u);  // the request to the hidden task is gone
    ASSERT_EQ(taskA.coordination.size(), 2u);
    EXPECT_EQ(taskA.coordination[0].id(), "w.a/" + requestID(1));
    EXPECT_FALSE(taskA.coordination[0].supersededBlocker);
    EXPECT_FALSE(taskA.coordination[0].supersededTargetSession);
    EXPECT_TRUE(taskA.coordination[1].supersededTargetSession);  // w.c has no session
    // The receiving task carries the very same entry as the sender, so both cards describe the
    // request alike. The entry keeps the sender's identifier, w.a.
    EXPECT_EQ(taskOf(board, "w.b").coordination, std::vector{taskA.coordination[0]});
    ASSERT_EQ(taskA.blocker->mentions.size(), 4u);
    EXPECT_EQ(taskA.blocker->mentions[0], AgentMentionTarget{AgentMentionTarget::HiddenTask{}});
    EXPECT_EQ(taskA.blocker->mentions[1], (AgentMentionTarget{AgentMentionTarget::Task{WorkItemID("w.b"), "Task w.b", "Beta"}}));
    EXPECT_EQ(taskA.blocker->mentions[2], AgentMentionTarget{AgentMentionTarget::Agent{"Gamma"}});
    EXPECT_EQ(taskA.blocker->mentions[3], AgentMentionTarget{AgentMentionTarget::HiddenAgent{}});
    // The first mention is named and the others are counted: four mentions give one name and "+3".
    // As the first is hidden, its name is the neutral wording.
    EXPECT_EQ(taskA.blocker->referent(), "On another task +3");
    EXPECT_FALSE(taskA.waitingLink);

    // After the blocker episode changes, the request reads as superseded.
    world.builder.snapshot().blockers.at(WorkItemID("w.a")).episodeID = BlockerEpisodeID("episode.2");
    // The request still names episode.1 while the blocker is now in episode.2. A new board is
    // built for this check, since the one above was projected before the change.
    EXPECT_TRUE(taskOf(world.board(), "w.a").coordination[0].supersededBlocker);

    // Waiting-on reports: a note wins, the task itself is hidden, a visible task is named.
    const auto target = [&](AgentWaitingOn on) {
        // Each call builds its own world, so one target cannot affect the next. The second task is
        // a plain item without an agent, to show that a visible task can be named even when no
        // agent works on it.
        World w;
        AgentWorkState s = running(work());
        s.activity = "waiting";
        s.waitingOn = on;
        w.agentTask(task("w.1", WorkStatus::inMotion), s).item(task("w.2", WorkStatus::backlog, referenceNow, "Two"));
        return taskOf(w.board(), "w.1").ownerState;
    };
    using Waiting = AgentOwnerState::Waiting;
    EXPECT_EQ(target(AgentWaitingOn::withNote("the note")),
              (AgentOwnerState{Waiting{AgentWaitingTarget{AgentWaitingTarget::Note{"the note"}}}}));
    // A task that reports waiting on itself gets the placeholder, since naming it would point the
    // card at itself.
    EXPECT_EQ(target(AgentWaitingOn::task("w.1")), (AgentOwnerState{Waiting{AgentWaitingTarget{AgentWaitingTarget::HiddenTask{}}}}));
    EXPECT_EQ(target(AgentWaitingOn::task("w.2")),
              (AgentOwnerState{Waiting{AgentWaitingTarget{AgentWaitingTarget::Task{WorkItemID("w.2"), "Two"}}}}));
}

TEST(AgentBoardProjectionTests, LabelsTagsAndCaptions) {
    World world;
    world.agentTask(task("w.1", WorkStatus::inMotion), work("agent.x", "Old label", "codex", t(-50)))
        .agentTask(task("w.2", WorkStatus::inMotion), work("agent.x", "New label", "codex", t(-10)))
        .agentTask(task("w.3", WorkStatus::inMotion), work("agent.y", "Same", "codex", t(-10)))
        .agentTask(task("w.4", WorkStatus::inMotion), work("agent.z", "Same", "codex", t(-10)))
        .agentTask(task("w.target", WorkStatus::inMotion), work("agent.t", "T", "codex", t(-10)))
        .agentTask(task("w.hidden", WorkStatus::inMotion), work("agent.h", "Hidden", "codex", t(0)), false);
    // Two tasks report the same agent under different labels; the later report, at -10 against
    // -50, decides the name.
    EXPECT_EQ(AgentTaskProjectionFactory::agentLabels(sharedAgentWork(world.agentWork), world.eligible).at("agent.x"), "New label");
    // Now both reports carry the same time. The label must still come out the same, so a tie
    // cannot make an agent's name flicker between builds.
    world.agentWork.at(WorkItemID("w.1")).lastReportedAt = t(-10);
    world.agentWork.at(WorkItemID("w.1")).semanticUpdatedAt = t(-10);
    EXPECT_EQ(AgentTaskProjectionFactory::agentLabels(sharedAgentWork(world.agentWork), world.eligible).at("agent.x"), "New label");
    // The hidden task has the newest report of them all, yet its agent must not gain a label
    // through it.
    EXPECT_FALSE(AgentTaskProjectionFactory::agentLabels(sharedAgentWork(world.agentWork), world.eligible).contains("agent.h"));

    // Once trimmed, this reason is just the title of the blocked task. It would add nothing to the
    // tag, so the sentence for w.1 ends after "blocked on this."
    Blocker onTarget = testing::snapshots::blocker(BlockerKind::dependency, "  Task w.1  ");
    // The same target mentioned twice must give one tag, not two.
    onTarget.mentions = std::vector{AgentMention::task("w.target"), AgentMention::task("w.target")};
    // This reason says something of its own, so it is kept in the sentence, with its surrounding
    // spaces unchanged.
    Blocker withReason = testing::snapshots::blocker(BlockerKind::dependency, " waits ");
    withReason.mentions = std::vector{AgentMention::task("w.target")};
    // The hidden task mentions the target too, but no tag from it may show up, as that would
    // reveal it.
    world.builder.block("w.1", onTarget).block("w.3", withReason).block("w.hidden", withReason);
    // One open assumption on two tasks gives one tag per task. The expired one below mentions the
    // same target and gives none.
    auto open = assumption("a.1", AssumptionState::operating(), {WorkItemID("w.1"), WorkItemID("w.4")});
    open.mentions = std::vector{AgentMention::task("w.target")};
    auto closed = assumption("a.2", AssumptionState::expired(), {WorkItemID("w.3")});
    closed.mentions = open.mentions;
    world.builder.add(open).add(closed);

    const auto tags = taskOf(world.board(), "w.target").tags;
    std::vector<std::string> ids;
    for (const auto& tag : tags) ids.push_back(tag.id());
    // Tags come in order of their identifiers, which also mixes blockers and assumptions: for w.1
    // the assumption precedes the blocker.
    EXPECT_EQ(ids, (std::vector<std::string>{"w.1/assumption/a.1", "w.1/blocker", "w.3/blocker", "w.4/assumption/a.1"}));
    EXPECT_EQ(tags[1].sentence(), "New label is blocked on this.");
    EXPECT_EQ(tags[2].sentence(), "Same is blocked on this:  waits ");
    EXPECT_EQ(tags[0].sentence(), "New label is assuming: Assumption a.1");
    // Three agent identities, two of which share a label.
    EXPECT_EQ(taskOf(world.board(), "w.target").taggedCaption(), "Tagged by 3 agents");
    // The caption depends on the set of tags and not on their order, as the reversed pair below
    // shows too.
    EXPECT_EQ(AgentTagProjection::caption({tags[3], tags[2], tags[1], tags[0]}), AgentTagProjection::caption(tags));
    EXPECT_EQ(AgentTagProjection::caption({tags[2], tags[0]}), "Tagged by New label and Same");
    EXPECT_EQ(AgentTagProjection::caption({tags[0], tags[2]}), "Tagged by New label and Same");
    // Both tags come from the same agent, so it is named once.
    EXPECT_EQ(AgentTagProjection::caption({tags[0], tags[1]}), "Tagged by New label");
    EXPECT_EQ(AgentTagProjection::caption({}), std::nullopt);
}

TEST(AgentBoardProjectionTests, LinksAndTheirStatusWords) {
    World world;
    WorkItem main = task("w.main", WorkStatus::inMotion);
    // Nine identifiers lead to seven links: the second w.x and the task's own identifier are
    // dropped. The rest keep the order given here. The hidden task and the missing one both stay
    // in the list as placeholders.
    main.dependencyIDs = {WorkItemID("w.x"), WorkItemID("w.x"), WorkItemID("w.main"), WorkItemID("w.codex"),
                          WorkItemID("w.none"), WorkItemID("w.free"), WorkItemID("w.done"), WorkItemID("w.secret"),
                          WorkItemID("w.missing")};
    AgentWorkState working = running(work("agent.c", "C", "codex"));
    working.activity = "working";
    AgentWorkState free = work("agent.f", "F", "other");
    free.unclaimed = AgentUnclaimed::from(AgentUnclaimed::How::ownerCreated);
    WorkItem needing = task("w.needs", WorkStatus::backlog);
    // The repeated dependency must give a single entry in the reverse list.
    needing.dependencyIDs = {WorkItemID("w.main"), WorkItemID("w.main")};
    WorkItem finishedDependent = task("w.finished", WorkStatus::complete);
    // A finished task no longer needs anything, so w.finished is left out of the reverse list
    // although it depends on w.main.
    finishedDependent.dependencyIDs = {WorkItemID("w.main")};
    world.agentTask(main, running(work()))
        .item(task("w.x", WorkStatus::blocked, referenceNow, "X"))
        .agentTask(task("w.codex", WorkStatus::inMotion, referenceNow, "Codex task"), working)
        .agentTask(task("w.none", WorkStatus::inMotion), running(work("agent.n", "N", std::nullopt)))
        .agentTask(task("w.free", WorkStatus::backlog), free)
        .item(task("w.done", WorkStatus::complete, referenceNow, "Done plain"))
        .item(task("w.secret", WorkStatus::backlog, referenceNow, "Secret"), false)
        .item(needing)
        .item(finishedDependent);

    const auto linked = taskOf(world.board(), "w.main");
    std::vector<std::string> statuses;
    for (const auto& link : linked.after) statuses.push_back(link.status.value_or("-") + "|" + link.displayTitle());
    // Plain tasks show their lane, so the blocked X reads "In Progress". Agent tasks show provider
    // and state, with "Agent" when no provider is reported, while an unclaimed one reads just
    // "Available". Hidden and missing tasks look exactly alike, so the card does not tell the
    // viewer which of them exists.
    EXPECT_EQ(statuses, (std::vector<std::string>{"In Progress|X", "Codex \u00b7 Working|Codex task",
                                                  "Agent \u00b7 Started|Task w.none", "Available|Task w.free",
                                                  "Done|Done plain", "-|A task you can't see",
                                                  "-|A task you can't see"}));
    EXPECT_EQ(linked.after[0].surface, TaskSurfaceKind::tasks);
    EXPECT_EQ(linked.after[1].surface, TaskSurfaceKind::agents);
    EXPECT_TRUE(linked.after[4].isDone);
    EXPECT_EQ(linked.neededBy, (std::vector{AgentTaskLink{WorkItemID("w.needs"), "Task w.needs", TaskSurfaceKind::tasks,
                                                          "Backlog", false}}));
    // The line names the first link and counts those still open and visible. Of seven links, one
    // is done and two are placeholders; that leaves four, so X is named and 3 remain.
    EXPECT_EQ(linked.afterLine(), (AgentTaskProjection::AfterLine{"After: X", 3}));
    EXPECT_TRUE(AgentTaskProjectionFactory::linked({}, world.snapshot(), world.eligible).empty());
}

TEST(AgentBoardProjectionTests, TaskMembers) {
    // make() cleans its input and derives the owner state. Here the empty summary becomes absent,
    // and with no blocker to quote, the blocked state takes its text from the challenged
    // assumption.
    AgentTaskProjection projected = AgentTaskProjection::make({.id = WorkItemID("w.1"),
                                                               .lane = WorkLane::inProgress,
                                                               .work = work(),
                                                               .isBlocked = true,
                                                               .blockerSummary = std::string(""),
                                                               .assumptions = {{AssumptionID("a.1"), "Holds", "Challenged", true}}});
    EXPECT_FALSE(projected.blockerSummary);
    EXPECT_EQ(projected.ownerState, (AgentOwnerState{AgentOwnerState::Blocked{"Holds"}}));
    EXPECT_FALSE(projected.blockerIsReferent());
    // The isBlocked flag decides, not the presence of a blocker: with false, the task reads as
    // queued. An empty reason is turned into none, whereas an empty waitingOn is kept as it is.
    const auto unblocked = AgentTaskProjection::make({.id = WorkItemID("w.1"), .work = work(), .isBlocked = false,
                                                      .blocker = AgentBlockerProjection::make(BlockerKind::review, "",
                                                                                              "", std::nullopt, {})});
    EXPECT_EQ(unblocked.ownerState, AgentOwnerState{AgentOwnerState::Queued{}});
    EXPECT_EQ(unblocked.blocker->waitingOn, "");
    EXPECT_FALSE(unblocked.blocker->reason);

    // The blocked state is copied into every card that shows it: a reason pasted pages long
    // must be the blocker's own text there, not a copy.
    const SharedText longReason(std::string_view(std::string(250'000, 'r')));
    const auto blocked = AgentTaskProjection::make(
        {.id = WorkItemID("w.1"), .lane = WorkLane::inProgress, .work = work(), .isBlocked = true,
         .blocker = AgentBlockerProjection::make(BlockerKind::review, std::nullopt, longReason, std::nullopt, {})});
    const auto* state = std::get_if<AgentOwnerState::Blocked>(&blocked.ownerState.value);
    ASSERT_NE(state, nullptr);
    ASSERT_TRUE(state->reason);
    // Compares addresses and not characters, so a copy with equal text would still fail.
    EXPECT_EQ(state->reason->data(), longReason.data());

    // Phase counts.
    const auto phases = [](WorkLane lane, std::vector<AgentCheckpointStatus> statuses, AgentCheckpointCoverage coverage) {
        // The fields are set directly, without make(), because the label needs just the lane and
        // the plan.
        AgentTaskProjection p;
        p.lane = lane;
        AgentPlan plan;
        plan.coverage = coverage;
        for (std::size_t i = 0; i < statuses.size(); ++i) plan.checkpoints.push_back({"c." + std::to_string(i), "C", statuses[i]});
        AgentWorkState planned;
        planned.plan = plan;
        p.work = planned;
        return p.phaseCountLabel();
    };
    using S = AgentCheckpointStatus;
    using Cov = AgentCheckpointCoverage;
    // The singular is used for a total of one.
    EXPECT_EQ(phases(WorkLane::backlog, {S::pending}, Cov::complete), "0 of 1 phase");
    // A done task with its phases completed needs no count. The next case has one phase still
    // working, so the count returns as "2 of 3 phases".
    EXPECT_EQ(phases(WorkLane::done, {S::completed, S::completed, S::completed}, Cov::complete), std::nullopt);
    EXPECT_EQ(phases(WorkLane::done, {S::completed, S::completed, S::working}, Cov::complete), "2 of 3 phases");
    // A skipped phase belongs to the total but is not counted as completed.
    EXPECT_EQ(phases(WorkLane::inProgress, {S::skipped, S::completed}, Cov::complete), "1 of 2 phases");
    // With partial coverage the total is not known, so no count is given and "1 of 1" is not
    // claimed.
    EXPECT_EQ(phases(WorkLane::inProgress, {S::completed}, Cov::partial), std::nullopt);

    // The last report is the later of the work's and its session's.
    AgentWorkState sessioned = work();
    sessioned.session = session(sessionA, t(-1));
    // The session reported at -1 and the work at -60, as the next check shows, so the session's
    // time is used.
    EXPECT_EQ(AgentTaskProjection::make({.work = sessioned}).lastReportAt, t(-1));
    EXPECT_EQ(AgentTaskProjection::make({.work = work()}).lastReportAt, t(-60));
}

TEST(AgentBoardProjectionTests, ProvidersAndFilter) {
    World world;
    // The provider text is matched by exact case: "Codex" with a capital lands under other. A
    // report without a provider is unknown, which is kept apart from other.
    world.agentTask(task("w.1", WorkStatus::inMotion, t(-1)), work("a.1", "A", "claude"))
        .agentTask(task("w.2", WorkStatus::inMotion, t(-2)), work("a.2", "B", std::nullopt))
        .agentTask(task("w.3", WorkStatus::inMotion, t(-3)), work("a.3", "C", "claude"))
        .agentTask(task("w.4", WorkStatus::inMotion, t(-4)), work("a.4", "D", "Codex"));
    const auto board = world.board();
    // Each provider is listed once, in a fixed order and not the board's: w.2 comes before w.4 on
    // the board, yet unknown follows other here.
    EXPECT_EQ(board.providers(), (std::vector{AgentProvider::claude, AgentProvider::other, AgentProvider::unknown}));
    EXPECT_EQ(idsOf(board.filtered(AgentProvider::claude).tasks), (std::vector<std::string>{"w.1", "w.3"}));
    EXPECT_EQ(idsOf(board.filtered(AgentProvider::unknown).tasks), (std::vector<std::string>{"w.2"}));
    EXPECT_EQ(idsOf(board.filtered(AgentProvider::other).tasks), (std::vector<std::string>{"w.4"}));
    EXPECT_EQ(board.filtered(std::nullopt), board);
}

TEST(AgentBoardProjectionTests, DoneColumnAndEvidence) {
    // Builds a finished card whose completion time is the one thing that varies, with an optional
    // attention entry for the rule that such cards stay visible.
    const auto doneTask = [](std::string id, Instant completedAt, bool attention = false) {
        AgentTaskProjection p;
        p.id = WorkItemID(std::move(id));
        p.lane = WorkLane::done;
        p.work = done(work(), completedAt);
        if (attention) p.attention.push_back({"row", "prompt", AgentAttentionAction::headsUp("row")});
        return p;
    };
    const Instant now = referenceNow;
    for (const auto window : {AgentDoneWindow::day, AgentDoneWindow::twoDays, AgentDoneWindow::week}) {
        // The window excludes its far edge: a task finished exactly one interval ago is out, and
        // one a second younger is in. A completion time ahead of now still counts as inside, so
        // clock differences do not hide a card.
        const double interval = agent_done_window::interval(window);
        const auto edge = doneTask("w.edge", now.addingSeconds(-interval));
        const auto inside = doneTask("w.in", now.addingSeconds(-interval + 1));
        SCOPED_TRACE(rawValue(window));
        EXPECT_FALSE(AgentDoneColumn::isWithinWindow(edge, now, window));
        EXPECT_TRUE(AgentDoneColumn::isWithinWindow(inside, now, window));
        EXPECT_TRUE(AgentDoneColumn::isWithinWindow(doneTask("w.future", now.addingSeconds(60)), now, window));
    }
    // 900,000 seconds is a little over ten days, so this card lies outside even the longest
    // window.
    const auto old = doneTask("w.old", now.addingSeconds(-900000));
    // Two things override the window: being the card named in the last argument, and having an
    // open attention entry, as the next check shows.
    EXPECT_TRUE(AgentDoneColumn::isShown(old, now, AgentDoneWindow::day, WorkItemID("w.old")));
    EXPECT_TRUE(AgentDoneColumn::isShown(doneTask("w.old", now.addingSeconds(-900000), true), now, AgentDoneWindow::day,
                                         std::nullopt));
    // laneCount counts the cards before the window is applied and shown holds those after it. With
    // nothing shown, count() is absent and not zero, and the note explains why the column looks
    // empty.
    const auto column = AgentDoneColumn::make({old, old, old}, now, AgentDoneWindow::twoDays, std::nullopt);
    EXPECT_EQ(column.laneCount, 3);
    EXPECT_TRUE(column.shown.empty());
    EXPECT_FALSE(column.count());
    EXPECT_EQ(column.emptyNote(), "Nothing finished in the last 2 days");
    // A lane with no finished work at all gets no note, because the window is not what empties it.
    const auto empty = AgentDoneColumn::make({}, now, AgentDoneWindow::week, std::nullopt);
    EXPECT_EQ(empty.laneCount, 0);
    EXPECT_FALSE(empty.emptyNote());
    // The input order is kept, with the older w.b first; make() filters and does not sort.
    const auto kept = AgentDoneColumn::make({doneTask("w.b", now.addingSeconds(-60)), doneTask("w.a", now.addingSeconds(-10))},
                                            now, AgentDoneWindow::day, std::nullopt);
    EXPECT_EQ(idsOf(kept.shown), (std::vector<std::string>{"w.b", "w.a"}));
    EXPECT_EQ(kept.count(), 2);

    const auto output = [](std::string id, std::string kind) {
        return AgentOutput{std::move(id), "T", std::move(kind), AgentOutputLocator::web("https://example.com")};
    };
    // Kinds are compared after tidying, so both spellings of pull request merge into one. A blank
    // kind and a lone underscore leave no words and are dropped.
    const auto evidence = AgentEvidence::of({output("1", "pull_request"), output("2", "PULL_REQUEST"), output("3", "file"),
                                             output("4", "  "), output("5", "_")});
    EXPECT_EQ(evidence.kinds, (std::vector<std::string>{"Pull request", "File"}));
    EXPECT_EQ(evidence.shown(), "Pull request \u00b7 File");
    EXPECT_EQ(evidence.more(), 0);
    EXPECT_EQ(evidence.spoken(), "Pull request, File");
    const auto five = AgentEvidence::of({output("1", "a"), output("2", "b"), output("3", "c"), output("4", "d"), output("5", "e")});
    // The line shows the first two kinds and more() gives the rest, 5 - 2 = 3. The spoken form
    // names all five, since it has no width to save.
    EXPECT_EQ(five.shown(), "A \u00b7 B");
    EXPECT_EQ(five.more(), 3);
    EXPECT_EQ(five.spoken(), "A, B, C, D, E");
    EXPECT_EQ(AgentEvidence{}.shown(), "No outputs reported");
    AgentTaskProjection inProgress;
    inProgress.lane = WorkLane::inProgress;
    // Evidence belongs to finished work, so a task in progress has none, which differs from a done
    // task with "No outputs reported".
    EXPECT_FALSE(inProgress.evidence());

    EXPECT_EQ(agent_done_window::fromStored(std::nullopt), AgentDoneWindow::day);
    EXPECT_EQ(agent_done_window::fromStored("24h"), AgentDoneWindow::day);
    EXPECT_EQ(agent_done_window::fromStored("48h"), AgentDoneWindow::twoDays);
    EXPECT_EQ(agent_done_window::fromStored("7d"), AgentDoneWindow::week);
    // An unrecognised stored value falls back to one day, just as a missing one does. The raw
    // lookup below returns nothing for the same text, so the fallback lives in fromStored.
    EXPECT_EQ(agent_done_window::fromStored("week"), AgentDoneWindow::day);
    EXPECT_EQ(fromRawValue<AgentDoneWindow>("week"), std::nullopt);
}

// A world with agents, tags, links and requests: the board must not depend on the order
// in which its dictionaries hand over their entries.
World richWorld(std::uint32_t seed) {
    // The seed affects the insertion order and nothing else: each task's content is computed from
    // its index alone. Two worlds with different seeds therefore hold the same data.
    std::mt19937 random(seed);
    std::vector<int> order(12);
    std::iota(order.begin(), order.end(), 0);
    std::shuffle(order.begin(), order.end(), random);
    World world;
    for (int i : order) {
        const std::string id = "w." + std::to_string(i);
        WorkItem item = task(id, i % 3 == 0 ? WorkStatus::complete : i % 3 == 1 ? WorkStatus::inMotion : WorkStatus::backlog,
                             t(-i));
        // The modulo wraps the links round, so each dependency exists: task 11 depends on w.0 and
        // w.4.
        item.dependencyIDs = {WorkItemID("w." + std::to_string((i + 1) % 12)), WorkItemID("w." + std::to_string((i + 5) % 12))};
        // A third of the tasks are done. Four agents share the twelve tasks, three each, and the
        // running reports carry one common time, which creates ties that insertion order could
        // otherwise settle.
        AgentWorkState state = i % 3 == 0 ? done(work("agent." + std::to_string(i % 4), "L" + std::to_string(i % 4)), t(-i))
                                          : running(work("agent." + std::to_string(i % 4), "L" + std::to_string(i % 4), "codex", t(-7)));
        // Unfinished tasks also get a session and one request, aimed two places further round the
        // ring; some of these targets are done tasks.
        if (i % 3 != 0) {
            state.session = session(i % 2 ? sessionA : sessionB, t(-7));
            state.requests = std::vector{request(i, "w." + std::to_string((i + 2) % 12))};
        }
        world.agentTask(item, state);
        Blocker b = testing::snapshots::blocker(BlockerKind::dependency, "r" + std::to_string(i));
        b.mentions = std::vector{AgentMention::task("w." + std::to_string((i + 3) % 12))};
        // Just the odd tasks are blocked, each by a blocker that mentions the task three places
        // on, so that tags are part of the comparison.
        if (i % 2) world.builder.block(id, b);
    }
    auto a = assumption("a.1", AssumptionState::challenged(ChallengeType::soft), {WorkItemID("w.4"), WorkItemID("w.1")});
    a.mentions = std::vector{AgentMention::task("w.7")};
    world.builder.add(a);
    return world;
}

TEST(AgentBoardProjectionTests, ShuffledInputGivesTheSameBoardAndScanningAgrees) {
    const auto first = richWorld(1).board();
    EXPECT_EQ(first.tasks.size(), 12u);
    // Whole boards are compared, so a difference in any compared field of any card fails, not just
    // one in the order of tasks.
    for (std::uint32_t seed : {2u, 3u, 4u}) {
        SCOPED_TRACE(seed);
        EXPECT_EQ(richWorld(seed).board(), first);
    }
    const World world = richWorld(5);
    const auto snapshot = world.snapshot();
    const std::unordered_map<std::string, AgentAttentionAction> actions;
    const std::vector<HeadsUpItem> rows{row(HeadsUpItem::Ref::assumption(AssumptionID("a.1")))};
    const auto agentWork = sharedAgentWork(world.agentWork);
    // One input is given to both builders, so a difference can only come from how they gather the
    // data. The row adds attention entries, which the shuffled boards above lack.
    const Factory input{snapshot, agentWork, world.eligible, std::nullopt, referenceNow,
                        AgentBoardAvailability::ready(), false, t(0), actions, rows};
    EXPECT_EQ(AgentTaskProjectionFactory::board(input), AgentTaskProjectionFactory::boardByScanning(input));
}

// The assumptions' activity comes from the index reduction keeps beside the history
// while it covers the history, and from the history itself otherwise.
TEST(AgentBoardProjectionTests, ActivityIndexGivesTheBoardTheHistoryGivesAndIsNotTrustedOnceStale) {
    World world = richWorld(6);
    // The one identifier serves as event, command and challenge identifier, so each call needs a
    // fresh one to stay distinct.
    const auto challenge = [](const char* id, Instant at) {
        return WorkspaceEvent::AssumptionChallenged{WorkspaceEventID(id), WorkspaceCommandID(id), at, AssumptionID("a.1"),
                                                    ChallengeID(id), ChallengeType::soft, std::nullopt, "why"};
    };
    world.builder.record(challenge("e.1", t(-2)));
    const std::unordered_map<std::string, AgentAttentionAction> actions;
    const auto agentWork = sharedAgentWork(world.agentWork);
    // Projects one snapshot both ways, first with the normal build and then by scanning, while the
    // agent work and eligible set stay the same.
    const auto boards = [&](const WorkspaceSnapshot& snapshot) {
        const Factory input{snapshot, agentWork, world.eligible, std::nullopt, referenceNow,
                            AgentBoardAvailability::ready(), false, t(0), actions, std::vector<HeadsUpItem>{}};
        return std::pair(AgentTaskProjectionFactory::board(input), AgentTaskProjectionFactory::boardByScanning(input));
    };

    const WorkspaceSnapshot walked = world.snapshot();
    // A precondition of the test: if this snapshot already had a covering index, the comparison
    // below would never take the path through the history.
    ASSERT_FALSE(walked.assumptionActivity.covers(walked.eventHistory));
    WorkspaceSnapshot indexed = walked;
    // Rebuilding from the same history makes the index cover it, so the two snapshots differ in
    // the index but not in their events.
    indexed.assumptionActivity.rebuild(indexed.eventHistory);
    const auto [fromIndex, scanned] = boards(indexed);
    EXPECT_EQ(fromIndex, scanned);
    EXPECT_EQ(fromIndex, boards(walked).first);
    // Equal boards could also mean that both ignored the challenge. This shows that it was taken
    // up: its time, -2, is later than the task's own.
    EXPECT_EQ(taskOf(fromIndex, "w.4").semanticUpdatedAt, t(-2));

    // A later challenge added to the history by hand leaves the index behind: the build
    // reads the history instead.
    WorkspaceSnapshot stale = indexed;
    // The index is deliberately not rebuilt after this, so it still ends at the challenge at -2.
    stale.eventHistory.push_back(challenge("e.2", t(-1)));
    const auto [afterHand, scannedAfterHand] = boards(stale);
    EXPECT_EQ(afterHand, scannedAfterHand);
    // Using the outdated index would give -2 here; -1 shows that the added event was read.
    EXPECT_EQ(taskOf(afterHand, "w.4").semanticUpdatedAt, t(-1));
}

}  // namespace agent_board_projection_tests
}  // namespace dovede
