// What each event kind changes in a snapshot. Every case states the whole change: the
// expected snapshot is the one before with exactly that change made by hand, and with the
// event appended to the history, so an unintended change anywhere else fails the case.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ReducerFixtures.hpp"
#include "core/models/agents/tasks/AgentWorkState.hpp"

namespace dovede {
namespace workspace_reducer_reduction_tests {

using namespace reducer_fixtures;
namespace reducer = WorkspaceReducer;

// One row of a table: an event, the setup it needs and the change it should make. runCases plays
// the row on a fresh project() and appends the event to the expected history itself, so `expect`
// never mentions the history.
struct ReductionCase {
    // Goes into the failure trace, the only way to tell rows of one table apart.
    std::string name;
    WorkspaceEvent event;
    // Applies the expected change to the snapshot before the event.
    std::function<void(WorkspaceSnapshot&)> expect;
    // Extra setup on top of project(). It runs before the expected snapshot is copied, so both
    // sides contain it and `expect` describes the event's effect alone. Left empty when project()
    // is enough; runCases tests for that, as calling an empty std::function throws.
    std::function<void(WorkspaceSnapshot&)> prepare = {};
};

// Shared by the events in all the tables. Rows can reuse it because each one starts from its own
// snapshot.
const WorkspaceCommandID reduced = cmd("command.r");
// The time of the events in the tables, and so the value an event must leave in updatedAt when it
// stamps a task.
const Instant t = at(5'000);

// Uses at(), which throws for an unknown identifier. With operator[] a mistyped one would quietly
// add a blank task to the expected snapshot.
WorkItem& itemIn(WorkspaceSnapshot& s, const char* id) { return s.workItems.at(wid(id)); }

// A row whose `expect` leaves this out is claiming that the event does not touch the task's time,
// as with restored tasks and the neighbours of a deleted one.
void stamp(WorkspaceSnapshot& s, const char* id) { itemIn(s, id).updatedAt = t; }

// For events that are only recorded. The row still checks something: every compared part must stay
// equal and the history must grow by the event.
const auto nothing = [](WorkspaceSnapshot&) {};

// Rows for events that act on a task's own fields. They lean on what project() holds: work.a is in
// motion without a blocker, work.b has a blocker, and work.zz does not exist.
std::vector<ReductionCase> taskCases() {
    return {
        {"workItemCreated puts the task", Event::WorkItemCreated{.id = eid("r"), .commandID = reduced, .at = t,
                                                                 .item = task("work.new", WorkStatus::backlog)},
         [](WorkspaceSnapshot& s) { s.workItems.emplace(wid("work.new"), task("work.new", WorkStatus::backlog)); }},
        {"workItemsRestored replaces and adds without companions",
         Event::WorkItemsRestored{.id = eid("r"), .commandID = reduced, .at = t,
                                  .items = {task("work.b", WorkStatus::complete), task("work.new", WorkStatus::backlog)}},
         [](WorkspaceSnapshot& s) {
             // work.b is already there, so it must be assigned; emplace would keep the old task.
             // Its blocker stays although the restored status is complete, and updatedAt is the
             // restored task's own and not the event's time.
             s.workItems.insert_or_assign(wid("work.b"), task("work.b", WorkStatus::complete));
             s.workItems.emplace(wid("work.new"), task("work.new", WorkStatus::backlog));
         }},
        {"workItemClaimed changes nothing but the history",
         Event::WorkItemClaimed{.id = eid("r"), .commandID = reduced, .at = t, .itemID = wid("work.a")}, nothing},
        {"workItemReleased changes nothing but the history",
         Event::WorkItemReleased{.id = eid("r"), .commandID = reduced, .at = t, .itemID = wid("work.a"),
                                 .reason = WorkItemReleaseReason::selfReleased,
                                 .cause = WorkItemReleaseCause::claimantLeft},
         nothing},
        {"workItemTextUpdated replaces the texts and stamps",
         Event::WorkItemTextUpdated{.id = eid("r"), .commandID = reduced, .at = t, .itemID = wid("work.a"),
                                    .title = "T", .summary = " S "},
         [](WorkspaceSnapshot& s) {
             // Texts are stored exactly as the event carries them. " S " keeps its spaces, so any
             // trimming has to be done before the event is made.
             itemIn(s, "work.a").title = "T";
             itemIn(s, "work.a").summary = " S ";
             stamp(s, "work.a");
         }},
        {"workItemTextUpdated for a missing task",
         Event::WorkItemTextUpdated{.id = eid("r"), .commandID = reduced, .at = t, .itemID = wid("work.zz"),
                                    .title = "T", .summary = ""},
         nothing},
        {"workItemDetailsUpdated to complete releases the blocker",
         Event::WorkItemDetailsUpdated{.id = eid("r"), .commandID = reduced, .at = t, .itemID = wid("work.b"),
                                       .title = "T", .summary = "S", .status = WorkStatus::complete,
                                       .suggestedRecovery = "N", .dependencyDeltaV2 = {}},
         [](WorkspaceSnapshot& s) {
             // Complete is a releasing status, so the reducer drops the blocker itself, without
             // waiting for a separate BlockerCleared event.
             s.blockers.erase(wid("work.b"));
             auto& b = itemIn(s, "work.b");
             b.title = "T", b.summary = "S", b.status = WorkStatus::complete, b.suggestedRecovery = "N";
             stamp(s, "work.b");
         }},
        {"workItemDetailsUpdated keeps the blocker of a task with agent work",
         Event::WorkItemDetailsUpdated{.id = eid("r"), .commandID = reduced, .at = t, .itemID = wid("work.b"),
                                       .title = "T", .summary = "S", .status = WorkStatus::complete,
                                       .suggestedRecovery = "N", .dependencyDeltaV2 = {}},
         [](WorkspaceSnapshot& s) {
             // The same event as in the row before, but work.b now has agent work, so the blocker
             // remains while the fields and the time still change.
             auto& b = itemIn(s, "work.b");
             b.title = "T", b.summary = "S", b.status = WorkStatus::complete, b.suggestedRecovery = "N";
             stamp(s, "work.b");
         },
         [](WorkspaceSnapshot& s) { enrolAgent(s, "work.b"); }},
        {"workItemDetailsUpdated applies a delta of its own task",
         Event::WorkItemDetailsUpdated{
             .id = eid("r"), .commandID = reduced, .at = t, .itemID = wid("work.a"), .title = "Task work.a",
             .summary = "About work.a", .status = WorkStatus::inMotion, .suggestedRecovery = "Next step",
             .dependencyDeltaV2 = WorkItemDependencyDeltaV2(
                 wid("work.a"), {DependencyRelationshipV2(RelianceEpisodeID{"ep.c"}, wid("work.c")),
                                 DependencyRelationshipV2(std::nullopt, wid("work.e"))},
                 {DependencyRelationshipV2(RelianceEpisodeID{"ep.other"}, wid("work.b"))})},
         [](WorkspaceSnapshot& s) {
             // The event repeats the title, summary, status and recovery work.a already has, which
             // leaves the dependencies and the time as the only changes. From d, b, d the delta
             // takes b away and adds c and e, giving c, d, e: the repeated d collapses and the
             // list ends up in identifier order.
             auto& a = itemIn(s, "work.a");
             a.dependencyIDs = {wid("work.c"), wid("work.d"), wid("work.e")};
             // c arrives with its episode, d keeps the one it had, and e was added without one and
             // so gets no entry. The entry of b goes even though the delta names ep.other and the
             // stored episode is ep.b: removal matches the task, not the episode.
             a.dependencyEpisodeIDsV2 = {{wid("work.c"), RelianceEpisodeID{"ep.c"}},
                                         {wid("work.d"), RelianceEpisodeID{"ep.d"}}};
             stamp(s, "work.a");
         },
         [](WorkspaceSnapshot& s) {
             // Starts out of order and with a repeat, so the tidying of the list can be seen.
             auto& a = itemIn(s, "work.a");
             a.dependencyIDs = {wid("work.d"), wid("work.b"), wid("work.d")};
             a.dependencyEpisodeIDsV2 = {{wid("work.b"), RelianceEpisodeID{"ep.b"}},
                                         {wid("work.d"), RelianceEpisodeID{"ep.d"}}};
         }},
        {"workItemDetailsUpdated ignores a delta of another task",
         Event::WorkItemDetailsUpdated{
             .id = eid("r"), .commandID = reduced, .at = t, .itemID = wid("work.a"), .title = "T", .summary = "S",
             .status = WorkStatus::waiting, .suggestedRecovery = "N",
             .dependencyDeltaV2 = WorkItemDependencyDeltaV2(
                 wid("work.b"), {DependencyRelationshipV2(std::nullopt, wid("work.c"))}, {})},
         [](WorkspaceSnapshot& s) {
             // The event is for work.a but its delta belongs to work.b, so the delta is skipped as
             // a whole and work.c is not added. The other fields are applied all the same.
             auto& a = itemIn(s, "work.a");
             a.title = "T", a.summary = "S", a.status = WorkStatus::waiting, a.suggestedRecovery = "N";
             stamp(s, "work.a");
         }},
        {"itemMoved to inMotion releases the blocker",
         Event::ItemMoved{.id = eid("r"), .commandID = reduced, .at = t, .itemID = wid("work.b"),
                          .status = WorkStatus::inMotion},
         [](WorkspaceSnapshot& s) {
             // In motion releases the blocker just as complete does.
             s.blockers.erase(wid("work.b"));
             itemIn(s, "work.b").status = WorkStatus::inMotion;
             stamp(s, "work.b");
         }},
        {"itemMoved to waiting keeps the blocker",
         Event::ItemMoved{.id = eid("r"), .commandID = reduced, .at = t, .itemID = wid("work.b"),
                          .status = WorkStatus::waiting},
         [](WorkspaceSnapshot& s) {
             // Waiting does not release, so the blocker of work.b must still be there afterwards.
             itemIn(s, "work.b").status = WorkStatus::waiting;
             stamp(s, "work.b");
         }},
        {"itemMoved of a task with agent work keeps the blocker",
         Event::ItemMoved{.id = eid("r"), .commandID = reduced, .at = t, .itemID = wid("work.b"),
                          .status = WorkStatus::inMotion},
         [](WorkspaceSnapshot& s) {
             // Agent work takes precedence over a releasing status: the task moves but its blocker
             // stays.
             itemIn(s, "work.b").status = WorkStatus::inMotion;
             stamp(s, "work.b");
         },
         [](WorkspaceSnapshot& s) { enrolAgent(s, "work.b"); }},
        {"itemMoved to the same status still stamps",
         Event::ItemMoved{.id = eid("r"), .commandID = reduced, .at = t, .itemID = wid("work.a"),
                          .status = WorkStatus::inMotion},
         [](WorkspaceSnapshot& s) { stamp(s, "work.a"); }},
        {"itemMoved of a missing task",
         Event::ItemMoved{.id = eid("r"), .commandID = reduced, .at = t, .itemID = wid("work.zz"),
                          .status = WorkStatus::complete},
         nothing},
        {"affectedPeopleAssigned replaces the list",
         Event::AffectedPeopleAssigned{.id = eid("r"), .commandID = reduced, .at = t, .itemID = wid("work.a"),
                                       .peopleIDs = {pid("person.zed"), pid("person.ann")}},
         [](WorkspaceSnapshot& s) {
             // The new list replaces the old one in the order given, zed before ann. Unlike the
             // dependencies, it is not sorted.
             itemIn(s, "work.a").affectedPersonIDs = {pid("person.zed"), pid("person.ann")};
             stamp(s, "work.a");
         }},
        {"meetingLinked links even an unknown meeting",
         Event::MeetingLinked{.id = eid("r"), .commandID = reduced, .at = t, .itemID = wid("work.a"),
                              .meetingID = mid("meeting.zz")},
         [](WorkspaceSnapshot& s) {
             // The meeting is not looked up, so an identifier without a record is stored as it is.
             itemIn(s, "work.a").meetingID = mid("meeting.zz");
             stamp(s, "work.a");
         }},
        {"meetingUnlinked leaves the meeting naming the task",
         Event::MeetingUnlinked{.id = eid("r"), .commandID = reduced, .at = t, .itemID = wid("work.a")},
         [](WorkspaceSnapshot& s) {
             // Only the task's side of the link is cleared. The meetings are compared too, so an
             // edit to the meeting's related tasks would fail the row.
             itemIn(s, "work.a").meetingID.reset();
             stamp(s, "work.a");
         },
         [](WorkspaceSnapshot& s) { itemIn(s, "work.a").meetingID = mid("meeting.m"); }},
        {"suggestedRecoveryUpdated",
         Event::SuggestedRecoveryUpdated{.id = eid("r"), .commandID = reduced, .at = t, .itemID = wid("work.a"),
                                         .suggestedRecovery = "Call"},
         [](WorkspaceSnapshot& s) {
             itemIn(s, "work.a").suggestedRecovery = "Call";
             stamp(s, "work.a");
         }},
    };
}

// Rows for removing tasks. The work lies in the references other records hold, so `linked` first
// ties work.b to its neighbours and `deletedB` then spells out what must be left.
std::vector<ReductionCase> deletionCases() {
    const auto linked = [](WorkspaceSnapshot& s) {
        // work.a depends on work.b and work.c; work.e lists work.b downstream; links both ways.
        auto& a = itemIn(s, "work.a");
        // work.b is listed twice, so removing just the first match would not be enough.
        a.dependencyIDs = {wid("work.b"), wid("work.c"), wid("work.b")};
        a.dependencyEpisodeIDsV2 = {{wid("work.b"), RelianceEpisodeID{"ep.b"}}, {wid("work.c"), RelianceEpisodeID{"ep.c"}}};
        itemIn(s, "work.e").downstreamIDs = {wid("work.b"), wid("work.a")};
        // Three links, with work.b once as the key, once as the value and once not involved. A
        // removal by key alone would leave the link from work.a to work.b behind.
        s.unblockingLinks = {{wid("work.b"), wid("work.a")}, {wid("work.a"), wid("work.b")}, {wid("work.c"), wid("work.e")}};
        s.attachmentsByWorkItem[wid("work.b")] = {attachment("attachment.b", "work.b", 0)};
        // Not undone in deletedB: the meeting goes on naming the deleted task, because references
        // are removed from other tasks and not from meetings.
        s.meetings.at(mid("meeting.m")).relatedItemIDs.push_back(wid("work.b"));
    };
    // Shared by both deletion kinds, so they must reduce alike.
    const auto deletedB = [](WorkspaceSnapshot& s) {
        s.workItems.erase(wid("work.b"));
        s.blockers.erase(wid("work.b"));
        s.attachmentsByWorkItem.erase(wid("work.b"));
        // Both links that touch work.b are gone, and the one between work.c and work.e survives.
        s.unblockingLinks = {{wid("work.c"), wid("work.e")}};
        // work.a loses both mentions of work.b and its episode entry, yet it is not stamped.
        // Losing a reference does not count as an update of the task that held it.
        auto& a = itemIn(s, "work.a");
        a.dependencyIDs = {wid("work.c")};
        a.dependencyEpisodeIDsV2 = {{wid("work.c"), RelianceEpisodeID{"ep.c"}}};
        itemIn(s, "work.e").downstreamIDs = {wid("work.a")};
    };
    return {
        {"workItemsDeleted removes the task and every reference to it from other tasks",
         Event::WorkItemsDeleted{.id = eid("r"), .commandID = reduced, .at = t, .items = {task("work.b", WorkStatus::blocked)}},
         deletedB, linked},
        {"completedWorkItemsDeleted does the same",
         Event::CompletedWorkItemsDeleted{.id = eid("r"), .commandID = reduced, .at = t,
                                          .items = {task("work.b", WorkStatus::blocked)}},
         deletedB, linked},
        {"a deleted record whose task is already gone still loses its blocker",
         Event::WorkItemsDeleted{.id = eid("r"), .commandID = reduced, .at = t, .items = {task("work.ghost", WorkStatus::complete)}},
         [](WorkspaceSnapshot& s) { s.blockers.erase(wid("work.ghost")); },
         [](WorkspaceSnapshot& s) {
             // A blocker without a task. The deletion has to erase it by the identifier in the
             // event's record and not stop when it finds no such task.
             s.blockers.emplace(wid("work.ghost"), legacyBlocker(BlockerKind::review, "R", std::nullopt, {}));
         }},
    };
}

// Rows for setting and clearing blockers, linking unblocking tasks and asking for a decision.
// Several use an identifier without a task, because blockers are kept in a map of their own and
// can exist under such a key.
std::vector<ReductionCase> blockerCases() {
    // The lambdas that use this capture by value. They run in runCases after this function has
    // returned, when a reference to the local would dangle. The spaces in the reason are stored
    // untouched.
    const Blocker stored = legacyBlocker(BlockerKind::meeting, " Meet ", pid("person.zed"), t);
    return {
        {"blockerUpdated stores the blocker and stamps the task",
         Event::BlockerUpdated{.id = eid("r"), .commandID = reduced, .at = t, .itemID = wid("work.a"), .blocker = stored},
         [=](WorkspaceSnapshot& s) {
             // Storing a blocker does not move the task: work.a stays in motion and only its time
             // changes.
             s.blockers.emplace(wid("work.a"), stored);
             stamp(s, "work.a");
         }},
        {"blockerUpdated for a missing task stores the blocker only",
         Event::BlockerUpdated{.id = eid("r"), .commandID = reduced, .at = t, .itemID = wid("work.zz"), .blocker = stored},
         [=](WorkspaceSnapshot& s) { s.blockers.emplace(wid("work.zz"), stored); }},
        {"blockerCleared moves a blocked task to inMotion",
         Event::BlockerCleared{.id = eid("r"), .commandID = reduced, .at = t, .itemID = wid("work.b")},
         [](WorkspaceSnapshot& s) {
             s.blockers.erase(wid("work.b"));
             // The status after a clear depends on the one before it: blocked becomes in motion,
             // waiting becomes backlog, and complete stays as it is. This row and the next two
             // take one each.
             itemIn(s, "work.b").status = WorkStatus::inMotion;
             stamp(s, "work.b");
         }},
        {"blockerCleared moves a waiting task to backlog",
         Event::BlockerCleared{.id = eid("r"), .commandID = reduced, .at = t, .itemID = wid("work.e")},
         [](WorkspaceSnapshot& s) {
             s.blockers.erase(wid("work.e"));
             // Backlog and not in motion, which is what a blocked task would get.
             itemIn(s, "work.e").status = WorkStatus::backlog;
             stamp(s, "work.e");
         },
         [](WorkspaceSnapshot& s) { s.blockers.emplace(wid("work.e"), legacyBlocker(BlockerKind::review, "R", {}, {})); }},
        {"blockerCleared keeps a complete task complete",
         Event::BlockerCleared{.id = eid("r"), .commandID = reduced, .at = t, .itemID = wid("work.d")},
         [](WorkspaceSnapshot& s) {
             // work.d is complete and still has a blocker in project(). Clearing it leaves the
             // status alone but does stamp the task.
             s.blockers.erase(wid("work.d"));
             stamp(s, "work.d");
         }},
        {"blockerCleared of an unknown task removes a blocker kept under its key",
         Event::BlockerCleared{.id = eid("r"), .commandID = reduced, .at = t, .itemID = wid("work.ghost")},
         [](WorkspaceSnapshot& s) { s.blockers.erase(wid("work.ghost")); },
         [](WorkspaceSnapshot& s) {
             s.blockers.emplace(wid("work.ghost"), legacyBlocker(BlockerKind::review, "R", std::nullopt, {}));
         }},
        {"unblockingTaskLinked twice keeps the second link",
         Event::UnblockingTaskLinked{.id = eid("r"), .commandID = reduced, .at = t, .itemID = wid("work.a"),
                                     .blockedItemID = wid("work.e")},
         [](WorkspaceSnapshot& s) {
             // The map holds one blocked task for each unblocking task, so linking work.a to
             // work.e replaces its link to work.b. The stamp goes to work.a, the task that
             // unblocks, and not to work.e.
             s.unblockingLinks.insert_or_assign(wid("work.a"), wid("work.e"));
             stamp(s, "work.a");
         },
         [](WorkspaceSnapshot& s) { s.unblockingLinks.emplace(wid("work.a"), wid("work.b")); }},
        {"decisionRequested sets a decision blocker without an episode",
         Event::DecisionRequested{.id = eid("r"), .commandID = reduced, .at = t, .itemID = wid("work.b"),
                                  .reason = " Pick "},
         [](WorkspaceSnapshot& s) {
             // Fields not set here keep their defaults, so a reducer that filled in an episode
             // would fail the comparison.
             Blocker decision;
             decision.kind = BlockerKind::decision;
             decision.reason = " Pick ";
             decision.waitingSince = t;
             // Title and snippet are copies of the task's title and summary at the time of the
             // event.
             decision.title = "Task work.b";
             decision.snippet = "About work.b";
             // work.b already has a blocker, and the decision takes its place entirely. An emplace
             // here would keep the old one and make the expectation wrong.
             s.blockers.insert_or_assign(wid("work.b"), decision);
             itemIn(s, "work.b").status = WorkStatus::needsDecision;
             stamp(s, "work.b");
         }},
        {"decisionRequested for a missing task",
         Event::DecisionRequested{.id = eid("r"), .commandID = reduced, .at = t, .itemID = wid("work.zz"), .reason = "R"},
         nothing},
    };
}

// Rows for people, meetings, attachments and assumptions. The records are built once up front and
// shared by an event and its expectation, which is why those lambdas capture by value: they
// outlive this function.
std::vector<ReductionCase> recordCases() {
    auto older = attachment("attachment.0", "work.a", -9'000);
    auto same1 = attachment("attachment.1", "work.a", -600);
    // The same time as same1, so only the identifier can decide their order.
    auto twin = attachment("attachment.0a", "work.a", -600);
    // Copied from same1 with just the storage kind changed. The identifier stays the same, and
    // that is how the reducer finds the entry to replace.
    auto promoted = same1;
    promoted.storageKind = AttachmentStorageKind::remoteAvailable;
    const Person cy = person("person.cy", "Cy");
    // meeting.m exists in project(). The empty list of related tasks must win, since the record is
    // replaced and not merged.
    const Meeting meeting{.id = mid("meeting.m"), .title = "New", .effect = MeetingMomentumEffect::causingDrag,
                          .relatedItemIDs = {}, .startsAt = t, .durationMinutes = 5, .summary = ""};
    // Links a task that does not exist; the reducer stores the assumption without looking at its
    // links.
    const Assumption created = assumption("assumption.new", AssumptionState::operating(), {wid("work.zz")});
    return {
        {"personUpserted puts the person", Event::PersonUpserted{.id = eid("r"), .commandID = reduced, .at = t, .person = cy},
         [=](WorkspaceSnapshot& s) { s.people.emplace(cy.id, cy); }},
        {"meetingUpserted replaces the meeting",
         Event::MeetingUpserted{.id = eid("r"), .commandID = reduced, .at = t, .meeting = meeting},
         [=](WorkspaceSnapshot& s) { s.meetings.insert_or_assign(meeting.id, meeting); }},
        {"attachmentAdded sorts newest first, equal times by identifier",
         Event::AttachmentAdded{.id = eid("r"), .commandID = reduced, .at = t, .itemID = wid("work.a"), .attachment = twin},
         [=](WorkspaceSnapshot& s) {
             // The times are -600, -600 and -9000, so older comes last. The tie is settled by
             // identifier: attachment.0a sorts before attachment.1.
             s.attachmentsByWorkItem[wid("work.a")] = {twin, same1, older};
             stamp(s, "work.a");
         },
         [=](WorkspaceSnapshot& s) { s.attachmentsByWorkItem[wid("work.a")] = {same1, older}; }},
        {"attachmentAdded for a missing task is dropped",
         Event::AttachmentAdded{.id = eid("r"), .commandID = reduced, .at = t, .itemID = wid("work.zz"), .attachment = twin},
         nothing},
        {"attachmentStoragePromoted replaces in place",
         Event::AttachmentStoragePromoted{.id = eid("r"), .commandID = reduced, .at = t, .itemID = wid("work.a"),
                                          .attachment = promoted},
         [=](WorkspaceSnapshot& s) {
             // Still a single entry: the promoted record takes the old one's place and is not
             // added beside it.
             s.attachmentsByWorkItem[wid("work.a")] = {promoted};
             stamp(s, "work.a");
         }},
        {"attachmentRemoved of the only attachment removes the entry",
         Event::AttachmentRemoved{.id = eid("r"), .commandID = reduced, .at = t, .itemID = wid("work.a"),
                                  .attachmentID = AttachmentID{"attachment.1"}},
         [](WorkspaceSnapshot& s) {
             // The key itself has to go. An empty list left under work.a would not compare equal
             // to a map without the entry.
             s.attachmentsByWorkItem.erase(wid("work.a"));
             stamp(s, "work.a");
         }},
        {"attachmentRemoved of an unlisted attachment still stamps",
         Event::AttachmentRemoved{.id = eid("r"), .commandID = reduced, .at = t, .itemID = wid("work.a"),
                                  .attachmentID = AttachmentID{"attachment.9"}},
         [](WorkspaceSnapshot& s) { stamp(s, "work.a"); }},
        {"assumptionCreated puts the assumption whatever it links",
         Event::AssumptionCreated{.id = eid("r"), .commandID = reduced, .at = t, .assumption = created},
         [=](WorkspaceSnapshot& s) { s.assumptions.emplace(created.id, created); }},
        {"assumptionChallenged does not guard the transition",
         Event::AssumptionChallenged{.id = eid("r"), .commandID = reduced, .at = t, .assumptionID = aid("assumption.gone"),
                                     .challengeID = ChallengeID{"c"}, .type = ChallengeType::coordination,
                                     .actorID = {}, .reason = "r"},
         [](WorkspaceSnapshot& s) {
             // The state is overwritten whatever it was. The challenge identifier, actor and
             // reason do not reach the assumption and can be read only from the history.
             s.assumptions.at(aid("assumption.gone")).state = AssumptionState::challenged(ChallengeType::coordination);
         }},
        {"assumptionCommented changes nothing but the history",
         Event::AssumptionCommented{.id = eid("r"), .commandID = reduced, .at = t, .assumptionID = aid("assumption.op"),
                                    .threadEntryID = ThreadEntryID{"th"}, .actorID = {}, .comment = "hi"},
         nothing},
        {"assumptionEscalated keeps the challenge type",
         Event::AssumptionEscalated{.id = eid("r"), .commandID = reduced, .at = t, .assumptionID = aid("assumption.ch"),
                                    .actorID = {}, .note = ""},
         [](WorkspaceSnapshot& s) {
             // The event carries no type, so hard is taken from the challenged state already
             // stored. An assumption that is not challenged has no type to carry over, and the
             // next row shows that it is left alone.
             s.assumptions.at(aid("assumption.ch")).state = AssumptionState::escalated(ChallengeType::hard);
         }},
        {"assumptionEscalated leaves any other state",
         Event::AssumptionEscalated{.id = eid("r"), .commandID = reduced, .at = t, .assumptionID = aid("assumption.done"),
                                    .actorID = {}, .note = ""},
         nothing},
        {"assumptionResolved",
         Event::AssumptionResolved{.id = eid("r"), .commandID = reduced, .at = t, .assumptionID = aid("assumption.gone"),
                                   .actorID = {}, .outcome = AssumptionResolutionOutcome::changed, .note = ""},
         [](WorkspaceSnapshot& s) {
             // Only the outcome enters the state; actor and note stay in the event.
             s.assumptions.at(aid("assumption.gone")).state = AssumptionState::resolved(AssumptionResolutionOutcome::changed);
         }},
        {"assumptionExpired",
         Event::AssumptionExpired{.id = eid("r"), .commandID = reduced, .at = t, .assumptionID = aid("assumption.op"),
                                  .actorID = {}, .note = ""},
         [](WorkspaceSnapshot& s) { s.assumptions.at(aid("assumption.op")).state = AssumptionState::expired(); }},
        {"assumption events for an unknown assumption",
         Event::AssumptionExpired{.id = eid("r"), .commandID = reduced, .at = t, .assumptionID = aid("assumption.zz"),
                                  .actorID = {}, .note = ""},
         nothing},
    };
}

// Rows for loading a whole project and for an agent change that cannot be applied. In the second
// the state stays as it was, but the event is still expected in the history.
std::vector<ReductionCase> projectCases() {
    return {
        {"workspaceLoaded replaces the project and empties everything else",
         Event::WorkspaceLoaded{.id = eid("r"), .commandID = reduced, .at = t, .people = {person("person.cy", "Cy")},
                                .workItems = {task("work.x", WorkStatus::backlog)}, .meetings = {}},
         [](WorkspaceSnapshot& s) {
             // The event's lists become maps keyed by identifier, and its empty meeting list
             // empties the meetings.
             s.people = {{pid("person.cy"), person("person.cy", "Cy")}};
             s.workItems = {{wid("work.x"), task("work.x", WorkStatus::backlog)}};
             s.meetings.clear();
             s.blockers.clear();
             s.assumptions.clear();
             s.unblockingLinks.clear();
             s.attachmentsByWorkItem.clear();
             // Everything but the history is reset. runCases expects the earlier events to be kept
             // with the load appended, so the commands applied before it can still be recognised.
             s.agentWorkByItemID.clear();
         },
         [](WorkspaceSnapshot& s) {
             // Fills the agent work and the links, so that a load which forgot to clear them would
             // be noticed.
             enrolAgent(s, "work.a");
             s.unblockingLinks.emplace(wid("work.a"), wid("work.b"));
         }},
        {"an agent change the model refuses is dropped",
         Event::AgentTaskUpdated{.id = eid("r"), .commandID = reduced, .at = t, .itemID = wid("work.a"),
                                 .change = AgentTaskChange::attemptFinished("attempt.9", AgentAttemptOutcome::succeeded)},
         nothing},
    };
}

// Plays each row on two snapshots. One is changed by hand through `expect` and the other by the
// reducer, and the two must then agree part by part.
void runCases(const std::vector<ReductionCase>& cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto snapshot = project();
        if (c.prepare) c.prepare(snapshot);
        // Copied after `prepare` and before the reduction; any other order would mix the setup or
        // the event's own effect into the expectation.
        auto expected = snapshot;
        c.expect(expected);
        // Done for every row, since even an event that changes nothing, or whose change is
        // dropped, is recorded.
        expected.eventHistory.push_back(c.event);

        reducer::reduce(snapshot, c.event);
        // Comparing part by part makes a failure name the map that differs, and the checks are not
        // fatal, so one run shows all the differences. The command index is left out, as it also
        // is from snapshot equality.
        EXPECT_EQ(snapshot.people, expected.people);
        EXPECT_EQ(snapshot.workItems, expected.workItems);
        EXPECT_EQ(snapshot.blockers, expected.blockers);
        EXPECT_EQ(snapshot.meetings, expected.meetings);
        EXPECT_EQ(snapshot.assumptions, expected.assumptions);
        EXPECT_EQ(snapshot.unblockingLinks, expected.unblockingLinks);
        EXPECT_EQ(snapshot.attachmentsByWorkItem, expected.attachmentsByWorkItem);
        EXPECT_EQ(snapshot.agentWorkByItemID, expected.agentWorkByItemID);
        EXPECT_EQ(snapshot.eventHistory, expected.eventHistory);
    }
}

// One test for each table. A new table needs a line here to be run and a place in the list in
// EveryKindIsCovered to be counted.
TEST(WorkspaceReducerReductionTest, TaskEvents) { runCases(taskCases()); }
TEST(WorkspaceReducerReductionTest, DeletionEvents) { runCases(deletionCases()); }
TEST(WorkspaceReducerReductionTest, BlockerEvents) { runCases(blockerCases()); }
TEST(WorkspaceReducerReductionTest, RecordEvents) { runCases(recordCases()); }
TEST(WorkspaceReducerReductionTest, ProjectEvents) { runCases(projectCases()); }

// The reducer hands agent changes to AgentWorkState::applying and stores the result if there is
// one. Calling the model directly with the same inputs therefore gives the expected state.
TEST(WorkspaceReducerReductionTest, AgentChangesFoldThroughTheAgentStateModel) {
    auto snapshot = project();
    const auto change = AgentTaskChange::enrolled(AgentExecutor{"agent.1", "Agent", {}});
    const Event enrolled = Event::AgentTaskUpdated{.id = eid("r.1"), .commandID = reduced, .at = t,
                                                   .itemID = wid("work.zz"), .change = change};
    reducer::reduce(snapshot, enrolled);
    // The task need not exist; the revision is the event's identifier.
    const auto expected = AgentWorkState::applying(change, std::nullopt, t, "r.1");
    // Fatal, because the next line reads the value.
    ASSERT_TRUE(expected.has_value());
    // The map had no entry for work.zz, which matches the absent earlier state given to the model.
    EXPECT_EQ(snapshot.agentWorkByItemID.at(wid("work.zz")), *expected);

    // Enrolling again is refused by the model: the state stays, the event is recorded.
    const auto before = snapshot.agentWorkByItemID;
    // The same change under a new identifier. Had it been applied, the stored state would carry
    // the revision r.2 and no longer equal the copy taken before.
    const Event again = Event::AgentTaskUpdated{.id = eid("r.2"), .commandID = reduced, .at = t,
                                                .itemID = wid("work.zz"), .change = change};
    reducer::reduce(snapshot, again);
    EXPECT_EQ(snapshot.agentWorkByItemID, before);
    // The refusal does not keep the event out: the history records what happened, whether or not
    // it changed any state.
    EXPECT_EQ(snapshot.eventHistory.back(), again);
}

// Guards the tables against falling behind the event type. A kind added to WorkspaceEvent raises
// caseCount, and its flag stays false until some table has a row for it. One row is enough to set
// the flag, so this does not show that a kind's edge cases are covered.
TEST(WorkspaceReducerReductionTest, EveryKindIsCovered) {
    std::vector<bool> covered(WorkspaceEvent::caseCount, false);
    using Cases = std::vector<ReductionCase> (*)();
    // Pointers to the table functions, so each table is built afresh here and none of its rows is
    // run.
    for (const Cases cases : {Cases{&taskCases}, Cases{&deletionCases}, Cases{&blockerCases}, Cases{&recordCases},
                              Cases{&projectCases}}) {
        // The position of the event's alternative in the variant serves as the kind's number, so
        // it must lie below caseCount.
        for (const auto& c : cases()) covered[c.event.value.index()] = true;
    }
    // Not fatal, so all uncovered kinds are listed in one run. The number printed is the
    // zero-based position in the variant.
    for (std::size_t index = 0; index < covered.size(); ++index) EXPECT_TRUE(covered[index]) << "kind " << index;
}

}  // namespace workspace_reducer_reduction_tests
}  // namespace dovede
