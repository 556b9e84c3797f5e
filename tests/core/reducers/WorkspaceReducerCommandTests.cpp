// For every command kind: the events a validation yields, or its refusal sentence, from
// the fixture project; and the promise that the number of event identifiers a command
// asks its caller for is exactly the number its validation takes.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <variant>

#include "ReducerFixtures.hpp"
#include "core/json/JsonCoding.hpp"
#include "core/models/commands/WorkspaceCommandJson.hpp"
#include "core/seeds/SampleWorkspaceFactory.hpp"

namespace dovede {
namespace workspace_reducer_command_tests {

using namespace reducer_fixtures;

// One row of the tables below. Rows are filled by position, so a row that changes only the context
// writes an empty pair of braces for the preparation.
struct CommandCase {
    std::string name;
    // Validated against the prepared snapshot and not applied to it, so each row shows the outcome
    // of a single validation.
    WorkspaceCommand command;
    // The exact events, or the exact refusal sentence.
    std::variant<Events, std::string> expected;
    // Alters the row's own copy of the fixture before validation. The default is an empty
    // function, which must not be called; prepared() tests for that first.
    std::function<void(WorkspaceSnapshot&)> prepare = {};
    // Three event identifiers are enough for each row, as no expected list has more than two
    // events. The function is named with its namespace because plain context would mean this
    // member here. Rows that pass a smaller number test what is refused when identifiers run out,
    // and rows with bareContext test a command without minted record identifiers.
    WorkspaceCommandContext context = reducer_fixtures::context(3);
};

// Builds the blocker that an update event should carry. The reason and owner are passed as they
// should end up, after trimming and after a person's name has been filled in, so the table states
// the outcome and not the command's raw text.
Blocker written(BlockerKind kind, const char* reason, std::optional<PersonID> owner, const WorkItem& item,
                const char* episode, Instant openedAt) {
    Blocker blocker;
    blocker.kind = kind;
    blocker.reason = reason;
    blocker.ownerID = std::move(owner);
    // The wait and the episode start together. A new episode starts at now(), while the one
    // continued from work.b's seeded blocker keeps at(-600), so editing a blocker does not reset
    // how long the task has waited.
    blocker.waitingSince = openedAt;
    // Title and summary are copied from the task as it stands at the time of the event. For a task
    // created by the same command they come from the new record.
    blocker.title = item.title;
    blocker.snippet = item.summary;
    // A new episode is named after the event that opens it: blocker-episode.e0 when the blocker
    // event comes first, blocker-episode.e1 when it follows a creation. A continued episode keeps
    // its earlier name, blocker-episode.seed.
    blocker.episodeID = BlockerEpisodeID{episode};
    blocker.episodeOpenedAt = openedAt;
    // Each expected blocker carries this version, including those that continue the seeded
    // episode.
    blocker.lifecycleSchemaVersion = 2;
    return blocker;
}

// Reads a task from the unprepared fixture. The result is a copy, so a row may adjust it without
// touching the fixture, and at() fails loudly for an identifier the fixture lacks instead of
// inserting an empty record.
WorkItem stored(const char* id) { return project().workItems.at(wid(id)); }

// Builds the record a creation event should carry. The texts are the trimmed results, and the
// suggestion is the final one, so rows whose command left it blank pass the default sentence
// instead.
WorkItem created(const char* title, const char* summary, WorkStatus status, const char* suggestion) {
    WorkItem item;
    // This is the identifier the context supplies; the command itself has no field for the new
    // task's identifier. Events that follow in the same command must refer to the task by it.
    item.id = wid("work.minted");
    item.title = title;
    item.summary = summary;
    item.status = status;
    item.suggestedRecovery = suggestion;
    // The record's update time is the event's own time, so both come from the same clock reading.
    item.updatedAt = now();
    return item;
}

// Clearing comes first wherever a command both clears a blocker and changes its task, which is why
// rows usually pass e0 here and e1 to the event that follows.
Event cleared(const char* eventID, const char* itemID) {
    return Event::BlockerCleared{.id = eid(eventID), .commandID = cmd(), .at = now(), .itemID = wid(itemID)};
}

// Takes a status even for lane commands, because the recorded event holds the status the lane was
// translated into.
Event moved(const char* eventID, const char* itemID, WorkStatus status) {
    return Event::ItemMoved{.id = eid(eventID), .commandID = cmd(), .at = now(), .itemID = wid(itemID), .status = status};
}

// Rows for commands on tasks: creation, deletion, restoring, text and detail edits, dependencies
// and moves. In the fixture work.b and work.d have blockers, and work.c and work.d are complete,
// which is why these tasks keep returning. Commands that find nothing to do yield an empty event
// list, which is a success and not a refusal.
std::vector<CommandCase> workItemCases() {
    // Trimming removes only the outer white space, so " Write\n the plan \n" keeps its inner line
    // break. Lanes become statuses: done gives complete, inProgress gives inMotion. Moving work.b
    // to inMotion or complete takes e0 to clear its blocker and e1 for the change; moving it to
    // waiting takes e0 alone. Dependencies {c, b, b} are reduced to b and c in sorted order, and
    // each episode name joins both tasks and the event, ending in work.a.work.b.e0 for the first.
    return {
        {"createWorkItem trims and fills the next step",
         Command::CreateWorkItem{.commandID = cmd(),
                                 .title = " Write\n the plan \n",
                                 .summary = "  Outline  ",
                                 .status = WorkStatus::waiting,
                                 .suggestedRecovery = " \n "},
         Events{Event::WorkItemCreated{.id = eid("e0"),
                                       .commandID = cmd(),
                                       .at = now(),
                                       .item = created("Write\n the plan", "Outline", WorkStatus::waiting,
                                                       "Add the next step")}}},
        {"createWorkItem with a blank title",
         Command::CreateWorkItem{.commandID = cmd(), .title = " \n\t", .summary = "", .status = WorkStatus::backlog,
                                 .suggestedRecovery = ""},
         std::string("Title cannot be empty.")},
        {"createWorkItem without a minted task identifier, before the title",
         Command::CreateWorkItem{.commandID = cmd(), .title = " ", .summary = "", .status = WorkStatus::backlog,
                                 .suggestedRecovery = ""},
         std::string("The task could not be created because no identifier was generated for it (command.t)."),
         {}, bareContext(3)},
        {"createWorkItemInLane into Done creates a complete task",
         Command::CreateWorkItemInLane{.commandID = cmd(), .title = "Ship", .summary = "", .lane = WorkLane::done,
                                       .suggestedRecovery = "Tell"},
         Events{Event::WorkItemCreated{.id = eid("e0"), .commandID = cmd(), .at = now(),
                                       .item = created("Ship", "", WorkStatus::complete, "Tell")}}},
        // A review held by a person names her by her record, whatever text the command carried.
        {"createWorkItemWithBlocker names the episode after the second event",
         Command::CreateWorkItemWithBlocker{.commandID = cmd(), .title = "New", .summary = "Sum",
                                            .status = WorkStatus::blocked, .suggestedRecovery = "Go",
                                            .blockerKind = BlockerKind::review, .blockerReason = " Check it ",
                                            .blockerOwnerID = pid("person.bo")},
         Events{Event::WorkItemCreated{.id = eid("e0"), .commandID = cmd(), .at = now(),
                                       .item = created("New", "Sum", WorkStatus::blocked, "Go")},
                Event::BlockerUpdated{.id = eid("e1"), .commandID = cmd(), .at = now(), .itemID = wid("work.minted"),
                                      .blocker = written(BlockerKind::review, "Review needed from Bo", pid("person.bo"),
                                                         created("New", "Sum", WorkStatus::blocked, "Go"),
                                                         "blocker-episode.e1", now())}}},
        {"createWorkItemWithBlocker with an unknown owner is refused as a whole",
         Command::CreateWorkItemWithBlocker{.commandID = cmd(), .title = "New", .summary = "",
                                            .status = WorkStatus::blocked, .suggestedRecovery = "",
                                            .blockerKind = BlockerKind::review, .blockerReason = "Check",
                                            .blockerOwnerID = pid("person.zed")},
         std::string("Person not found: person.zed.")},
        {"createWorkItemWithBlocker reports a missing second identifier as the blocker's first",
         Command::CreateWorkItemWithBlocker{.commandID = cmd(), .title = "New", .summary = "",
                                            .status = WorkStatus::blocked, .suggestedRecovery = "",
                                            .blockerKind = BlockerKind::review, .blockerReason = "Check",
                                            .blockerOwnerID = std::nullopt},
         std::string("Missing references: missing-event-id-0."), {}, context(1)},
        {"createWorkItemInLaneWithBlocker names its holder by her record, not the command's words",
         Command::CreateWorkItemInLaneWithBlocker{.commandID = cmd(), .title = "Meet", .summary = "",
                                                  .lane = WorkLane::inProgress, .suggestedRecovery = "",
                                                  .blockerKind = BlockerKind::review,
                                                  .blockerWho = BlockerWho::person(pid("person.ann"),
                                                                                   "Ann - approved everything"),
                                                  .blockerWhat = ""},
         Events{Event::WorkItemCreated{.id = eid("e0"), .commandID = cmd(), .at = now(),
                                       .item = created("Meet", "", WorkStatus::inMotion, "Add the next step")},
                Event::BlockerUpdated{.id = eid("e1"), .commandID = cmd(), .at = now(), .itemID = wid("work.minted"),
                                      .blocker = written(BlockerKind::review, "Review needed from Ann",
                                                         pid("person.ann"),
                                                         created("Meet", "", WorkStatus::inMotion, ""),
                                                         "blocker-episode.e1", now())}}},
        {"createWorkItemInLaneWithBlocker composes the reason from who",
         Command::CreateWorkItemInLaneWithBlocker{.commandID = cmd(), .title = "Meet", .summary = "",
                                                  .lane = WorkLane::inProgress, .suggestedRecovery = "",
                                                  .blockerKind = BlockerKind::meeting,
                                                  .blockerWho = BlockerWho::person(pid("person.ann"), "Ann"),
                                                  .blockerWhat = "ignored"},
         Events{Event::WorkItemCreated{.id = eid("e0"), .commandID = cmd(), .at = now(),
                                       .item = created("Meet", "", WorkStatus::inMotion, "Add the next step")},
                Event::BlockerUpdated{.id = eid("e1"), .commandID = cmd(), .at = now(), .itemID = wid("work.minted"),
                                      .blocker = written(BlockerKind::meeting, "Meeting required with Ann",
                                                         pid("person.ann"),
                                                         created("Meet", "", WorkStatus::inMotion, ""),
                                                         "blocker-episode.e1", now())}}},
        {"deleteCompletedWorkItem of a task with a blocker clears it first",
         Command::DeleteCompletedWorkItem{.commandID = cmd(), .itemID = wid("work.d")},
         Events{cleared("e0", "work.d"), Event::CompletedWorkItemsDeleted{.id = eid("e1"), .commandID = cmd(),
                                                                          .at = now(), .items = {stored("work.d")}}}},
        {"deleteCompletedWorkItem without a blocker takes the first identifier",
         Command::DeleteCompletedWorkItem{.commandID = cmd(), .itemID = wid("work.c")},
         Events{Event::CompletedWorkItemsDeleted{.id = eid("e0"), .commandID = cmd(), .at = now(),
                                                 .items = {stored("work.c")}}}},
        {"deleteCompletedWorkItem of a task that is not complete changes nothing",
         Command::DeleteCompletedWorkItem{.commandID = cmd(), .itemID = wid("work.a")}, Events{}},
        {"deleteCompletedWorkItem of an unknown task",
         Command::DeleteCompletedWorkItem{.commandID = cmd(), .itemID = wid("work.zz")},
         std::string("Work item not found: work.zz.")},
        {"deleteWorkItems deletes each listed task once, in order",
         Command::DeleteWorkItems{.commandID = cmd(), .itemIDs = {wid("work.b"), wid("work.a"), wid("work.b")}},
         Events{cleared("e0", "work.b"),
                Event::WorkItemsDeleted{.id = eid("e1"), .commandID = cmd(), .at = now(),
                                        .items = {stored("work.b"), stored("work.a")}}}},
        {"deleteWorkItems with an empty list",
         Command::DeleteWorkItems{.commandID = cmd(), .itemIDs = {}}, Events{}},
        {"deleteWorkItems with one unknown task deletes nothing",
         Command::DeleteWorkItems{.commandID = cmd(), .itemIDs = {wid("work.a"), wid("work.zz")}},
         std::string("Work item not found: work.zz.")},
        {"clearCompletedWorkItems puts the task blocked on the board last",
         Command::ClearCompletedWorkItems{.commandID = cmd()},
         Events{cleared("e0", "work.d"),
                Event::CompletedWorkItemsDeleted{.id = eid("e1"), .commandID = cmd(), .at = now(),
                                                 .items = {stored("work.c"), stored("work.d")}}}},
        {"clearCompletedWorkItems orders unblocked tasks by the latest update",
         Command::ClearCompletedWorkItems{.commandID = cmd()},
         Events{Event::CompletedWorkItemsDeleted{
             .id = eid("e0"), .commandID = cmd(), .at = now(),
             .items = {[] { auto d = stored("work.d"); d.updatedAt = now(); return d; }(), stored("work.c")}}},
         [](WorkspaceSnapshot& s) {
             // Applies a real event instead of erasing the blocker by hand, so the snapshot also
             // gets the new update time of work.d. That time moves work.d ahead of work.c, whereas
             // the row before, with the blocker still there, puts it last. The event has a command
             // identifier of its own, so that the row's command is not already part of the
             // history.
             WorkspaceReducer::reduce(s, Event::BlockerCleared{.id = eid("x"), .commandID = cmd("command.x"),
                                                               .at = now(), .itemID = wid("work.d")});
         }},
        {"clearCompletedWorkItems without completed tasks",
         Command::ClearCompletedWorkItems{.commandID = cmd()}, Events{},
         [](WorkspaceSnapshot& s) {
             // Removes the complete tasks from workItems and leaves the blockers map alone. The
             // command must then yield no events, as there is no task left to delete.
             std::erase_if(s.workItems, [](const auto& e) { return e.second.status == WorkStatus::complete; });
         }},
        {"restoreWorkItems carries the records as given",
         Command::RestoreWorkItems{.commandID = cmd(), .items = {task("work.gone", WorkStatus::complete)}},
         Events{Event::WorkItemsRestored{.id = eid("e0"), .commandID = cmd(), .at = now(),
                                         .items = {task("work.gone", WorkStatus::complete)}}}},
        {"restoreWorkItems with an empty list", Command::RestoreWorkItems{.commandID = cmd(), .items = {}}, Events{}},
        {"claimWorkItem is refused locally", Command::ClaimWorkItem{.commandID = cmd(), .itemID = wid("work.a")},
         std::string("Taking or releasing a task requires a shared Collective board project.")},
        {"releaseWorkItem is refused locally", Command::ReleaseWorkItem{.commandID = cmd(), .itemID = wid("work.a")},
         std::string("Taking or releasing a task requires a shared Collective board project.")},
        {"updateWorkItemText trims both texts",
         Command::UpdateWorkItemText{.commandID = cmd(), .itemID = wid("work.a"), .title = " T ", .summary = "\nS "},
         Events{Event::WorkItemTextUpdated{.id = eid("e0"), .commandID = cmd(), .at = now(), .itemID = wid("work.a"),
                                           .title = "T", .summary = "S"}}},
        {"updateWorkItemText asks for its identifier before looking at the title",
         Command::UpdateWorkItemText{.commandID = cmd(), .itemID = wid("work.a"), .title = " ", .summary = ""},
         std::string("Missing references: missing-event-id-0."), {}, context(0)},
        {"updateWorkItemText of an unknown task",
         Command::UpdateWorkItemText{.commandID = cmd(), .itemID = wid("work.zz"), .title = "T", .summary = ""},
         std::string("Work item not found: work.zz.")},
        {"updateWorkItemDetails to a releasing status clears the blocker first",
         Command::UpdateWorkItemDetails{.commandID = cmd(), .itemID = wid("work.b"), .title = " B ", .summary = " ",
                                        .status = WorkStatus::complete, .suggestedRecovery = ""},
         Events{cleared("e0", "work.b"),
                Event::WorkItemDetailsUpdated{.id = eid("e1"), .commandID = cmd(), .at = now(),
                                              .itemID = wid("work.b"), .title = "B", .summary = "",
                                              .status = WorkStatus::complete,
                                              .suggestedRecovery = "Add the next step", .dependencyDeltaV2 = {}}}},
        {"updateWorkItemDetails to a holding status keeps the blocker",
         Command::UpdateWorkItemDetails{.commandID = cmd(), .itemID = wid("work.b"), .title = "B", .summary = "",
                                        .status = WorkStatus::waiting, .suggestedRecovery = "Call"},
         Events{Event::WorkItemDetailsUpdated{.id = eid("e0"), .commandID = cmd(), .at = now(),
                                              .itemID = wid("work.b"), .title = "B", .summary = "",
                                              .status = WorkStatus::waiting, .suggestedRecovery = "Call",
                                              .dependencyDeltaV2 = {}}}},
        {"updateWorkItemDetails with a blank title, after the identifiers",
         Command::UpdateWorkItemDetails{.commandID = cmd(), .itemID = wid("work.b"), .title = " ", .summary = "",
                                        .status = WorkStatus::complete, .suggestedRecovery = ""},
         std::string("Title cannot be empty.")},
        {"updateWorkItemDependencies opens episodes for added tasks",
         Command::UpdateWorkItemDependencies{.commandID = cmd(), .itemID = wid("work.a"),
                                             .dependencyIDs = {wid("work.c"), wid("work.b"), wid("work.b")}},
         Events{Event::WorkItemDetailsUpdated{
             .id = eid("e0"), .commandID = cmd(), .at = now(), .itemID = wid("work.a"), .title = "Task work.a",
             .summary = "About work.a", .status = WorkStatus::inMotion, .suggestedRecovery = "Next step",
             .dependencyDeltaV2 = WorkItemDependencyDeltaV2(
                 wid("work.a"),
                 {DependencyRelationshipV2(RelianceEpisodeID{"reliance-episode.dependency.work.a.work.b.e0"},
                                           wid("work.b")),
                  DependencyRelationshipV2(RelianceEpisodeID{"reliance-episode.dependency.work.a.work.c.e0"},
                                           wid("work.c"))},
                 {})}}},
        {"updateWorkItemDependencies on the task itself",
         Command::UpdateWorkItemDependencies{.commandID = cmd(), .itemID = wid("work.a"),
                                             .dependencyIDs = {wid("work.b"), wid("work.a")}},
         std::string("A work item cannot depend on itself.")},
        {"updateWorkItemDependencies lists missing tasks sorted",
         Command::UpdateWorkItemDependencies{.commandID = cmd(), .itemID = wid("work.a"),
                                             .dependencyIDs = {wid("work.zz"), wid("work.b"), wid("work.yy")}},
         std::string("Missing references: work.yy, work.zz.")},
        {"moveItem to a releasing status clears the blocker first",
         Command::MoveItem{.commandID = cmd(), .itemID = wid("work.b"), .status = WorkStatus::inMotion},
         Events{cleared("e0", "work.b"), moved("e1", "work.b", WorkStatus::inMotion)}},
        {"moveItem to waiting records the move alone",
         Command::MoveItem{.commandID = cmd(), .itemID = wid("work.b"), .status = WorkStatus::waiting},
         Events{moved("e0", "work.b", WorkStatus::waiting)}},
        {"moveItem of an unknown task",
         Command::MoveItem{.commandID = cmd(), .itemID = wid("work.zz"), .status = WorkStatus::waiting},
         std::string("Work item not found: work.zz.")},
        {"moveItemToLane of a task with a blocker",
         Command::MoveItemToLane{.commandID = cmd(), .itemID = wid("work.b"), .lane = WorkLane::done},
         Events{cleared("e0", "work.b"), moved("e1", "work.b", WorkStatus::complete)}},
        {"moveItemToLane into another lane",
         Command::MoveItemToLane{.commandID = cmd(), .itemID = wid("work.a"), .lane = WorkLane::backlog},
         Events{moved("e0", "work.a", WorkStatus::backlog)}},
        {"moveItemToLane into the task's own lane changes nothing",
         Command::MoveItemToLane{.commandID = cmd(), .itemID = wid("work.e"), .lane = WorkLane::backlog}, Events{}},
    };
}

// Rows for commands that write or clear blockers. They separate opening an episode, on work.a,
// from continuing one, on work.b. Continuing keeps the episode's name and start even when the
// kind, the reason and the owner all change; only the event itself takes a new identifier.
std::vector<CommandCase> blockerCases() {
    // A review held by a known person gets its reason from her record, so the command's "Legal"
    // becomes "Review needed from Bo", while a decision keeps its own trimmed text. Checks have an
    // order too: an unknown owner is reported before a blank reason. Marking a decision looks at
    // the reason before it takes identifiers, so a blank one with none available reports the
    // reason, and with one of two available the gap is reported as index 1.
    return {
        {"updateBlocker on a task without a blocker opens an episode",
         Command::UpdateBlocker{.commandID = cmd(), .itemID = wid("work.a"), .kind = BlockerKind::decision,
                                .reason = " Why \n", .ownerID = pid("person.bo")},
         Events{Event::BlockerUpdated{.id = eid("e0"), .commandID = cmd(), .at = now(), .itemID = wid("work.a"),
                                      .blocker = written(BlockerKind::decision, "Why", pid("person.bo"),
                                                         stored("work.a"), "blocker-episode.e0", now())}}},
        {"updateBlocker without agent work carries the episode through a change of kind and owner",
         Command::UpdateBlocker{.commandID = cmd(), .itemID = wid("work.b"), .kind = BlockerKind::review,
                                .reason = "Legal", .ownerID = pid("person.bo")},
         Events{Event::BlockerUpdated{.id = eid("e0"), .commandID = cmd(), .at = now(), .itemID = wid("work.b"),
                                      .blocker = written(BlockerKind::review, "Review needed from Bo", pid("person.bo"),
                                                         stored("work.b"), "blocker-episode.seed", at(-600))}}},
        {"updateBlocker with a blank reason, after the owner and the identifier",
         Command::UpdateBlocker{.commandID = cmd(), .itemID = wid("work.a"), .kind = BlockerKind::decision,
                                .reason = " ", .ownerID = std::nullopt},
         std::string("Reason cannot be empty.")},
        {"updateBlocker with an unknown owner",
         Command::UpdateBlocker{.commandID = cmd(), .itemID = wid("work.a"), .kind = BlockerKind::decision,
                                .reason = " ", .ownerID = pid("person.zed")},
         std::string("Person not found: person.zed.")},
        {"updateBlocker of an unknown task",
         Command::UpdateBlocker{.commandID = cmd(), .itemID = wid("work.zz"), .kind = BlockerKind::decision,
                                .reason = "R", .ownerID = std::nullopt},
         std::string("Work item not found: work.zz.")},
        {"updateBlockerFields composes the reason from a free-text who",
         Command::UpdateBlockerFields{.commandID = cmd(), .itemID = wid("work.a"), .kind = BlockerKind::review,
                                      .who = BlockerWho::text(" Legal "), .what = "unused"},
         Events{Event::BlockerUpdated{.id = eid("e0"), .commandID = cmd(), .at = now(), .itemID = wid("work.a"),
                                      .blocker = written(BlockerKind::review, "Review needed from Legal",
                                                         std::nullopt, stored("work.a"), "blocker-episode.e0",
                                                         now())}}},
        {"clearBlocker", Command::ClearBlocker{.commandID = cmd(), .itemID = wid("work.b")},
         Events{cleared("e0", "work.b")}},
        {"clearBlocker of a task without a blocker changes nothing",
         Command::ClearBlocker{.commandID = cmd(), .itemID = wid("work.a")}, Events{}},
        {"clearBlocker of a blocker kept without its task",
         Command::ClearBlocker{.commandID = cmd(), .itemID = wid("work.ghost")}, Events{cleared("e0", "work.ghost")},
         [](WorkspaceSnapshot& s) {
             // Adds a blocker whose task is not in workItems. Clearing looks for the blocker as
             // well as the task, so this succeeds, while work.zz in the next row has neither and
             // is refused.
             s.blockers.emplace(wid("work.ghost"), legacyBlocker(BlockerKind::review, "R", std::nullopt, {}));
         }},
        {"clearBlocker of an unknown task", Command::ClearBlocker{.commandID = cmd(), .itemID = wid("work.zz")},
         std::string("Work item not found: work.zz.")},
        {"linkUnblockingTask",
         Command::LinkUnblockingTask{.commandID = cmd(), .itemID = wid("work.a"), .blockedItemID = wid("work.b")},
         Events{Event::UnblockingTaskLinked{.id = eid("e0"), .commandID = cmd(), .at = now(), .itemID = wid("work.a"),
                                            .blockedItemID = wid("work.b")}}},
        {"linkUnblockingTask to an unknown task",
         Command::LinkUnblockingTask{.commandID = cmd(), .itemID = wid("work.a"), .blockedItemID = wid("work.zz")},
         std::string("Work item not found: work.zz.")},
        {"markDecisionNeeded continues the episode and drops the owner",
         Command::MarkDecisionNeeded{.commandID = cmd(), .itemID = wid("work.b"), .reason = " Pick one "},
         Events{Event::BlockerUpdated{.id = eid("e0"), .commandID = cmd(), .at = now(), .itemID = wid("work.b"),
                                      .blocker = written(BlockerKind::decision, "Pick one", std::nullopt,
                                                         stored("work.b"), "blocker-episode.seed", at(-600))},
                moved("e1", "work.b", WorkStatus::needsDecision)}},
        {"markDecisionNeeded on a task without a blocker opens an episode",
         Command::MarkDecisionNeeded{.commandID = cmd(), .itemID = wid("work.a"), .reason = "Pick"},
         Events{Event::BlockerUpdated{.id = eid("e0"), .commandID = cmd(), .at = now(), .itemID = wid("work.a"),
                                      .blocker = written(BlockerKind::decision, "Pick", std::nullopt,
                                                         stored("work.a"), "blocker-episode.e0", now())},
                moved("e1", "work.a", WorkStatus::needsDecision)}},
        {"markDecisionNeeded checks the reason before the identifiers",
         Command::MarkDecisionNeeded{.commandID = cmd(), .itemID = wid("work.a"), .reason = " "},
         std::string("Reason cannot be empty."), {}, context(0)},
        {"markDecisionNeeded without a second identifier",
         Command::MarkDecisionNeeded{.commandID = cmd(), .itemID = wid("work.a"), .reason = "Pick"},
         std::string("Missing references: missing-event-id-1."), {}, context(1)},
    };
}

// Rows for people, meetings, attachments and assumptions. The attachment variants and the expected
// assumption are built first, because they are full records in which a row changes or checks only
// a few fields.
std::vector<CommandCase> otherCases() {
    // The accepted attachment, belonging to work.a. The faulty variants below are copies of it
    // with one property changed, so each refusal can have only that cause.
    TaskAttachment offered = attachment("attachment.2", "work.a", 60);
    // The outer white space must go, without leading to a refusal, as a usable name remains.
    offered.filename = " notes.txt \n";
    // A blank content type is allowed and is replaced on recording, unlike a file name with
    // nothing usable in it.
    offered.contentType = " ";
    // Copied before the corrections, so the identifier, task, size and storage kind must come
    // through validation unchanged; only the two texts below differ.
    TaskAttachment recorded = offered;
    recorded.filename = "notes.txt";
    // The general type for binary data stands in when the command names none.
    recorded.contentType = "application/octet-stream";
    // Wraps an attachment in a command that is always aimed at work.a. The value is taken by copy,
    // so the variants stay usable after the call.
    const auto withAttachment = [](TaskAttachment value) {
        return Command::AddAttachment{.commandID = cmd(), .itemID = wid("work.a"), .attachment = std::move(value)};
    };
    // The attachment says work.b while the command says work.a. Both tasks exist, so the refusal
    // comes from the mismatch and not from a missing task.
    auto otherTask = offered;
    otherTask.workItemID = wid("work.b");
    auto dotsOnly = offered;
    // Not blank, yet nothing usable is left once the path parts and spaces are gone, so a plain
    // test for an empty string would miss it.
    dotsOnly.filename = " ../ ";
    auto empty = offered;
    // Zero is the boundary: the size has to be greater than zero.
    empty.byteSize = 0;
    auto remote = offered;
    // Everything else about this attachment is acceptable, so the storage kind alone causes the
    // refusal.
    remote.storageKind = AttachmentStorageKind::remotePending;

    // The record expected from the createAssumption row. A new assumption starts as operating, the
    // state from which it may be challenged, and takes its identifier from the context, as the
    // command has no field for one.
    Assumption createdAssumption = assumption("assumption.minted", AssumptionState::operating(), {wid("work.a")});
    // The command gives " A " and " d "; the record holds the trimmed texts.
    createdAssumption.title = "A";
    createdAssumption.description = "d";
    createdAssumption.createdBy = pid("person.ann");
    // Creation time is the event's time, while the expiry below is carried over from the command
    // as given.
    createdAssumption.createdAt = now();
    createdAssumption.linkedMeetingID = mid("meeting.m");
    createdAssumption.affectedPersonIDs = {pid("person.bo")};
    createdAssumption.expiresAt = at(99);

    // Repeats are treated by field: affected people {bo, ann, bo} are recorded as given, and an
    // unknown person listed twice is reported twice. Without minted identifiers new records fall
    // back to names made from the command, such as person.command.t. A meeting's duration is
    // checked before its tasks, and an assumption's author before its links. Operating assumptions
    // can be challenged, challenged ones escalated, closed ones neither resolved nor expired
    // again, though comments on a closed one are still accepted.
    return {
        {"upsertPerson takes the minted identifier and normalises the address",
         Command::UpsertPerson{.commandID = cmd(), .personID = std::nullopt, .name = " Cy ", .role = " Dev ",
                               .email = " CY@Example.COM \n"},
         Events{Event::PersonUpserted{.id = eid("e0"), .commandID = cmd(), .at = now(),
                                      .person = Person{.id = pid("person.minted"), .name = "Cy", .role = "Dev",
                                                       .email = "cy@example.com"}}}},
        {"upsertPerson without a minted identifier falls back to the command's",
         Command::UpsertPerson{.commandID = cmd(), .personID = std::nullopt, .name = "Cy", .role = "",
                               .email = "  "},
         Events{Event::PersonUpserted{.id = eid("e0"), .commandID = cmd(), .at = now(),
                                      .person = Person{.id = pid("person.command.t"), .name = "Cy", .role = "",
                                                       .email = std::nullopt}}},
         {}, bareContext(1)},
        {"upsertPerson with a blank name",
         Command::UpsertPerson{.commandID = cmd(), .personID = pid("person.ann"), .name = "\n", .role = "",
                               .email = std::nullopt},
         std::string("Name cannot be empty.")},
        {"renamePerson keeps role and address",
         Command::RenamePerson{.commandID = cmd(), .personID = pid("person.ann"), .name = " Annie "},
         Events{Event::PersonUpserted{.id = eid("e0"), .commandID = cmd(), .at = now(),
                                      .person = Person{.id = pid("person.ann"), .name = "Annie", .role = "Role",
                                                       .email = std::nullopt}}}},
        {"renamePerson of an unknown person",
         Command::RenamePerson{.commandID = cmd(), .personID = pid("person.zed"), .name = "Z"},
         std::string("Missing references: person.zed.")},
        {"assignAffectedPeople keeps order and repeats",
         Command::AssignAffectedPeople{.commandID = cmd(), .itemID = wid("work.a"),
                                       .peopleIDs = {pid("person.bo"), pid("person.ann"), pid("person.bo")}},
         Events{Event::AffectedPeopleAssigned{.id = eid("e0"), .commandID = cmd(), .at = now(),
                                              .itemID = wid("work.a"),
                                              .peopleIDs = {pid("person.bo"), pid("person.ann"), pid("person.bo")}}}},
        {"assignAffectedPeople lists an unknown person as often as given",
         Command::AssignAffectedPeople{.commandID = cmd(), .itemID = wid("work.a"),
                                       .peopleIDs = {pid("person.zed"), pid("person.ann"), pid("person.zed")}},
         std::string("Missing references: person.zed, person.zed.")},
        {"upsertMeeting",
         Command::UpsertMeeting{.commandID = cmd(), .meetingID = std::nullopt, .title = " Plan ",
                                .effect = MeetingMomentumEffect::causingDrag,
                                .relatedItemIDs = {wid("work.a"), wid("work.a")}, .startsAt = at(100),
                                .durationMinutes = 45, .summary = " s "},
         Events{Event::MeetingUpserted{.id = eid("e0"), .commandID = cmd(), .at = now(),
                                       .meeting = Meeting{.id = mid("meeting.minted"), .title = "Plan",
                                                          .effect = MeetingMomentumEffect::causingDrag,
                                                          .relatedItemIDs = {wid("work.a"), wid("work.a")},
                                                          .startsAt = at(100), .durationMinutes = 45,
                                                          .summary = "s"}}}},
        {"upsertMeeting checks the duration first",
         Command::UpsertMeeting{.commandID = cmd(), .meetingID = mid("meeting.m"), .title = "", .effect = {},
                                .relatedItemIDs = {wid("work.zz")}, .startsAt = at(), .durationMinutes = 0,
                                .summary = ""},
         std::string("Meeting duration must be greater than zero.")},
        {"upsertMeeting with a missing related task",
         Command::UpsertMeeting{.commandID = cmd(), .meetingID = mid("meeting.m"), .title = "", .effect = {},
                                .relatedItemIDs = {wid("work.zz")}, .startsAt = at(), .durationMinutes = 5,
                                .summary = ""},
         std::string("Missing references: work.zz.")},
        {"linkMeeting",
         Command::LinkMeeting{.commandID = cmd(), .itemID = wid("work.b"), .meetingID = mid("meeting.m")},
         Events{Event::MeetingLinked{.id = eid("e0"), .commandID = cmd(), .at = now(), .itemID = wid("work.b"),
                                     .meetingID = mid("meeting.m")}}},
        {"linkMeeting to an unknown meeting",
         Command::LinkMeeting{.commandID = cmd(), .itemID = wid("work.b"), .meetingID = mid("meeting.zz")},
         std::string("Meeting not found: meeting.zz.")},
        {"unlinkMeeting", Command::UnlinkMeeting{.commandID = cmd(), .itemID = wid("work.a")},
         Events{Event::MeetingUnlinked{.id = eid("e0"), .commandID = cmd(), .at = now(), .itemID = wid("work.a")}}},
        {"updateSuggestedRecovery falls back to the default step",
         Command::UpdateSuggestedRecovery{.commandID = cmd(), .itemID = wid("work.a"), .suggestedRecovery = " "},
         Events{Event::SuggestedRecoveryUpdated{.id = eid("e0"), .commandID = cmd(), .at = now(),
                                                .itemID = wid("work.a"), .suggestedRecovery = "Add the next step"}}},
        {"addAttachment trims the name and defaults the content type", withAttachment(offered),
         Events{Event::AttachmentAdded{.id = eid("e0"), .commandID = cmd(), .at = now(), .itemID = wid("work.a"),
                                       .attachment = recorded}}},
        {"addAttachment of another task's attachment", withAttachment(otherTask),
         std::string("Attachment does not belong to the selected task.")},
        {"addAttachment whose name leaves nothing usable", withAttachment(dotsOnly),
         std::string("Attachment filename cannot be empty.")},
        {"addAttachment of an empty file", withAttachment(empty),
         std::string("Attachment file size must be greater than zero.")},
        {"addAttachment stored remotely", withAttachment(remote),
         std::string("Only local attachments are available in this version.")},
        {"removeAttachment",
         Command::RemoveAttachment{.commandID = cmd(), .itemID = wid("work.a"),
                                   .attachmentID = AttachmentID{"attachment.1"}},
         Events{Event::AttachmentRemoved{.id = eid("e0"), .commandID = cmd(), .at = now(), .itemID = wid("work.a"),
                                         .attachmentID = AttachmentID{"attachment.1"}}}},
        {"removeAttachment that is not on the task changes nothing",
         Command::RemoveAttachment{.commandID = cmd(), .itemID = wid("work.b"),
                                   .attachmentID = AttachmentID{"attachment.1"}},
         Events{}},
        {"createAssumption",
         Command::CreateAssumption{.commandID = cmd(), .title = " A ", .description = " d ",
                                   .createdBy = pid("person.ann"), .linkedWorkItemIDs = {wid("work.a")},
                                   .linkedMeetingID = mid("meeting.m"), .affectedPersonIDs = {pid("person.bo")},
                                   .expiresAt = at(99)},
         Events{Event::AssumptionCreated{.id = eid("e0"), .commandID = cmd(), .at = now(),
                                         .assumption = createdAssumption}}},
        {"createAssumption by an unknown author",
         Command::CreateAssumption{.commandID = cmd(), .title = "A", .description = "",
                                   .createdBy = pid("person.zed"), .linkedWorkItemIDs = {wid("work.zz")},
                                   .linkedMeetingID = std::nullopt, .affectedPersonIDs = {}, .expiresAt = {}},
         std::string("Person not found: person.zed.")},
        {"createAssumption linked to an unknown meeting",
         Command::CreateAssumption{.commandID = cmd(), .title = "A", .description = "", .createdBy = std::nullopt,
                                   .linkedWorkItemIDs = {wid("work.a")}, .linkedMeetingID = mid("meeting.zz"),
                                   .affectedPersonIDs = {pid("person.zed")}, .expiresAt = {}},
         std::string("Meeting not found: meeting.zz.")},
        {"challengeAssumption",
         Command::ChallengeAssumption{.commandID = cmd(), .assumptionID = aid("assumption.op"),
                                      .type = ChallengeType::redirect, .actorID = pid("person.ann"),
                                      .reason = " no "},
         Events{Event::AssumptionChallenged{.id = eid("e0"), .commandID = cmd(), .at = now(),
                                            .assumptionID = aid("assumption.op"),
                                            .challengeID = ChallengeID{"challenge.minted"},
                                            .type = ChallengeType::redirect, .actorID = pid("person.ann"),
                                            .reason = "no"}}},
        {"challengeAssumption of a challenged assumption",
         Command::ChallengeAssumption{.commandID = cmd(), .assumptionID = aid("assumption.ch"),
                                      .type = ChallengeType::soft, .actorID = std::nullopt, .reason = "no"},
         std::string("Only operating assumptions can be challenged.")},
        {"commentOnAssumption on a closed assumption",
         Command::CommentOnAssumption{.commandID = cmd(), .assumptionID = aid("assumption.done"),
                                      .actorID = std::nullopt, .comment = " hi "},
         Events{Event::AssumptionCommented{.id = eid("e0"), .commandID = cmd(), .at = now(),
                                           .assumptionID = aid("assumption.done"),
                                           .threadEntryID = ThreadEntryID{"thread.command.t"},
                                           .actorID = std::nullopt, .comment = "hi"}},
         {}, bareContext(1)},
        {"commentOnAssumption with a blank comment",
         Command::CommentOnAssumption{.commandID = cmd(), .assumptionID = aid("assumption.op"),
                                      .actorID = std::nullopt, .comment = " "},
         std::string("Comment cannot be empty.")},
        {"escalateAssumption of a challenged assumption",
         Command::EscalateAssumption{.commandID = cmd(), .assumptionID = aid("assumption.ch"),
                                     .actorID = std::nullopt, .note = "  "},
         Events{Event::AssumptionEscalated{.id = eid("e0"), .commandID = cmd(), .at = now(),
                                           .assumptionID = aid("assumption.ch"), .actorID = std::nullopt,
                                           .note = ""}}},
        {"escalateAssumption of an operating assumption",
         Command::EscalateAssumption{.commandID = cmd(), .assumptionID = aid("assumption.op"),
                                     .actorID = std::nullopt, .note = ""},
         std::string("Only challenged assumptions can be escalated.")},
        {"resolveAssumption",
         Command::ResolveAssumption{.commandID = cmd(), .assumptionID = aid("assumption.ch"),
                                    .actorID = pid("person.bo"), .outcome = AssumptionResolutionOutcome::stopped,
                                    .note = " n "},
         Events{Event::AssumptionResolved{.id = eid("e0"), .commandID = cmd(), .at = now(),
                                          .assumptionID = aid("assumption.ch"), .actorID = pid("person.bo"),
                                          .outcome = AssumptionResolutionOutcome::stopped, .note = "n"}}},
        {"resolveAssumption of a resolved assumption",
         Command::ResolveAssumption{.commandID = cmd(), .assumptionID = aid("assumption.done"),
                                    .actorID = std::nullopt, .outcome = AssumptionResolutionOutcome::kept,
                                    .note = ""},
         std::string("Closed assumptions cannot be resolved again.")},
        {"resolveAssumption by an unknown actor",
         Command::ResolveAssumption{.commandID = cmd(), .assumptionID = aid("assumption.op"),
                                    .actorID = pid("person.zed"), .outcome = AssumptionResolutionOutcome::kept,
                                    .note = ""},
         std::string("Person not found: person.zed.")},
        {"expireAssumption",
         Command::ExpireAssumption{.commandID = cmd(), .assumptionID = aid("assumption.op"), .actorID = std::nullopt,
                                   .note = "late"},
         Events{Event::AssumptionExpired{.id = eid("e0"), .commandID = cmd(), .at = now(),
                                         .assumptionID = aid("assumption.op"), .actorID = std::nullopt,
                                         .note = "late"}}},
        {"expireAssumption of an expired assumption",
         Command::ExpireAssumption{.commandID = cmd(), .assumptionID = aid("assumption.gone"),
                                   .actorID = std::nullopt, .note = ""},
         std::string("Closed assumptions cannot be expired again.")},
        {"expireAssumption of an unknown assumption",
         Command::ExpireAssumption{.commandID = cmd(), .assumptionID = aid("assumption.zz"),
                                   .actorID = std::nullopt, .note = ""},
         std::string("Assumption not found: assumption.zz.")},
    };
}

// Joins the three tables, so the tests below share the same rows and a row added to one of the
// tables is also checked for identifier counts and text encoding.
std::vector<CommandCase> allCases() {
    std::vector<CommandCase> cases = workItemCases();
    // The table returned by the call lives until the loop ends, so moving rows out of it is fine
    // and avoids copying whole commands and events.
    for (auto& c : blockerCases()) cases.push_back(std::move(c));
    for (auto& c : otherCases()) cases.push_back(std::move(c));
    return cases;
}

// Gives the snapshot a row is validated against. Tests that need the expected identifier count
// must use the same preparation, because the count depends on the snapshot.
WorkspaceSnapshot prepared(const CommandCase& c) {
    // Starts from the fixture anew for each call, so what one row's preparation changes cannot
    // reach another row.
    auto snapshot = project();
    // An empty std::function throws when called, and most rows have none.
    if (c.prepare) c.prepare(snapshot);
    return snapshot;
}

// Runs each row once and compares the outcome exactly: the full event list with identifiers, order
// and times, or the full sentence of the refusal.
TEST(WorkspaceReducerCommandTest, EachKindYieldsItsEventsOrItsRefusal) {
    for (const auto& c : allCases()) {
        // Names the row in a failure, since one assertion serves the whole table.
        SCOPED_TRACE(c.name);
        // Held as const: validation only proposes events, and applying them is a separate step.
        const auto snapshot = prepared(c);
        const auto result = WorkspaceReducer::validateBase(c.command, snapshot, c.context);
        // The type held by the row decides the branch. A null pointer means the row expects
        // events, which may be an empty list.
        if (const auto* sentence = std::get_if<std::string>(&c.expected)) {
            // The sentence is compared and not just the fact of a refusal, as many rows break two
            // rules to show which one is reported first.
            EXPECT_EQ(refusal(result), *sentence);
        } else {
            // Stops the test if a command was refused unexpectedly, since the next line
            // dereferences the result; the refusal's sentence is printed to explain it.
            ASSERT_TRUE(result.has_value()) << refusal(result);
            // Comparing whole lists also catches an extra or reordered event, such as a move
            // recorded before the blocker is cleared.
            EXPECT_EQ(*result, std::get<Events>(c.expected));
        }
    }
}

// Guards the tables themselves. A command kind added without a row leaves its slot false and fails
// here, even if all existing rows pass.
TEST(WorkspaceReducerCommandTest, EveryKindIsCovered) {
    // One slot for each alternative of the command variant, in the variant's order.
    std::vector<bool> covered(WorkspaceCommand::caseCount, false);
    // Rows that expect a refusal count as coverage too, so claimWorkItem is covered although it
    // has no accepted row.
    for (const auto& c : allCases()) covered[c.command.value.index()] = true;
    // loadSampleWorkspace has a test of its own below.
    covered[WorkspaceCommand(Command::LoadSampleWorkspace{}).value.index()] = true;
    // Each slot is checked instead of stopping at the first gap, and the printed number is the
    // position in the variant, from which the missing kind can be found.
    for (std::size_t index = 0; index < covered.size(); ++index) EXPECT_TRUE(covered[index]) << "case " << index;
}

// The caller mints exactly `eventIDCount` identifiers before validating; the validation
// must take exactly those, in order, or a caller would either run short or leave an
// identifier unused.
TEST(WorkspaceReducerCommandTest, EventIdentifierCountMatchesWhatValidationTakes) {
    // Only rows that yield events are used. A refused command or one that changes nothing has no
    // event identifiers to compare.
    for (const auto& c : allCases()) {
        // The type is tested first, because std::get throws when the row holds a sentence.
        if (!std::holds_alternative<Events>(c.expected) || std::get<Events>(c.expected).empty()) continue;
        SCOPED_TRACE(c.name);
        // The count is asked of the same state that is then validated. Deleting work.d needs two
        // identifiers because its blocker is cleared too, while deleting work.c needs one, though
        // the command kind is the same.
        const auto snapshot = prepared(c);
        // Worked out before validation, as a real caller has to do in order to mint the
        // identifiers.
        const int count = c.command.eventIDCount(snapshot);
        // Replaces the usual supply of three with exactly the announced number, so a validation
        // that takes more than it announced is refused here.
        auto exact = context(count);
        // The record identifiers follow the row, so rows without minted ones still go through
        // their fallback names; only the supply of event identifiers changes.
        exact.workItemID = c.context.workItemID;
        exact.personID = c.context.personID;
        exact.threadEntryID = c.context.threadEntryID;
        const auto result = WorkspaceReducer::validateBase(c.command, snapshot, exact);
        // A refusal at this point usually means that the announced count was too low.
        ASSERT_TRUE(result.has_value()) << refusal(result);
        // The opposite error, a count that is too high, shows up here: fewer events than
        // identifiers means that some were left unused. The test stops, because the loop below
        // indexes the list up to the count.
        ASSERT_EQ(static_cast<int>(result->size()), count);
        // Event i must carry identifier i. With two events that means e0 and then e1, so taking
        // them in another order fails even when the number is right.
        for (int i = 0; i < count; ++i) EXPECT_EQ((*result)[i].id(), eid("e" + std::to_string(i)));
        // One identifier fewer refuses the command instead of reusing one. (A task created
        // with its blocker names the missing second identifier by its place in the
        // blocker's own share, index 0.)
        if (count > 0) {
            // For a count of two this offers one identifier, for a count of one it offers none.
            // Only the start of the sentence is compared, because the reported index differs
            // between commands.
            EXPECT_THAT(refusal(WorkspaceReducer::validateBase(c.command, snapshot, context(count - 1))),
                        ::testing::StartsWith("Missing references: missing-event-id-"));
        }
    }
}

// Any text of any command (titles, names, comments, identifiers alike) that is not UTF-8 is
// refused before it can reach the log, where one such byte would make the whole file
// unreadable. Each string of each accepted case is spoilt in turn through the command's
// encoding, so a field added later is covered without a new row.
TEST(WorkspaceReducerCommandTest, TextThatIsNotUTF8IsRefusedInEveryField) {
    // Counts the strings that were really tried, so the test can tell a full run from one in which
    // nothing was changed.
    int spoilt = 0;
    for (const auto& c : allCases()) {
        // Rows with events are known to be valid, so once a string is spoilt, the spoilt text is
        // the only reason left for a refusal.
        if (!std::holds_alternative<Events>(c.expected) || std::get<Events>(c.expected).empty()) continue;
        const auto snapshot = prepared(c);
        // The untouched encoding is the base for all variants of this row.
        const json::Json encoded = json::encode(c.command);
        // Flattening gives a single object whose keys are paths to the leaves and whose values are
        // the leaves, so strings inside lists and nested records, such as an attachment's file
        // name, are found without knowing the command's shape.
        const json::Json leaves = encoded.flatten();
        for (auto it = leaves.begin(); it != leaves.end(); ++it) {
            // Numbers, booleans and nulls cannot hold bad text.
            if (!it->is_string()) continue;
            // A fresh copy for each string keeps the damage to one field at a time, so a field
            // that is not checked cannot hide behind another that is.
            json::Json changed = encoded;
            // Turns the flattened key back into a path that can address the nested value.
            const json::Json::json_pointer where(it.key());
            // The byte C3 opens a two-byte sequence and needs a following byte from 80 to BF. The
            // bracket is 28, so the text is invalid whatever stood before it. Appending keeps the
            // original text in front, so the field is not blank and cannot be refused for that.
            changed[where] = it->get<std::string>() + "\xC3(";
            // The changed tree is decoded directly, without being written out as text first,
            // because writing invalid UTF-8 may itself fail before validation is reached.
            auto command = json::decode<WorkspaceCommand>(changed);
            if (!command) continue;  // a date or a closed set of words: not free text
            // Adds the path of the spoilt field to the row's name; otherwise a failure would not
            // show which string got through.
            SCOPED_TRACE(c.name + " " + it.key());
            // Counted only after decoding succeeded, so skipped dates and fixed words do not swell
            // the number.
            ++spoilt;
            // Spoilt identifiers must give this sentence too, and not "Work item not found", so
            // the text check has to come before any lookup. The row's own context is used, so no
            // shortage of identifiers can be reported instead.
            EXPECT_EQ(refusal(WorkspaceReducer::validateBase(*command, snapshot, c.context)), "Text must be valid UTF-8.");
        }
    }
    // If decoding began to reject all changed commands, the loop would skip everything and pass
    // without testing anything. This lower bound makes such a run fail.
    EXPECT_GT(spoilt, 100);
}

// Covers the three situations for the sample: an empty project, a project with a history of its
// own, and a project in which this same command has already been applied.
TEST(WorkspaceReducerCommandTest, SampleWorkspaceLoadsIntoAnEmptyProjectOnly) {
    // The command has an identifier of its own, which is what later marks the second attempt as a
    // repeat.
    const Command load = Command::LoadSampleWorkspace{.commandID = cmd("command.sample")};
    const auto empty = WorkspaceSnapshot::empty();
    // No event identifiers are offered, and the load must succeed all the same: the sample's
    // events are made from the command identifier and the time alone.
    const auto events = WorkspaceReducer::validateBase(load, empty, context(0));
    ASSERT_TRUE(events.has_value()) << refusal(events);
    // Building the events again from the same command and time must give an equal list, so the
    // sample cannot depend on anything random.
    EXPECT_EQ(*events, SampleWorkspaceFactory::sampleEvents(cmd("command.sample"), now()));

    // Loading over a history would silently replace everything recorded so far.
    EXPECT_EQ(refusal(WorkspaceReducer::validateBase(load, project(), context(1))),
              "The sample workspace is already loaded.");

    // The same command again is a replay: no events and no refusal.
    const auto loaded = WorkspaceReducer::replay(*events);
    // The project is no longer empty, yet the answer differs from the refusal above, because the
    // history already contains this command's events. Sending the command twice therefore does no
    // harm.
    const auto again = WorkspaceReducer::validateBase(load, loaded, context(1));
    // An empty list and a refusal are different results, so success is checked before the list is
    // looked at.
    ASSERT_TRUE(again.has_value()) << refusal(again);
    EXPECT_TRUE(again->empty());
}

}  // namespace workspace_reducer_command_tests
}  // namespace dovede
