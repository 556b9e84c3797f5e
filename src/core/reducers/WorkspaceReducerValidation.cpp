// The rule of each command kind, run once the replay and no-op guards let a command
// through. The first failing check decides the refusal; a refused command yields nothing.

#include <algorithm>
#include <string>
#include <utility>

#include "core/reducers/WorkspaceReducer.hpp"
#include "core/reducers/WorkspaceReducerSupport.hpp"
#include "core/seeds/SampleWorkspaceFactory.hpp"
#include "core/support/files/AttachmentPathComponentSanitizer.hpp"
#include "core/support/text/Text.hpp"

namespace dovede::WorkspaceReducer::detail {

namespace {

using Command = WorkspaceCommand;
using Snapshot = WorkspaceSnapshot;
using Context = WorkspaceCommandContext;

// Stands in for an attachment's content type when nothing is left of it after trimming.
constexpr std::string_view octetStream = "application/octet-stream";

// Wraps one event struct in the WorkspaceEvent the rules return. The payload is taken by value and
// moved, so callers can pass a temporary built with designated initializers and its strings are
// not copied again here.
template <typename Case>
WorkspaceEvent event(Case payload) {
    return WorkspaceEvent{std::move(payload)};
}

// The create rules have no fallback for the task identifier: when the context brings none, the
// command is refused with an error that carries the command's identifier. This differs from
// mintedOrFallback, which can always produce one.
Result<WorkItemID> generatedWorkItemID(const WorkspaceCommandID& commandID, const Context& context) {
    if (!context.workItemID) return std::unexpected(CommandValidationError::missingGeneratedWorkItemID(commandID));
    return *context.workItemID;
}

// Picks an identifier in a fixed order: the one the command names, then the one the context
// brings, then one built from the command's own identifier. With prefix "person." and a command
// identifier "c7", the last case gives "person.c7". That case depends on the command alone, so the
// same command gives the same identifier each time. Kinds whose command has no such field pass an
// empty optional as the first argument.
template <typename ID>
ID mintedOrFallback(const std::optional<ID>& given, const std::optional<ID>& minted, std::string_view prefix,
                    const WorkspaceCommandID& commandID) {
    if (given) return *given;
    if (minted) return *minted;
    return ID{std::string(prefix) + commandID.rawValue};
}

// The reason and owner of a blocker described by the editor's who and what.
struct ComposedBlocker {
    // Text made by composedReason from the blocker kind, the display text of the who, and the
    // what.
    std::string reason;
    // Set when the who refers to a person; empty when there is no who or it yields no person
    // identifier.
    std::optional<PersonID> ownerID;
};

// Turns the editor's separate fields into the reason and owner that the plain blocker commands
// carry directly, so both forms can go through the same validators. A missing who is passed on as
// empty text and leaves the owner empty.
ComposedBlocker composeBlocker(BlockerKind kind, const std::optional<BlockerWho>& who, std::string_view what) {
    const std::string whoText = who ? who->displayText() : std::string();
    return {composedReason(kind, whoText, what), who ? who->personID() : std::nullopt};
}

// An absent actor is accepted, and the event then records none. An actor that is given must pass
// requirePerson against the snapshot.
Result<void> requireActor(const std::optional<PersonID>& actorID, const Snapshot& snapshot) {
    if (actorID) return requirePerson(*actorID, snapshot);
    return {};
}

// Shared by the assumption rules that depend on the current state; the sentence says which
// transition was refused.
CommandValidationError transitionRefused(std::string sentence) {
    return CommandValidationError::invalidAssumptionTransition(std::move(sentence));
}

// Moves and detail changes to a status that ends the blocker lifecycle first record the
// task's blocker clear; the move or detail event then takes the next identifier.
Result<Events> releaseClears(const WorkspaceCommandID& commandID, const WorkItemID& itemID, WorkStatus status,
                             const Snapshot& snapshot, const Context& context) {
    // Success with an empty list, not an error: the caller then appends its own event as the first
    // one.
    if (!clearsBlockerLifecycle(status)) return Events{};
    return explicitBlockerClearEvents(commandID, {itemID}, snapshot, context);
}

// Shared by the move to a status and the move to a lane, which differ only in where the status
// comes from. The result holds any blocker clears first and the move last, and callers must keep
// that order when they pass the events on.
Result<Events> moveTo(const WorkspaceCommandID& commandID, const WorkItemID& itemID, WorkStatus status,
                      const Snapshot& snapshot, const Context& context) {
    DOVEDE_TRY(requireItem(itemID, snapshot));
    // DOVEDE_TRY_ASSIGN declares two variables, the hidden one named after the source line, so it
    // needs a statement position of its own and cannot be the body of an if without braces. An
    // error here leaves the function before any move is recorded.
    DOVEDE_TRY_ASSIGN(events, releaseClears(commandID, itemID, status, snapshot, context));
    // The number of events so far is the index of the next unused identifier. With no clears the
    // move takes index 0; with one clear, which uses index 0, it takes index 1. A fixed 0 would
    // give two events of the same command one identifier.
    DOVEDE_TRY_ASSIGN(id, eventID(static_cast<std::int64_t>(events.size()), context));
    events.push_back(event(WorkspaceEvent::ItemMoved{
        .id = id, .commandID = commandID, .at = context.now, .itemID = itemID, .status = status}));
    return events;
}

// True when the state currently is exactly the named alternative, whatever data that alternative
// carries.
template <typename Case>
bool holds(const AssumptionState& state) {
    return std::holds_alternative<Case>(state.value);
}

// ---- one rule per kind -----------------------------------------------------------------

Result<Events> rule(const Command::LoadSampleWorkspace& command, const Snapshot& snapshot, const Context& context) {
    // Loading the sample replaces the whole project; over an existing history it would
    // silently discard everything recorded so far.
    if (!snapshot.eventHistory.empty()) return std::unexpected(refusal<CommandValidationError::WorkspaceAlreadyLoaded>());
    // The sample events are built from the command identifier and the time alone; the context's
    // event identifiers are not used for them.
    auto events = SampleWorkspaceFactory::sampleEvents(command.commandID, context.now);
    // The generated list must pass the consistency check as a whole before it is returned, so a
    // failure yields the error and none of the events.
    DOVEDE_TRY(requireInternallyConsistent(events));
    return events;
}

// The snapshot is left unnamed because a plain create does not look at existing tasks. The
// identifier is settled first, so a context without one is refused before the title is examined.
Result<Events> rule(const Command::CreateWorkItem& command, const Snapshot&, const Context& context) {
    DOVEDE_TRY_ASSIGN(itemID, generatedWorkItemID(command.commandID, context));
    return validateCreateWorkItem(command.commandID, itemID, command.title, command.summary, command.status,
                                  command.suggestedRecovery, context);
}

// The lane is turned into its default status, after which this is the same as a create with an
// explicit status.
Result<Events> rule(const Command::CreateWorkItemInLane& command, const Snapshot&, const Context& context) {
    DOVEDE_TRY_ASSIGN(itemID, generatedWorkItemID(command.commandID, context));
    return validateCreateWorkItem(command.commandID, itemID, command.title, command.summary,
                                  defaultStatus(command.lane), command.suggestedRecovery, context);
}

// Unlike the plain create, this one hands the snapshot on, together with the blocker's kind,
// reason and owner.
Result<Events> rule(const Command::CreateWorkItemWithBlocker& command, const Snapshot& snapshot,
                    const Context& context) {
    DOVEDE_TRY_ASSIGN(itemID, generatedWorkItemID(command.commandID, context));
    return validateCreateWorkItemWithBlocker(command.commandID, itemID, command.title, command.summary, command.status,
                                             command.suggestedRecovery, command.blockerKind, command.blockerReason,
                                             command.blockerOwnerID, snapshot, context);
}

Result<Events> rule(const Command::CreateWorkItemInLaneWithBlocker& command, const Snapshot& snapshot,
                    const Context& context) {
    DOVEDE_TRY_ASSIGN(itemID, generatedWorkItemID(command.commandID, context));
    // Composing cannot fail, so the reason and the owner reach the validator as they come out, and
    // any refusal of them is decided there.
    const auto blocker = composeBlocker(command.blockerKind, command.blockerWho, command.blockerWhat);
    return validateCreateWorkItemWithBlocker(command.commandID, itemID, command.title, command.summary,
                                             defaultStatus(command.lane), command.suggestedRecovery,
                                             command.blockerKind, blocker.reason, blocker.ownerID, snapshot, context);
}

Result<Events> rule(const Command::DeleteCompletedWorkItem& command, const Snapshot& snapshot,
                    const Context& context) {
    return validateDeleteCompletedWorkItem(command.commandID, command.itemID, snapshot, context);
}

Result<Events> rule(const Command::DeleteWorkItems& command, const Snapshot& snapshot, const Context& context) {
    return validateDeleteWorkItems(command.commandID, command.itemIDs, snapshot, context);
}

// The command names no tasks; which ones are cleared has to come from the snapshot.
Result<Events> rule(const Command::ClearCompletedWorkItems& command, const Snapshot& snapshot,
                    const Context& context) {
    return validateClearCompletedWorkItems(command.commandID, snapshot, context);
}

// The command brings the task records themselves, not identifiers to look up, so the snapshot is
// not needed.
Result<Events> rule(const Command::RestoreWorkItems& command, const Snapshot&, const Context& context) {
    return validateRestoreWorkItems(command.commandID, command.items, context);
}

// Refused whatever the command, snapshot or context holds. The overload still has to exist,
// because the dispatch at the end needs a rule for each kind.
Result<Events> rule(const Command::ClaimWorkItem&, const Snapshot&, const Context&) {
    return std::unexpected(refusal<CommandValidationError::SharedResponsibilityRequiresCollectiveProject>());
}

// Refused unconditionally with the same case as claiming a task, so the two stay symmetrical.
Result<Events> rule(const Command::ReleaseWorkItem&, const Snapshot&, const Context&) {
    return std::unexpected(refusal<CommandValidationError::SharedResponsibilityRequiresCollectiveProject>());
}

// Checks run in the order task, event identifier, title, and the first failure is the one
// reported. A title that is blank after trimming is refused, whereas the summary may end up empty.
// Status and suggested recovery are not part of this event.
Result<Events> rule(const Command::UpdateWorkItemText& command, const Snapshot& snapshot, const Context& context) {
    DOVEDE_TRY(requireItem(command.itemID, snapshot));
    DOVEDE_TRY_ASSIGN(id, eventID(0, context));
    DOVEDE_TRY_ASSIGN(title, trimmedRequired(command.title, refusal<CommandValidationError::EmptyTitle>()));
    return Events{event(WorkspaceEvent::WorkItemTextUpdated{.id = id,
                                                            .commandID = command.commandID,
                                                            .at = context.now,
                                                            .itemID = command.itemID,
                                                            .title = std::move(title),
                                                            .summary = text::trimmed(command.summary)})};
}

// Like a move, a detail change can end the blocker lifecycle, so it goes through releaseClears
// before its own event is built. The clears sit in a local list until the end: if the title turns
// out blank, the refusal drops them too and nothing is recorded.
Result<Events> rule(const Command::UpdateWorkItemDetails& command, const Snapshot& snapshot,
                    const Context& context) {
    DOVEDE_TRY(requireItem(command.itemID, snapshot));
    DOVEDE_TRY_ASSIGN(events, releaseClears(command.commandID, command.itemID, command.status, snapshot, context));
    // Follows the clears in the numbering, as in moveTo: after one clear, this event takes index
    // 1.
    DOVEDE_TRY_ASSIGN(id, eventID(static_cast<std::int64_t>(events.size()), context));
    DOVEDE_TRY_ASSIGN(title, trimmedRequired(command.title, refusal<CommandValidationError::EmptyTitle>()));
    // The status is recorded as given, and a blank suggestion becomes the default next step, so
    // the event never carries empty recovery text. The dependency delta is left empty because this
    // command does not change dependencies; UpdateWorkItemDependencies does that through its own
    // validator.
    events.push_back(event(WorkspaceEvent::WorkItemDetailsUpdated{
        .id = id,
        .commandID = command.commandID,
        .at = context.now,
        .itemID = command.itemID,
        .title = std::move(title),
        .summary = text::trimmed(command.summary),
        .status = command.status,
        .suggestedRecovery = suggestionText(command.suggestedRecovery),
        .dependencyDeltaV2 = std::nullopt,
    }));
    return events;
}

Result<Events> rule(const Command::UpdateWorkItemDependencies& command, const Snapshot& snapshot,
                    const Context& context) {
    return validateUpdateWorkItemDependencies(command.commandID, command.itemID, command.dependencyIDs, snapshot,
                                              context);
}

// The explicit status goes straight to moveTo, which also records the blocker clears that status
// calls for.
Result<Events> rule(const Command::MoveItem& command, const Snapshot& snapshot, const Context& context) {
    return moveTo(command.commandID, command.itemID, command.status, snapshot, context);
}

// The default status of the lane decides whether blocker clears come first, just as if the command
// had named that status itself.
Result<Events> rule(const Command::MoveItemToLane& command, const Snapshot& snapshot, const Context& context) {
    return moveTo(command.commandID, command.itemID, defaultStatus(command.lane), snapshot, context);
}

Result<Events> rule(const Command::UpdateBlocker& command, const Snapshot& snapshot, const Context& context) {
    return validateUpdateBlocker(command.commandID, command.itemID, command.kind, command.reason, command.ownerID,
                                 snapshot, context);
}

// The editor's variant of UpdateBlocker: who and what are first composed into a reason and an
// owner, then the same validator decides. A change to the blocker checks in that validator
// therefore affects both commands.
Result<Events> rule(const Command::UpdateBlockerFields& command, const Snapshot& snapshot, const Context& context) {
    const auto blocker = composeBlocker(command.kind, command.who, command.what);
    return validateUpdateBlocker(command.commandID, command.itemID, command.kind, blocker.reason, blocker.ownerID,
                                 snapshot, context);
}

// The task has to pass the blocker target check rather than plain existence. This is the explicit
// clear by command; the clears that accompany a change of status come from releaseClears instead.
Result<Events> rule(const Command::ClearBlocker& command, const Snapshot& snapshot, const Context& context) {
    DOVEDE_TRY(requireBlockerTarget(command.itemID, snapshot));
    DOVEDE_TRY_ASSIGN(id, eventID(0, context));
    return Events{event(WorkspaceEvent::BlockerCleared{
        .id = id, .commandID = command.commandID, .at = context.now, .itemID = command.itemID})};
}

// The two ends are held to different rules: the task that does the unblocking has to pass
// requireItem, while the blocked one has to pass requireBlockerTarget. Swapping the arguments
// would change which refusal is reported and reverse the link.
Result<Events> rule(const Command::LinkUnblockingTask& command, const Snapshot& snapshot, const Context& context) {
    DOVEDE_TRY(requireItem(command.itemID, snapshot));
    DOVEDE_TRY(requireBlockerTarget(command.blockedItemID, snapshot));
    DOVEDE_TRY_ASSIGN(id, eventID(0, context));
    return Events{event(WorkspaceEvent::UnblockingTaskLinked{.id = id,
                                                             .commandID = command.commandID,
                                                             .at = context.now,
                                                             .itemID = command.itemID,
                                                             .blockedItemID = command.blockedItemID})};
}

Result<Events> rule(const Command::MarkDecisionNeeded& command, const Snapshot& snapshot, const Context& context) {
    return validateMarkDecisionNeeded(command.commandID, command.itemID, command.reason, snapshot, context);
}

// Adds or replaces a person with a record built entirely from the command. The snapshot is not
// consulted, so an unknown identifier is no reason for refusal, and a role or email left blank is
// not filled in from a stored record. To change the name alone, RenamePerson is the command that
// keeps the rest.
Result<Events> rule(const Command::UpsertPerson& command, const Snapshot&, const Context& context) {
    // Nothing is recorded yet at this point; if the event identifier or the name is refused below,
    // the chosen identifier is simply dropped.
    const PersonID personID = mintedOrFallback(command.personID, context.personID, "person.", command.commandID);
    DOVEDE_TRY_ASSIGN(id, eventID(0, context));
    DOVEDE_TRY_ASSIGN(name, trimmedRequired(command.name, refusal<CommandValidationError::EmptyName>()));
    Person person{.id = personID,
                  .name = std::move(name),
                  .role = text::trimmed(command.role),
                  .email = normalizedEmail(command.email)};
    return Events{event(WorkspaceEvent::PersonUpserted{
        .id = id, .commandID = command.commandID, .at = context.now, .person = std::move(person)})};
}

// Emits the same event as an upsert but starts from the stored person, so role and email survive
// the change of name. The person must therefore already exist.
Result<Events> rule(const Command::RenamePerson& command, const Snapshot& snapshot, const Context& context) {
    const auto stored = snapshot.people.find(command.personID);
    if (stored == snapshot.people.end()) {
        // An unknown person is reported as an orphaned reference that lists the identifier.
        return std::unexpected(CommandValidationError::orphanedReferences({command.personID.rawValue}));
    }
    DOVEDE_TRY_ASSIGN(id, eventID(0, context));
    DOVEDE_TRY_ASSIGN(name, trimmedRequired(command.name, refusal<CommandValidationError::EmptyName>()));
    // A copy, since the snapshot is read-only here; the change takes effect when the event is
    // applied.
    Person person = stored->second;
    // Keeps the record's identifier equal to the key it was found under, so the upsert addresses
    // the same entry.
    person.id = command.personID;
    person.name = std::move(name);
    return Events{event(WorkspaceEvent::PersonUpserted{
        .id = id, .commandID = command.commandID, .at = context.now, .person = std::move(person)})};
}

Result<Events> rule(const Command::AssignAffectedPeople& command, const Snapshot& snapshot,
                    const Context& context) {
    return validateAssignAffectedPeople(command.commandID, command.itemID, command.peopleIDs, snapshot, context);
}

// Creates or replaces a meeting with a record built from the command alone. A given meeting
// identifier is not looked up, because a new one is allowed, but the related tasks must pass
// requireItems.
Result<Events> rule(const Command::UpsertMeeting& command, const Snapshot& snapshot, const Context& context) {
    // The shortest accepted meeting is one minute: 1 passes, while 0 and negative values are
    // refused before any reference is checked.
    if (command.durationMinutes < 1) return std::unexpected(refusal<CommandValidationError::InvalidMeetingDuration>());
    DOVEDE_TRY(requireItems(command.relatedItemIDs, snapshot));
    const MeetingID meetingID = mintedOrFallback(command.meetingID, context.meetingID, "meeting.", command.commandID);
    DOVEDE_TRY_ASSIGN(id, eventID(0, context));
    DOVEDE_TRY_ASSIGN(title, trimmedRequired(command.title, refusal<CommandValidationError::EmptyTitle>()));
    Meeting meeting{.id = meetingID,
                    .title = std::move(title),
                    .effect = command.effect,
                    .relatedItemIDs = command.relatedItemIDs,
                    .startsAt = command.startsAt,
                    .durationMinutes = command.durationMinutes,
                    .summary = text::trimmed(command.summary)};
    return Events{event(WorkspaceEvent::MeetingUpserted{
        .id = id, .commandID = command.commandID, .at = context.now, .meeting = std::move(meeting)})};
}

// Both ends must be known. The task is checked first, so when both are unknown the refusal is
// about the task.
Result<Events> rule(const Command::LinkMeeting& command, const Snapshot& snapshot, const Context& context) {
    DOVEDE_TRY(requireItem(command.itemID, snapshot));
    DOVEDE_TRY(requireMeeting(command.meetingID, snapshot));
    DOVEDE_TRY_ASSIGN(id, eventID(0, context));
    return Events{event(WorkspaceEvent::MeetingLinked{.id = id,
                                                      .commandID = command.commandID,
                                                      .at = context.now,
                                                      .itemID = command.itemID,
                                                      .meetingID = command.meetingID})};
}

// Only the task is named: neither the command nor the event says which meeting is detached, so no
// meeting is looked up.
Result<Events> rule(const Command::UnlinkMeeting& command, const Snapshot& snapshot, const Context& context) {
    DOVEDE_TRY(requireItem(command.itemID, snapshot));
    DOVEDE_TRY_ASSIGN(id, eventID(0, context));
    return Events{event(WorkspaceEvent::MeetingUnlinked{
        .id = id, .commandID = command.commandID, .at = context.now, .itemID = command.itemID})};
}

Result<Events> rule(const Command::UpdateSuggestedRecovery& command, const Snapshot& snapshot,
                    const Context& context) {
    DOVEDE_TRY(requireItem(command.itemID, snapshot));
    DOVEDE_TRY_ASSIGN(id, eventID(0, context));
    // The text goes through suggestionText, so clearing the field records the default next step
    // instead of an empty string.
    return Events{event(WorkspaceEvent::SuggestedRecoveryUpdated{
        .id = id,
        .commandID = command.commandID,
        .at = context.now,
        .itemID = command.itemID,
        .suggestedRecovery = suggestionText(command.suggestedRecovery)})};
}

// Records an attachment's description; no file is read or written here. Checks run in the order
// task, owner, filename, size, storage kind, so an attachment with several problems is refused for
// the first of these.
Result<Events> rule(const Command::AddAttachment& command, const Snapshot& snapshot, const Context& context) {
    DOVEDE_TRY(requireItem(command.itemID, snapshot));
    const auto& attachment = command.attachment;
    // The task is named twice, by the command and inside the attachment. The two must agree, or
    // the event would list the attachment under one task while its record points to another.
    if (attachment.workItemID != command.itemID) {
        return std::unexpected(refusal<CommandValidationError::AttachmentWorkItemMismatch>());
    }
    // The name is only checked here; the blob store makes its own safe name when it
    // writes the file, so nothing of the recorded name ever becomes a path as it stands.
    if (!AttachmentPathComponentSanitizer::sanitized(attachment.filename)) {
        return std::unexpected(refusal<CommandValidationError::EmptyAttachmentFilename>());
    }
    // Zero counts as invalid too, so an empty file cannot be recorded.
    if (attachment.byteSize <= 0) return std::unexpected(refusal<CommandValidationError::InvalidAttachmentSize>());
    if (attachment.storageKind != AttachmentStorageKind::local) {
        return std::unexpected(refusal<CommandValidationError::UnsupportedAttachmentStorage>());
    }
    DOVEDE_TRY_ASSIGN(id, eventID(0, context));
    // The command is const, so the text is tidied on a copy. Identifier, size and storage kind
    // stay as given.
    TaskAttachment recorded = attachment;
    recorded.filename = text::trimmed(attachment.filename);
    recorded.contentType = text::trimmed(attachment.contentType);
    // Tested after trimming, so a content type made of spaces alone also gets the default and the
    // recorded one is never empty.
    if (recorded.contentType.empty()) recorded.contentType = std::string(octetStream);
    return Events{event(WorkspaceEvent::AttachmentAdded{.id = id,
                                                        .commandID = command.commandID,
                                                        .at = context.now,
                                                        .itemID = command.itemID,
                                                        .attachment = std::move(recorded)})};
}

// Removing an attachment that is not in the task's list succeeds with no events, while an unknown
// task is refused.
Result<Events> rule(const Command::RemoveAttachment& command, const Snapshot& snapshot, const Context& context) {
    DOVEDE_TRY(requireItem(command.itemID, snapshot));
    const auto list = snapshot.attachmentsByWorkItem.find(command.itemID);
    // The comparison with end() has to come first: a task without attachments may have no entry in
    // the map, and the short circuit then keeps the iterator from being dereferenced.
    const bool listed = list != snapshot.attachmentsByWorkItem.end() &&
                        std::any_of(list->second.begin(), list->second.end(), [&](const TaskAttachment& attachment) {
                            return attachment.id == command.attachmentID;
                        });
    // Returns before an event identifier is requested, so a context that has none cannot turn this
    // case into an error.
    if (!listed) return Events{};
    DOVEDE_TRY_ASSIGN(id, eventID(0, context));
    return Events{event(WorkspaceEvent::AttachmentRemoved{.id = id,
                                                          .commandID = command.commandID,
                                                          .at = context.now,
                                                          .itemID = command.itemID,
                                                          .attachmentID = command.attachmentID})};
}

// Starts an assumption in the operating state, from which it can be challenged. Each reference it
// carries is checked first: creator, linked tasks, linked meeting and affected people. Here the
// title is checked before everything else, unlike in the rules that edit tasks, so a blank title
// wins over an unknown reference.
Result<Events> rule(const Command::CreateAssumption& command, const Snapshot& snapshot, const Context& context) {
    DOVEDE_TRY_ASSIGN(title, trimmedRequired(command.title, refusal<CommandValidationError::EmptyTitle>()));
    DOVEDE_TRY(requireActor(command.createdBy, snapshot));
    DOVEDE_TRY(requireItems(command.linkedWorkItemIDs, snapshot));
    // Works without braces because DOVEDE_TRY expands to one do-while statement. Without a linked
    // meeting there is nothing to check.
    if (command.linkedMeetingID) DOVEDE_TRY(requireMeeting(*command.linkedMeetingID, snapshot));
    DOVEDE_TRY(requirePeople(command.affectedPersonIDs, snapshot));
    // The command has no field for the identifier, so it comes from the context or, failing that,
    // from the command: "c7" gives "assumption.c7".
    const AssumptionID assumptionID =
        mintedOrFallback(std::optional<AssumptionID>{}, context.assumptionID, "assumption.", command.commandID);
    DOVEDE_TRY_ASSIGN(id, eventID(0, context));
    // The creation time is the same context time that stamps the event, so the two agree exactly.
    Assumption assumption{.id = assumptionID,
                          .title = std::move(title),
                          .description = text::trimmed(command.description),
                          .createdBy = command.createdBy,
                          .createdAt = context.now,
                          .linkedWorkItemIDs = command.linkedWorkItemIDs,
                          .linkedMeetingID = command.linkedMeetingID,
                          .affectedPersonIDs = command.affectedPersonIDs,
                          .expiresAt = command.expiresAt,
                          .state = AssumptionState::operating(),
                          .mentions = std::nullopt};
    return Events{event(WorkspaceEvent::AssumptionCreated{
        .id = id, .commandID = command.commandID, .at = context.now, .assumption = std::move(assumption)})};
}

// Moves an assumption on from operating, the one state accepted here. An assumption that is
// already challenged is refused, so a second challenge cannot be stacked on the first. The reason
// is required and is checked last, after state, actor and event identifier.
Result<Events> rule(const Command::ChallengeAssumption& command, const Snapshot& snapshot, const Context& context) {
    // A local copy of the assumption, used to read its state; the snapshot itself is not changed.
    DOVEDE_TRY_ASSIGN(assumption, requireAssumption(command.assumptionID, snapshot));
    if (!holds<AssumptionState::Operating>(assumption.state)) {
        return std::unexpected(transitionRefused("Only operating assumptions can be challenged."));
    }
    DOVEDE_TRY(requireActor(command.actorID, snapshot));
    DOVEDE_TRY_ASSIGN(id, eventID(0, context));
    const ChallengeID challengeID =
        mintedOrFallback(std::optional<ChallengeID>{}, context.challengeID, "challenge.", command.commandID);
    DOVEDE_TRY_ASSIGN(reason, trimmedRequired(command.reason, refusal<CommandValidationError::EmptyReason>()));
    return Events{event(WorkspaceEvent::AssumptionChallenged{.id = id,
                                                             .commandID = command.commandID,
                                                             .at = context.now,
                                                             .assumptionID = command.assumptionID,
                                                             .challengeID = challengeID,
                                                             .type = command.type,
                                                             .actorID = command.actorID,
                                                             .reason = std::move(reason)})};
}

// Comments do not depend on the state: the assumption only has to be found, so closed ones accept
// them too. That is why the value is discarded here instead of being unwrapped into a variable.
Result<Events> rule(const Command::CommentOnAssumption& command, const Snapshot& snapshot, const Context& context) {
    DOVEDE_TRY(requireAssumption(command.assumptionID, snapshot));
    DOVEDE_TRY(requireActor(command.actorID, snapshot));
    DOVEDE_TRY_ASSIGN(id, eventID(0, context));
    // Falls back to "thread." plus the command identifier when the context brings no entry
    // identifier.
    const ThreadEntryID threadEntryID =
        mintedOrFallback(std::optional<ThreadEntryID>{}, context.threadEntryID, "thread.", command.commandID);
    DOVEDE_TRY_ASSIGN(comment, trimmedRequired(command.comment, refusal<CommandValidationError::EmptyComment>()));
    return Events{event(WorkspaceEvent::AssumptionCommented{.id = id,
                                                            .commandID = command.commandID,
                                                            .at = context.now,
                                                            .assumptionID = command.assumptionID,
                                                            .threadEntryID = threadEntryID,
                                                            .actorID = command.actorID,
                                                            .comment = std::move(comment)})};
}

// Escalation is the step after a challenge: an operating assumption has to be challenged first,
// and one in any state other than challenged is refused. The note is optional and may be empty
// after trimming, in contrast to the reason of a challenge.
Result<Events> rule(const Command::EscalateAssumption& command, const Snapshot& snapshot, const Context& context) {
    DOVEDE_TRY_ASSIGN(assumption, requireAssumption(command.assumptionID, snapshot));
    if (!holds<AssumptionState::Challenged>(assumption.state)) {
        return std::unexpected(transitionRefused("Only challenged assumptions can be escalated."));
    }
    DOVEDE_TRY(requireActor(command.actorID, snapshot));
    DOVEDE_TRY_ASSIGN(id, eventID(0, context));
    return Events{event(WorkspaceEvent::AssumptionEscalated{.id = id,
                                                            .commandID = command.commandID,
                                                            .at = context.now,
                                                            .assumptionID = command.assumptionID,
                                                            .actorID = command.actorID,
                                                            .note = text::trimmed(command.note)})};
}

// Excludes closed states instead of requiring a particular one, so an assumption need not have
// been challenged or escalated before it is resolved. The outcome is passed on unchanged, and a
// blank note is allowed.
Result<Events> rule(const Command::ResolveAssumption& command, const Snapshot& snapshot, const Context& context) {
    DOVEDE_TRY_ASSIGN(assumption, requireAssumption(command.assumptionID, snapshot));
    if (assumption.state.isClosed()) {
        return std::unexpected(transitionRefused("Closed assumptions cannot be resolved again."));
    }
    DOVEDE_TRY(requireActor(command.actorID, snapshot));
    DOVEDE_TRY_ASSIGN(id, eventID(0, context));
    return Events{event(WorkspaceEvent::AssumptionResolved{.id = id,
                                                           .commandID = command.commandID,
                                                           .at = context.now,
                                                           .assumptionID = command.assumptionID,
                                                           .actorID = command.actorID,
                                                           .outcome = command.outcome,
                                                           .note = text::trimmed(command.note)})};
}

// Has the same precondition as resolving, so whichever of the two closes the assumption first
// shuts out the other. The assumption's own expiry time is not compared with the current time; the
// command alone decides.
Result<Events> rule(const Command::ExpireAssumption& command, const Snapshot& snapshot, const Context& context) {
    DOVEDE_TRY_ASSIGN(assumption, requireAssumption(command.assumptionID, snapshot));
    if (assumption.state.isClosed()) {
        return std::unexpected(transitionRefused("Closed assumptions cannot be expired again."));
    }
    DOVEDE_TRY(requireActor(command.actorID, snapshot));
    DOVEDE_TRY_ASSIGN(id, eventID(0, context));
    return Events{event(WorkspaceEvent::AssumptionExpired{.id = id,
                                                          .commandID = command.commandID,
                                                          .at = context.now,
                                                          .assumptionID = command.assumptionID,
                                                          .actorID = command.actorID,
                                                          .note = text::trimmed(command.note)})};
}

}  // namespace

// Entry point to the rules above. It returns the chosen rule's events or refusal unchanged and
// leaves the snapshot untouched; applying the events is a separate step.
Result<Events> validateByKind(const WorkspaceCommand& command, const WorkspaceSnapshot& snapshot,
                              const WorkspaceCommandContext& context) {
    // Overload resolution on the payload type picks the rule at compile time. A new command kind
    // therefore needs its own rule overload with the same parameters and result type, or this call
    // does not compile.
    return std::visit([&](const auto& payload) { return rule(payload, snapshot, context); }, command.value);
}

}  // namespace dovede::WorkspaceReducer::detail
