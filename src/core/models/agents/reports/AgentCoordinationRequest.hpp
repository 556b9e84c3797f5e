#pragma once

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "core/models/agents/tasks/AgentRequestStatus.hpp"
#include "core/models/agents/reports/AgentTaskValidationError.hpp"
#include "core/support/identity/Hashing.hpp"
#include "core/support/time/Instant.hpp"

namespace dovede {

// A request from one agent session to the agent session of another task, identified by
// `id`. A request changes only by being reported again whole under the same id.
struct AgentCoordinationRequest {
    std::string id;               // UUID text
    std::string sourceSessionID;  // UUID text
    std::string targetTaskID;     // raw text of a WorkItemID
    std::string targetSessionID;  // UUID text
    std::string prompt;
    std::optional<std::string> blockerID;
    AgentRequestStatus status = AgentRequestStatus::pending;
    Instant createdAt;
    Instant updatedAt;
    std::optional<Instant> receivedAt;
    std::optional<Instant> repliedAt;
    std::string revision;
    std::optional<std::string> answer;
    std::vector<std::string> outputIDs;  // UUID texts
    static constexpr auto members = std::tuple{
        &AgentCoordinationRequest::id, &AgentCoordinationRequest::sourceSessionID,
        &AgentCoordinationRequest::targetTaskID, &AgentCoordinationRequest::targetSessionID,
        &AgentCoordinationRequest::prompt, &AgentCoordinationRequest::blockerID, &AgentCoordinationRequest::status,
        &AgentCoordinationRequest::createdAt, &AgentCoordinationRequest::updatedAt,
        &AgentCoordinationRequest::receivedAt, &AgentCoordinationRequest::repliedAt,
        &AgentCoordinationRequest::revision, &AgentCoordinationRequest::answer, &AgentCoordinationRequest::outputIDs};

    // Nothing when every rule holds; otherwise `invalidValue` with the label of the first
    // broken rule ("request", "requestReceivedAt", "requestRepliedAt", "requestReceipt",
    // "requestAnswer", "requestPending").
    AgentTaskValidation validated() const;

    friend bool operator==(const AgentCoordinationRequest&, const AgentCoordinationRequest&) = default;
    std::size_t hashValue() const { return Hasher::ofMembers(*this); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::AgentCoordinationRequest);
