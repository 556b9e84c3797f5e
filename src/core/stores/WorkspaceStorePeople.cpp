// Assumptions of the active project: the operations fill in the acting person.
#include "core/models/WorkspaceSnapshotQueries.hpp"
#include "core/stores/WorkspaceStore.hpp"
#include "core/support/Text.hpp"

namespace dovede {

namespace {

constexpr std::string_view defaultRejectionReason = "Rejected by leader — needs to be worked out.";

}  // namespace

std::optional<PersonID> WorkspaceStore::actingPersonID() const { return attributableViewerID(); }

void WorkspaceStore::createAssumption(std::string title, std::string description,
                                      std::vector<WorkItemID> linkedWorkItemIDs,
                                      std::optional<MeetingID> linkedMeetingID,
                                      std::vector<PersonID> affectedPersonIDs, std::optional<Instant> expiresAt) {
    dispatch(WorkspaceCommand::CreateAssumption{nextCommandID(), std::move(title), std::move(description),
                                                actingPersonID(), std::move(linkedWorkItemIDs),
                                                std::move(linkedMeetingID), std::move(affectedPersonIDs), expiresAt});
    const auto ordered = orderedAssumptions(snapshot_);
    setSelectedAssumptionID(ordered.empty() ? std::nullopt : std::optional<AssumptionID>(ordered.front().id));
}

void WorkspaceStore::challengeAssumption(const AssumptionID& assumptionID, ChallengeType type, std::string reason) {
    dispatch(WorkspaceCommand::ChallengeAssumption{nextCommandID(), assumptionID, type, std::nullopt, std::move(reason)});
}

void WorkspaceStore::commentOnAssumption(const AssumptionID& assumptionID, std::string comment) {
    // The comment is the viewer's: the thread names who wrote it.
    dispatch(WorkspaceCommand::CommentOnAssumption{nextCommandID(), assumptionID, actingPersonID(), std::move(comment)});
}

void WorkspaceStore::escalateAssumption(const AssumptionID& assumptionID, std::string note) {
    dispatch(WorkspaceCommand::EscalateAssumption{nextCommandID(), assumptionID, std::nullopt, std::move(note)});
}

void WorkspaceStore::resolveAssumption(const AssumptionID& assumptionID, AssumptionResolutionOutcome outcome,
                                       std::string note) {
    dispatch(WorkspaceCommand::ResolveAssumption{nextCommandID(), assumptionID, actingPersonID(), outcome,
                                                 std::move(note)});
}

void WorkspaceStore::confirmAssumption(const AssumptionID& assumptionID, std::string note) {
    resolveAssumption(assumptionID, AssumptionResolutionOutcome::kept, std::move(note));
}

void WorkspaceStore::rejectAssumption(const AssumptionID& assumptionID, std::string reason) {
    std::string trimmed = text::trimmed(reason);
    if (trimmed.empty()) trimmed = std::string(defaultRejectionReason);
    dispatch(WorkspaceCommand::ChallengeAssumption{nextCommandID(), assumptionID, ChallengeType::hard,
                                                   actingPersonID(), std::move(trimmed)});
}

}  // namespace dovede
