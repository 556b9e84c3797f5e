#pragma once

#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/models/agents/reports/AgentTaskValidationError.hpp"
#include "core/models/assumptions/Assumption.hpp"
#include "core/models/assumptions/AssumptionID.hpp"
#include "core/models/assumptions/AssumptionResolutionOutcome.hpp"
#include "core/models/attachments/AttachmentID.hpp"
#include "core/models/blockers/BlockerKind.hpp"
#include "core/models/assumptions/ChallengeType.hpp"
#include "core/models/commands/CommandValidationError.hpp"
#include "core/models/introduction/IntroductionSeedCommand.hpp"
#include "core/models/blockers/Meeting.hpp"
#include "core/models/blockers/MeetingID.hpp"
#include "core/models/people/Person.hpp"
#include "core/models/people/PersonID.hpp"
#include "core/models/blockers/RelianceEpisodeID.hpp"
#include "core/models/attachments/TaskAttachment.hpp"
#include "core/models/workspace/WorkItem.hpp"
#include "core/models/blockers/WorkItemDependencyDeltaV2.hpp"
#include "core/models/workspace/WorkItemID.hpp"
#include "core/models/workspace/WorkStatus.hpp"
#include "core/models/commands/WorkspaceCommand.hpp"
#include "core/models/commands/WorkspaceCommandContext.hpp"
#include "core/models/commands/WorkspaceCommandID.hpp"
#include "core/models/events/WorkspaceEvent.hpp"
#include "core/models/events/WorkspaceEventID.hpp"
#include "core/models/workspace/WorkspaceSnapshot.hpp"
#include "core/reducers/WorkspaceValidationError.hpp"
#include "core/support/time/Instant.hpp"

// The one road by which a project changes. Validation turns a command and the project's
// snapshot into the events that record the change, or refuses it with a sentence, and
// never touches the snapshot; reduction folds one event into a snapshot and never fails
// and never reads a clock; replay folds a whole list from the empty snapshot. Everything
// here is a pure function of its arguments.
namespace dovede {
class WorkspaceIDGenerating;
}

namespace dovede::WorkspaceReducer {

using Events = std::vector<WorkspaceEvent>;
template <typename T>
using Result = std::expected<T, CommandValidationError>;

// ---- Frame ---------------------------------------------------------------------------

// The command's events before the agent task legacy policy. A command whose identifier
// already occurs in the history yields no events (first, before every rule), as does a
// command that changes nothing; otherwise the rule of its kind decides.
Result<Events> validateBase(const WorkspaceCommand& command, const WorkspaceSnapshot& snapshot,
                            const WorkspaceCommandContext& context);

// Applies one event, then appends it to the history, whatever it changed.
void reduce(WorkspaceSnapshot& snapshot, const WorkspaceEvent& event);

// Folds the events in order over the empty snapshot; the history equals the input.
WorkspaceSnapshot replay(const std::vector<WorkspaceEvent>& events);
// The same, moving the events into the history instead of copying them.
WorkspaceSnapshot replay(std::vector<WorkspaceEvent>&& events);

// A fold that callers can watch between events. Each event changes the snapshot exactly as
// `reduce` does, but a deletion visits only the tasks that may name the deleted one
// instead of every task, so a long fold grows with its length, not its square. `replay`
// is this fold from the empty snapshot.
class Replayer {
public:
    // Starts from `start`. Without `recordsHistory` the events are applied but not appended
    // to the history (reduction never reads it), for checks that only look at the state.
    explicit Replayer(WorkspaceSnapshot start, bool recordsHistory = true);
    ~Replayer();
    Replayer(const Replayer&) = delete;
    Replayer& operator=(const Replayer&) = delete;

    // Answers the agent fold's refusal of an agent event's change (the change is dropped,
    // the event kept, as reduction does); success for every other event.
    AgentTaskValidation apply(const WorkspaceEvent& event);
    // The same, moving the event into the history.
    AgentTaskValidation apply(WorkspaceEvent&& event);
    const WorkspaceSnapshot& snapshot() const { return snapshot_; }
    WorkspaceSnapshot take() && { return std::move(snapshot_); }

private:
    class ReferenceIndex;
    AgentTaskValidation fold(const WorkspaceEvent& event);

