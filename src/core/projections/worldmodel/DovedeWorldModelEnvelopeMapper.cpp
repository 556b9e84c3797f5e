/*
 * Converts workspace events into envelopes for the world model. row chooses the event type, the
 * subject and the payload keys of each kind, or nothing for a kind that is not exported; envelope
 * then adds the keys common to all kinds and fills in the tenant, actor and time; envelopes does
 * this for a whole span. Identifiers, codes and times go out as text, while the reason of a
 * blocker or a decision request is reduced to whether one was given.
 */
#include "core/projections/worldmodel/DovedeWorldModelEnvelopeMapper.hpp"

#include <algorithm>
#include <cctype>

#include "core/json/Iso8601.hpp"
#include "core/models/events/WorkspaceEvent.hpp"
#include "core/support/text/DovedeText.hpp"
#include "core/support/types/Overloaded.hpp"

namespace dovede::DovedeWorldModelEnvelopeMapper {

namespace {

using Payload = std::map<std::string, WorldModelJSONValue>;

// Copies the view into an owned string, so a payload never points into the event it was built
// from.
WorldModelJSONValue text(std::string_view value) { return WorldModelJSONValue::string(std::string(value)); }

template <typename ID>
WorldModelJSONValue idList(const std::vector<ID>& ids) {
    // An empty list still yields an array, not null, and the ids keep their order.
    WorldModelJSONValue::Array array;
    array.reserve(ids.size());
    for (const auto& id : ids) array.push_back(text(id.rawValue));
    return WorldModelJSONValue::array(std::move(array));
}

template <typename ID>
WorldModelJSONValue idOrNull(const std::optional<ID>& id) {
    // A missing id becomes an explicit null, so the key stays in the payload and its set of keys
    // does not vary.
    return id ? text(id->rawValue) : WorldModelJSONValue::null();
}

WorldModelJSONValue timeOrNull(const std::optional<Instant>& at) {
    return at ? text(iso8601::format(*at)) : WorldModelJSONValue::null();
}

// A reason made only of white space counts as absent.
bool isPresent(std::string_view reason) { return !DovedeText::trimmed(reason).empty(); }

std::string lowerCased(std::string text) {
    // The parameter is unsigned char because tolower is undefined for negative values, which a
    // plain char can hold for bytes outside ASCII.
    std::ranges::transform(text, text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The delay code of a held status, none for a status that is not held.
std::optional<std::string_view> delayCode(WorkStatus status) {
    switch (status) {
        case WorkStatus::waiting: return "waiting";
        case WorkStatus::blocked: return "blocked";
        case WorkStatus::needsDecision: return "needs_decision";
        case WorkStatus::meetingRequired: return "meeting_required";
        // A status added to the enum later lands here and is not exported as a delay until it is
        // given a code.
        default: return std::nullopt;
    }
}

// What one exported event says, before the common keys.
struct Row {
    // The two type names are views and must point to string literals, as they do in this file; the
    // subject's id is owned because it comes from the event.
    std::string_view eventType;
    std::string_view subjectType;
    std::string subjectID;
    Payload payload;
};

// Shared by detail updates and moves, so both report a status in the same way. The status alone
// decides: it is not compared with an earlier one, so a detail edit on an item that is already
// complete yields task.completed again.
std::optional<Row> statusRow(const WorkItemID& itemID, WorkStatus status) {
    if (status == WorkStatus::complete) {
        return Row{"task.completed", "task", itemID.rawValue,
                   {{"task_id", text(itemID.rawValue)}, {"completed_status", text("complete")}}};
    }
    if (const auto code = delayCode(status)) {
        // A blocked item gives task.delayed with the status's raw value under delay_status and the
        // code blocked under delay_reason_code; the two come from separate tables and need not be
        // spelled alike.
        return Row{"task.delayed", "task", itemID.rawValue,
                   {{"task_id", text(itemID.rawValue)},
                    {"delay_status", text(rawValue(status))},
                    {"delay_reason_code", text(*code)}}};
    }
    return std::nullopt;
}

std::optional<Row> row(const WorkspaceEvent& event) {
    using E = WorkspaceEvent;
    // Every lambda has to return the same type for visit to compile, hence the spelled-out
    // optional on those that build a Row directly. Kinds without a lambda of their own fall to the
    // generic last one and are dropped.
    return std::visit(
        Overloaded{
            [](const E::WorkItemCreated& created) -> std::optional<Row> {
                const WorkItem& item = created.item;
                return Row{"task.created", "task", item.id.rawValue,
                           {{"task_id", text(item.id.rawValue)},
                            {"initial_status", text(rawValue(item.status))},
                            {"dependency_ids", idList(item.dependencyIDs)},
                            {"downstream_ids", idList(item.downstreamIDs)},
                            {"affected_person_source_ids", idList(item.affectedPersonIDs)},
                            {"meeting_id", idOrNull(item.meetingID)}}};
            },
            [](const E::WorkItemDetailsUpdated& updated) { return statusRow(updated.itemID, updated.status); },
            [](const E::ItemMoved& moved) { return statusRow(moved.itemID, moved.status); },
            [](const E::BlockerUpdated& updated) -> std::optional<Row> {
                const Blocker& blocker = updated.blocker;
                const std::string& itemID = updated.itemID.rawValue;
                // A review blocker is exported as a request for approval instead of a blocker,
                // with its own key for the owner and without reason_present.
                if (blocker.kind == BlockerKind::review) {
                    return Row{"approval.requested", "task", itemID,
                               {{"task_id", text(itemID)},
                                {"approval_reason_code", text("review")},
                                {"approval_owner_source_user_id", idOrNull(blocker.ownerID)},
                                {"waiting_since", timeOrNull(blocker.waitingSince)},
                                {"blocker_kind", text("review")}}};
                }
                // Any other kind keeps its raw name in blocker_kind, so one event type serves them
                // all.
                return Row{"blocker.created", "task", itemID,
                           {{"task_id", text(itemID)},
                            {"blocker_kind", text(rawValue(blocker.kind))},
                            {"owner_source_user_id", idOrNull(blocker.ownerID)},
                            {"waiting_since", timeOrNull(blocker.waitingSince)},
                            {"reason_present", WorldModelJSONValue::boolean(isPresent(blocker.reason.view()))}}};
            },
            [](const E::BlockerCleared& cleared) -> std::optional<Row> {
                // Clearing carries only the task, so the event is the same whether a review or
                // another blocker was cleared.
                return Row{"blocker.resolved", "task", cleared.itemID.rawValue,
                           {{"task_id", text(cleared.itemID.rawValue)}}};
            },
            [](const E::DecisionRequested& requested) -> std::optional<Row> {
                return Row{"decision.deferred", "task", requested.itemID.rawValue,
                           {{"task_id", text(requested.itemID.rawValue)},
                            {"reason_present", WorldModelJSONValue::boolean(isPresent(requested.reason))}}};
            },
            [](const E::AssumptionChallenged& challenged) -> std::optional<Row> {
                // The one row whose subject is not a task: the assumption is the subject, and the
                // challenge is identified in the payload.
                return Row{"assumption.challenged", "assumption", challenged.assumptionID.rawValue,
                           {{"assumption_id", text(challenged.assumptionID.rawValue)},
                            {"challenge_id", text(challenged.challengeID.rawValue)},
                            {"challenge_type", text(rawValue(challenged.type))}}};
            },
            [](const auto&) -> std::optional<Row> { return std::nullopt; },
        },
        event.value);
}

}  // namespace

std::optional<WorldModelEnvelope> envelope(const WorkspaceEvent& event, std::string_view tenantID,
                                           const std::optional<std::string>& projectID, const Person& actor,
                                           std::string_view accountEmail) {
    // Left non-const so that the subject's id and the payload can be moved out at the end.
    auto mapped = row(event);
    if (!mapped) return std::nullopt;
    // A reference into mapped, so the keys below are written to the row itself; it must not be
    // read after the move into the result.
    Payload& payload = mapped->payload;
    // The common keys win over a kind key of the same name.
    payload["source_table"] = text("dovede.workspace_events");
    // The event's own id is used here and again as sourceEventID, so mapping the same event twice
    // gives the same identifiers.
    payload["source_record_id"] = text(event.id().rawValue);
    payload["workspace_event_kind"] = text(event.eventType());
    payload["command_id"] = text(event.commandID().rawValue);
    payload["actor_source_user_id"] = text(actor.id.rawValue);
    if (projectID) {
        std::string trimmedProject = DovedeText::trimmed(*projectID);
        // A missing or blank project leaves the key out altogether, unlike the optional ids above,
        // which are sent as null. A project given as " p1 " is sent as "p1".
        if (!trimmedProject.empty()) payload["project_id"] = WorldModelJSONValue::string(std::move(trimmedProject));
    }
    WorldModelEnvelope result;
    result.tenantID = std::string(tenantID);
    result.sourceEventID = event.id().rawValue;
    result.actorSourceUserID = actor.id.rawValue;
    result.actorEmail = lowerCased(DovedeText::trimmed(accountEmail));
    result.actorDisplayName = actor.name;
    result.subjectType = std::string(mapped->subjectType);
    // Moved only after row's payload has taken its own copy of the id, so the task_id or
    // assumption_id text is unaffected.
    result.subjectID = std::move(mapped->subjectID);
    result.eventType = std::string(mapped->eventType);
    // The time at which the event happened, not the time of this mapping.
    result.occurredAt = event.occurredAt();
    result.payload = std::move(payload);
    return result;
}

std::vector<WorldModelEnvelope> envelopes(std::span<const WorkspaceEvent> events, std::string_view tenantID,
                                          const std::optional<std::string>& projectID, const Person& actor,
                                          std::string_view accountEmail) {
    std::vector<WorldModelEnvelope> result;
    for (const auto& event : events) {
        // Kinds that are not exported are skipped, so the result can be shorter than the input and
        // positions do not correspond; the order of the events is kept.
        if (auto mapped = envelope(event, tenantID, projectID, actor, accountEmail)) result.push_back(std::move(*mapped));
    }
    return result;
}

}  // namespace dovede::DovedeWorldModelEnvelopeMapper
