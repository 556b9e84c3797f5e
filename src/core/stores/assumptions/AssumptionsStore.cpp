#include "core/stores/assumptions/AssumptionsStore.hpp"

#include "core/models/workspace/WorkspaceSnapshotQueries.hpp"
#include "core/stores/FeatureStoreSubscription.hpp"
#include "core/stores/WorkspaceKernelPort.hpp"
#include "core/stores/AccountDataFolder.hpp"
#include "core/stores/access/AccessStore.hpp"
#include "core/stores/selection/SelectionStore.hpp"
#include "core/support/text/Text.hpp"

namespace dovede {

namespace assumptions_store_texts {

constexpr std::string_view defaultRejectionReason = "Rejected by leader — needs to be worked out.";

}  // namespace assumptions_store_texts

WorkspaceStoreFieldSet AssumptionsStore::fields() {
    using Field = WorkspaceStoreField;
    return WorkspaceStoreFieldSet{Field::snapshot, Field::selectedAssumptionID, Field::lastError};
}

WorkspaceStoreSubscription AssumptionsStore::subscribe(WorkspaceStoreSubscription::Observer observer) {
    return subscribeToFields(port_, fields(), std::move(observer));
}

// The command names the viewer as the one who acts: the thread shows who wrote what.
std::optional<PersonID> AssumptionsStore::actingPersonID() const { return access_.attributableViewerID(); }

void AssumptionsStore::createAssumption(std::string title, std::string description,
                                        std::vector<WorkItemID> linkedWorkItemIDs,
                                        std::optional<MeetingID> linkedMeetingID,
                                        std::vector<PersonID> affectedPersonIDs, std::optional<Instant> expiresAt) {
    port_.transact([&] {
        port_.dispatch(WorkspaceCommand::CreateAssumption{
            folder_.nextCommandID(), std::move(title), std::move(description), actingPersonID(),
            std::move(linkedWorkItemIDs), std::move(linkedMeetingID), std::move(affectedPersonIDs), expiresAt});
        const auto ordered = orderedAssumptions(port_.snapshot());
        selection_.setSelectedAssumptionID(
            ordered.empty() ? std::nullopt : std::optional<AssumptionID>(ordered.front().id));
    });
}

void AssumptionsStore::challengeAssumption(const AssumptionID& assumptionID, ChallengeType type, std::string reason) {
    port_.dispatch(WorkspaceCommand::ChallengeAssumption{folder_.nextCommandID(), assumptionID, type, std::nullopt,
                                                           std::move(reason)});
}

void AssumptionsStore::commentOnAssumption(const AssumptionID& assumptionID, std::string comment) {
    port_.dispatch(WorkspaceCommand::CommentOnAssumption{folder_.nextCommandID(), assumptionID, actingPersonID(),
                                                           std::move(comment)});
}

void AssumptionsStore::escalateAssumption(const AssumptionID& assumptionID, std::string note) {
    port_.dispatch(
        WorkspaceCommand::EscalateAssumption{folder_.nextCommandID(), assumptionID, std::nullopt, std::move(note)});
}

void AssumptionsStore::resolveAssumption(const AssumptionID& assumptionID, AssumptionResolutionOutcome outcome,
                                         std::string note) {
    port_.dispatch(WorkspaceCommand::ResolveAssumption{folder_.nextCommandID(), assumptionID, actingPersonID(),
                                                         outcome, std::move(note)});
}

void AssumptionsStore::confirmAssumption(const AssumptionID& assumptionID, std::string note) {
    resolveAssumption(assumptionID, AssumptionResolutionOutcome::kept, std::move(note));
}

void AssumptionsStore::rejectAssumption(const AssumptionID& assumptionID, std::string reason) {
    std::string trimmed = text::trimmed(reason);
    if (trimmed.empty()) trimmed = std::string(assumptions_store_texts::defaultRejectionReason);
    port_.dispatch(WorkspaceCommand::ChallengeAssumption{folder_.nextCommandID(), assumptionID, ChallengeType::hard,
                                                           actingPersonID(), std::move(trimmed)});
}

}  // namespace dovede
