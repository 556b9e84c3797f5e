/*
 * Holds the frame shared by the command validators and the reducer: lookups that turn a missing
 * record into a refusal, text normalisation, the handing out of event identifiers, and the two
 * central steps, validation and reduction. `validateBase` filters out repeated, idle and badly
 * encoded commands before the rules of the command's kind run, and it only reads the snapshot.
 * `reduce` then changes the snapshot one event at a time. The two meet in the history and its
 * command index: what `reduce` records there is what `historyContainsCommand` consults to
 * recognise a repeated command.
 */
#include <string>
#include <utility>

#include "core/json/JsonCoding.hpp"
#include "core/models/commands/WorkspaceCommandJson.hpp"
#include "core/reducers/WorkspaceReducer.hpp"
#include "core/reducers/WorkspaceReducerSupport.hpp"
#include "core/support/text/EmailAddress.hpp"
#include "core/support/text/Text.hpp"

namespace dovede::WorkspaceReducer {

namespace detail {

// Text that is empty after trimming falls back to the default, so the result is blank only if the
// default itself is.
std::string suggestionText(std::string_view suggestedRecovery) {
    std::string trimmed = text::trimmed(suggestedRecovery);
    if (trimmed.empty()) return std::string(defaultSuggestedRecovery);
    return trimmed;
}

// The title is stored exactly as passed, while the summary and the recovery text are trimmed here,
// so a caller that wants a trimmed or non-empty title must see to it first.
WorkItem createdWorkItem(const WorkItemID& itemID, std::string title, std::string_view summary, WorkStatus status,
                         std::string_view suggestedRecovery, Instant now) {
    WorkItem item;
    item.id = itemID;
    item.title = std::move(title);
    item.summary = text::trimmed(summary);
    item.status = status;
    item.suggestedRecovery = suggestionText(suggestedRecovery);
    item.updatedAt = now;
    return item;
}

// Lets a validator that counts its events from 0 run as a later part of a larger command. With
// identifiers e0, e1, e2 and an offset of 1, the copy holds e1, e2, so index 0 now yields e1 and
// cannot collide with the event that took e0. The given context is left unchanged.
WorkspaceCommandContext droppingEventIDs(const WorkspaceCommandContext& context, std::size_t offset) {
    WorkspaceCommandContext shortened = context;
    // An offset past the end would form an invalid iterator in the erase below. Here it leaves no
    // identifiers, and a later `eventID` call reports the shortage as a refusal.
    if (offset >= shortened.eventIDs.size()) {
        shortened.eventIDs.clear();
    } else {
        shortened.eventIDs.erase(shortened.eventIDs.begin(),
                                 shortened.eventIDs.begin() + static_cast<std::ptrdiff_t>(offset));
    }
    return shortened;
}

}  // namespace detail

std::vector<WorkspaceEventID> defaultEventIDs(const WorkspaceCommand& command, const WorkspaceSnapshot& snapshot) {
    const auto count = command.eventIDCount(snapshot);
    std::vector<WorkspaceEventID> ids;
    // Returning early also keeps a count of zero from producing the unnumbered identifier, which
    // is added unconditionally below.
    if (count <= 0) return ids;
    ids.reserve(static_cast<std::size_t>(count));
    const std::string base = "event." + command.id().rawValue;
    ids.emplace_back(base);
    for (std::int64_t k = 1; k < count; ++k) ids.emplace_back(base + "." + std::to_string(k));
    return ids;
}

// A context with too few identifiers leads to a refusal rather than an out-of-range read. With two
// identifiers, indexes 0 and 1 succeed and index 2 is refused, naming "missing-event-id-2".
Result<WorkspaceEventID> eventID(std::int64_t index, const WorkspaceCommandContext& context) {
    if (index >= 0 && static_cast<std::uint64_t>(index) < context.eventIDs.size()) {
        return context.eventIDs[static_cast<std::size_t>(index)];
    }
    return std::unexpected(CommandValidationError::orphanedReferences({"missing-event-id-" + std::to_string(index)}));
}

bool historyContainsCommand(const WorkspaceSnapshot& snapshot, const WorkspaceCommandID& commandID) {
    // Only a "no" from the index is final, and only while it covers this very history; a "maybe"
    // has to be confirmed by the scan below.
    if (snapshot.commandIndex.covers(snapshot.eventHistory) && !snapshot.commandIndex.mayContain(commandID)) {
        return false;
    }
    // A command seen before (or one whose hash another shares), or a snapshot whose
    // history was set without reduction (decoded, or built by hand), whose index says
    // nothing yet: the history itself answers. Newest first, where a repeated command is.
    for (auto event = snapshot.eventHistory.rbegin(); event != snapshot.eventHistory.rend(); ++event) {
        if (event->commandID() == commandID) return true;
    }
    return false;
}

// Returns a copy of the task, so the caller may keep or alter it without touching the snapshot.
Result<WorkItem> requireItem(const WorkItemID& itemID, const WorkspaceSnapshot& snapshot) {
    const auto found = snapshot.workItems.find(itemID);
    if (found == snapshot.workItems.end()) return std::unexpected(CommandValidationError::itemNotFound(itemID));
    return found->second;
}

namespace {

// Gathers every missing identifier before refusing, so one refusal names them all, in the order
// given and with duplicates repeated. If only a is known, the list a, x, x, y is refused with x,
// x, y. An empty list passes.
template <typename ID, typename Map>
Result<void> requireAll(const std::vector<ID>& ids, const Map& map) {
    std::vector<std::string> missing;
    for (const auto& id : ids) {
        if (!map.contains(id)) missing.push_back(id.rawValue);
    }
    if (!missing.empty()) return std::unexpected(CommandValidationError::orphanedReferences(std::move(missing)));
    return {};
}

}  // namespace

Result<void> requireItems(const std::vector<WorkItemID>& itemIDs, const WorkspaceSnapshot& snapshot) {
    return requireAll(itemIDs, snapshot.workItems);
}

Result<void> requirePerson(const PersonID& personID, const WorkspaceSnapshot& snapshot) {
    if (!snapshot.people.contains(personID)) return std::unexpected(CommandValidationError::personNotFound(personID));
    return {};
}

Result<void> requirePeople(const std::vector<PersonID>& personIDs, const WorkspaceSnapshot& snapshot) {
    return requireAll(personIDs, snapshot.people);
}

Result<void> requireMeeting(const MeetingID& meetingID, const WorkspaceSnapshot& snapshot) {
    if (!snapshot.meetings.contains(meetingID)) {
        return std::unexpected(CommandValidationError::meetingNotFound(meetingID));
    }
    return {};
}

Result<Assumption> requireAssumption(const AssumptionID& assumptionID, const WorkspaceSnapshot& snapshot) {
    const auto found = snapshot.assumptions.find(assumptionID);
    if (found == snapshot.assumptions.end()) {
        return std::unexpected(CommandValidationError::assumptionNotFound(assumptionID));
    }
    return found->second;
}

// A blocker alone is enough, because reducing a blocker update stores the blocker even when its
// task does not exist. Requiring the task would leave such a blocker impossible to target.
Result<void> requireBlockerTarget(const WorkItemID& itemID, const WorkspaceSnapshot& snapshot) {
    if (snapshot.workItems.contains(itemID) || snapshot.blockers.contains(itemID)) return {};
    return std::unexpected(CommandValidationError::itemNotFound(itemID));
}

Result<std::string> trimmedRequired(std::string_view text, const CommandValidationError& error) {
    std::string trimmed = text::trimmed(text);
    if (trimmed.empty()) return std::unexpected(error);
    return trimmed;
}

// An absent address and one that `EmailAddress` rejects both come back as no value, so a caller
// that must tell them apart has to check the input itself.
std::optional<std::string> normalizedEmail(const std::optional<std::string>& email) {
    if (!email) return std::nullopt;
    if (auto address = EmailAddress::from(*email)) return address->text();
    return std::nullopt;
}

// The event is appended last because the three records are each passed the history as it stands
// before the event. `Replayer::apply` repeats this sequence and has to stay in step with it. The
// result of `applyEvent` is not used: an agent change that was refused still enters the history.
void reduce(WorkspaceSnapshot& snapshot, const WorkspaceEvent& event) {
    detail::applyEvent(snapshot, event);
    snapshot.commandIndex.recordAppending(snapshot.eventHistory, event.commandID());
    snapshot.assumptionActivity.recordAppending(snapshot.eventHistory, event);
    snapshot.taskHistory.recordAppending(snapshot.eventHistory, event);
    snapshot.eventHistory.push_back(event);
}

Result<Events> validateBase(const WorkspaceCommand& command, const WorkspaceSnapshot& snapshot,
                            const WorkspaceCommandContext& context) {
    // Checked before everything else, so a command already in the history succeeds with no events
    // even if its rules would refuse it against the present snapshot.
    if (historyContainsCommand(snapshot, command.id())) return Events{};
    if (command.isNoOp(snapshot)) return Events{};
    // Every text of every kind at once, through the command's own encoding, so that a
    // field added later is covered too.
    if (!json::allTextIsValidUTF8(json::encode(command))) {
        return std::unexpected(refusal<CommandValidationError::InvalidText>());
    }
    return detail::validateByKind(command, snapshot, context);
}

}  // namespace dovede::WorkspaceReducer