    WorkspaceSnapshot snapshot_;
    std::unique_ptr<ReferenceIndex> index_;
    bool recordsHistory_;
};

// "event." + C, then "event." + C + "." + k for k = 1, 2, …, as many as the command
// needs against the snapshot (C: the command identifier's text).
std::vector<WorkspaceEventID> defaultEventIDs(const WorkspaceCommand& command, const WorkspaceSnapshot& snapshot);

// Element `index` of the context's event identifiers, or `orphanedReferences` naming
// "missing-event-id-" + index, so that a short context refuses instead of reusing one.
Result<WorkspaceEventID> eventID(std::int64_t index, const WorkspaceCommandContext& context);

// Whether an event of the snapshot's history carries the command identifier. Answered
// from the snapshot's command index when it covers the history, without a scan.
bool historyContainsCommand(const WorkspaceSnapshot& snapshot, const WorkspaceCommandID& commandID);

Result<WorkItem> requireItem(const WorkItemID& itemID, const WorkspaceSnapshot& snapshot);
// Fails once with every missing identifier, in list order, repeats included.
Result<void> requireItems(const std::vector<WorkItemID>& itemIDs, const WorkspaceSnapshot& snapshot);
Result<void> requirePerson(const PersonID& personID, const WorkspaceSnapshot& snapshot);
Result<void> requirePeople(const std::vector<PersonID>& personIDs, const WorkspaceSnapshot& snapshot);
Result<void> requireMeeting(const MeetingID& meetingID, const WorkspaceSnapshot& snapshot);
Result<Assumption> requireAssumption(const AssumptionID& assumptionID, const WorkspaceSnapshot& snapshot);
// Passes when the task exists or, failing that, a blocker is kept under its identifier.
Result<void> requireBlockerTarget(const WorkItemID& itemID, const WorkspaceSnapshot& snapshot);

// The text trimmed of white space and line breaks; `error` when nothing is left.
Result<std::string> trimmedRequired(std::string_view text, const CommandValidationError& error);
// Trimmed and lower-cased; absent when absent or blank.
std::optional<std::string> normalizedEmail(const std::optional<std::string>& email);

// ---- Work items ----------------------------------------------------------------------

Result<Events> validateCreateWorkItem(const WorkspaceCommandID& commandID, const WorkItemID& itemID,
                                      std::string_view title, std::string_view summary, WorkStatus status,
                                      std::string_view suggestedRecovery, const WorkspaceCommandContext& context);
Result<Events> validateDeleteCompletedWorkItem(const WorkspaceCommandID& commandID, const WorkItemID& itemID,
                                               const WorkspaceSnapshot& snapshot,
                                               const WorkspaceCommandContext& context);
Result<Events> validateDeleteWorkItems(const WorkspaceCommandID& commandID, const std::vector<WorkItemID>& itemIDs,
                                       const WorkspaceSnapshot& snapshot, const WorkspaceCommandContext& context);
Result<Events> validateClearCompletedWorkItems(const WorkspaceCommandID& commandID, const WorkspaceSnapshot& snapshot,
                                               const WorkspaceCommandContext& context);
Result<Events> validateRestoreWorkItems(const WorkspaceCommandID& commandID, const std::vector<WorkItem>& items,
                                        const WorkspaceCommandContext& context);
Result<Events> validateUpdateWorkItemDependencies(const WorkspaceCommandID& commandID, const WorkItemID& itemID,
                                                  const std::vector<WorkItemID>& dependencyIDs,
                                                  const WorkspaceSnapshot& snapshot,
                                                  const WorkspaceCommandContext& context);
// One `blockerCleared` per listed task that has a blocker, numbered from event 0.
Result<Events> explicitBlockerClearEvents(const WorkspaceCommandID& commandID, const std::vector<WorkItemID>& itemIDs,
                                          const WorkspaceSnapshot& snapshot, const WorkspaceCommandContext& context);
// Refuses a list of seed events whose replay leaves dangling references, one entry per
// reference: its identifier, " via ", its site.
Result<void> requireInternallyConsistent(const std::vector<WorkspaceEvent>& events);

// The reliance episode opened when `source` starts depending on `target` by the event.
RelianceEpisodeID relianceEpisodeID(const WorkItemID& source, const WorkItemID& target,
                                    const WorkspaceEventID& eventID);

void applyWorkspaceLoaded(WorkspaceSnapshot& snapshot, const std::vector<Person>& people,
                          const std::vector<WorkItem>& workItems, const std::vector<Meeting>& meetings);
void applyWorkItemsDeleted(WorkspaceSnapshot& snapshot, const std::vector<WorkItem>& items);
void applyWorkItemsRestored(WorkspaceSnapshot& snapshot, const std::vector<WorkItem>& items);
void applyItemMoved(WorkspaceSnapshot& snapshot, Instant at, const WorkItemID& itemID, WorkStatus status);
void applyWorkItemDetailsUpdated(WorkspaceSnapshot& snapshot, Instant at, const WorkItemID& itemID,
                                 const std::string& title, const std::string& summary, WorkStatus status,
                                 const std::string& suggestedRecovery,
                                 const std::optional<WorkItemDependencyDeltaV2>& dependencyDeltaV2);
// A status whose blocker lifecycle ends removes the task's blocker, unless the task has
// agent work.
void applyStatusBlockerRelease(WorkspaceSnapshot& snapshot, const WorkItemID& itemID, WorkStatus status);

// ---- Blockers ------------------------------------------------------------------------
// (`projectedBlockerIfDetermined`, which the command rules also use, is declared in
// ProjectedBlocker.hpp.)

Result<Events> validateUpdateBlocker(const WorkspaceCommandID& commandID, const WorkItemID& itemID, BlockerKind kind,
                                     std::string_view reason, const std::optional<PersonID>& ownerID,
                                     const WorkspaceSnapshot& snapshot, const WorkspaceCommandContext& context);
Result<Events> validateMarkDecisionNeeded(const WorkspaceCommandID& commandID, const WorkItemID& itemID,
                                          std::string_view reason, const WorkspaceSnapshot& snapshot,
                                          const WorkspaceCommandContext& context);
Result<Events> validateCreateWorkItemWithBlocker(const WorkspaceCommandID& commandID, const WorkItemID& itemID,
                                                 std::string_view title, std::string_view summary, WorkStatus status,
                                                 std::string_view suggestedRecovery, BlockerKind blockerKind,
                                                 std::string_view suggestedReason,
                                                 const std::optional<PersonID>& suggestedOwnerID,
                                                 const WorkspaceSnapshot& snapshot,
                                                 const WorkspaceCommandContext& context);
void applyBlockerCleared(WorkspaceSnapshot& snapshot, Instant at, const WorkItemID& itemID);
void applyDecisionRequested(WorkspaceSnapshot& snapshot, Instant at, const WorkItemID& itemID,
                            const std::string& reason);

// ---- Attachments, assumptions, people and meetings --------------------------------------

void applyAssumptionChallenged(WorkspaceSnapshot& snapshot, const AssumptionID& assumptionID, ChallengeType type);
void applyAssumptionEscalated(WorkspaceSnapshot& snapshot, const AssumptionID& assumptionID);
void applyAssumptionResolved(WorkspaceSnapshot& snapshot, const AssumptionID& assumptionID,
                             AssumptionResolutionOutcome outcome);
void applyAssumptionExpired(WorkspaceSnapshot& snapshot, const AssumptionID& assumptionID);
void upsertAttachment(const TaskAttachment& attachment, const WorkItemID& itemID, Instant at,
                      WorkspaceSnapshot& snapshot);
void applyAttachmentRemoved(WorkspaceSnapshot& snapshot, Instant at, const WorkItemID& itemID,
                            const AttachmentID& attachmentID);
void applyMeetingUnlinked(WorkspaceSnapshot& snapshot, Instant at, const WorkItemID& itemID);
Result<Events> validateAssignAffectedPeople(const WorkspaceCommandID& commandID, const WorkItemID& itemID,
                                            const std::vector<PersonID>& peopleIDs, const WorkspaceSnapshot& snapshot,
                                            const WorkspaceCommandContext& context);

// ---- Entries that build their own inputs ---------------------------------------------

// The context of one command against the snapshot: stamped `now`, with the event
// identifiers the command needs first, then the one further identifier (two for an
// attachment) its kind creates, all drawn from `ids` in that order. The one place where a
// command's identifiers are minted.
WorkspaceCommandContext mintedContext(const WorkspaceCommand& command, const WorkspaceSnapshot& snapshot, Instant now,
                                      WorkspaceIDGenerating& ids);

// A context that needs no source at all: the sample workspace's fixed reference time and
// identifiers derived from the command identifier C: "event." + C, then "event." + C + "."
// + k for k = 1, 2, …, and the kind's prefix + C for what the command creates
// ("work." + C, "person." + C, …). The same command and snapshot always give the same one.
WorkspaceCommandContext referenceContext(const WorkspaceCommand& command, const WorkspaceSnapshot& snapshot);

// Validates the command in the context, then applies the agent task legacy policy. Reads
// no clock and mints nothing.
std::expected<Events, WorkspaceValidationError> validate(const WorkspaceCommand& command,
                                                         const WorkspaceSnapshot& snapshot,
                                                         const WorkspaceCommandContext& context);

// The same in the `referenceContext` of the command.
std::expected<Events, WorkspaceValidationError> validate(const WorkspaceCommand& command,
                                                         const WorkspaceSnapshot& snapshot);

// The events of the "Start Here" introduction for an empty project; none when the seed's
// command was applied before; refused for any other project.
Result<Events> validateIntroductionSeed(const IntroductionSeedCommand& seed, const WorkspaceSnapshot& snapshot,
                                        Instant now);

}  // namespace dovede::WorkspaceReducer
