#include "core/stores/assumptions/AssumptionsStore.hpp"

#include <algorithm>
#include <utility>

#include "core/models/sharing/SharedWorkspace.hpp"
#include "core/models/sharing/SharedWorkspaceProjectBinding.hpp"
#include "core/models/sync/SharedTypedWrite.hpp"
#include "core/models/workspace/WorkspaceSnapshot.hpp"
#include "core/models/workspace/WorkspaceViewer.hpp"
#include "core/models/workspace/WorkspaceSnapshotQueries.hpp"
#include "core/stores/FeatureStoreSubscription.hpp"
#include "core/stores/WorkspaceKernelPort.hpp"
#include "core/stores/AccountDataFolder.hpp"
#include "core/stores/access/AccessStore.hpp"
#include "core/stores/selection/SelectionStore.hpp"
#include "core/projections/inspector/TaskTextBounds.hpp"
#include "core/stores/people/PeopleStore.hpp"
#include "core/stores/sharedboard/SharedBoardStore.hpp"
#include "core/sync/SharedEditSession.hpp"
#include "core/sync/StrandedSharedWrites.hpp"
#include "core/stores/selection/KeptInspectorDraftsKeeper.hpp"
#include "core/support/concurrency/OneShotValue.hpp"
#include "core/support/concurrency/TaskScope.hpp"
#include "core/support/text/Text.hpp"

namespace dovede {

namespace assumptions_store_texts {

constexpr std::string_view defaultRejectionReason = "Rejected by leader — needs to be worked out.";
// Said with a row whose new leader the server did not take, when it gave no reason.
constexpr std::string_view leaderNotWritten = "Not saved yet: the server did not take this leader. Try again.";

}  // namespace assumptions_store_texts

WorkspaceStoreFieldSet AssumptionsStore::fields() {
    using Field = WorkspaceStoreField;
    return WorkspaceStoreFieldSet{Field::snapshot, Field::selectedAssumptionID, Field::lastError};
}

WorkspaceStoreSubscription AssumptionsStore::subscribe(WorkspaceStoreSubscription::Observer observer) {
    return subscribeToFields(port_, fields(), std::move(observer));
}

// The command names the viewer as the one who acts: the thread shows who wrote what. In a
// shared project only her own member person can be named (the server refuses any other),
// and with none on the board yet nobody is: the server records the member who sends it.
std::optional<PersonID> AssumptionsStore::actingPersonID() const {
    if (!port_.isActiveProjectShared()) return access_.attributableViewerID();
    const auto viewer = access_.viewer();
    if (!viewer || viewer->resolution != WorkspaceViewerResolution::accountMember || !viewer->person) {
        return std::nullopt;
    }
    return viewer->person->id;
}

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

bool AssumptionsStore::raiseOnTask(std::string title, const WorkItemID& itemID, std::vector<PersonID> affectedPersonIDs) {
    // Rows typed for a task of another project are kept for it, never written into this one.
    if (!port_.snapshot().workItems.contains(itemID)) return false;
    // A refusal of a shared write shows only in the store's last error.
    bool refused = false;
    const auto watch = subscribeToFields(port_, {WorkspaceStoreField::lastError},
                                         [&refused](const WorkspaceStoreFieldSet&) { refused = true; });
    const auto countBefore = port_.snapshot().assumptions.size();
    const bool shared = port_.isActiveProjectShared();
    const std::optional<std::string> errorBefore = port_.lastError();
    std::string bossName;
    if (!affectedPersonIDs.empty()) {
        if (const auto person = port_.snapshot().people.find(affectedPersonIDs.front());
            person != port_.snapshot().people.end()) {
            bossName = person->second.name;
        }
    }
    const std::string typed = title;
    createAssumption(std::move(title), "", {itemID}, std::nullopt, std::move(affectedPersonIDs), std::nullopt);
    if (!shared) return port_.snapshot().assumptions.size() > countBefore;
    if (refused || port_.lastError() != errorBefore) return false;
    // The row is the store's from here: it comes back to the task's rows, with the server's
    // reason, should the server not take it.
    auto& edits = sharedBoard_.sharedEditSession();
    const auto& owed = edits.owedTypedWrites();
    if (!owed.empty() && owed.back().command.is<WorkspaceCommand::CreateAssumption>()) {
        if (auto write = edits.typedWrite(owed.back().command.id())) {
            port_.tasks().start(returnRowUnlessTaken(itemID, DraftAssumption::make(typed, std::move(bossName)),
                                                     owed.back().command.id(), *write));
        }
    }
    return true;
}

Task<void> AssumptionsStore::returnRowUnlessTaken(WorkItemID itemID, DraftAssumption row, WorkspaceCommandID commandID,
                                                  std::shared_ptr<OneShotValue<SharedWriteResult>> write) {
    const ProjectID projectID = port_.activeProjectID();
    KeptInspectorDraftsKeeper& kept = selection_.keptInspectorDrafts();
    kept.holdWaitingRow(projectID, itemID, row);
    const SharedWriteResult result = co_await awaitValue(write, port_.mainQueue());
    // Taken, or owed and sent again by the shared-edit session: no longer the row's.
    if (!result.isRefused()) {
        kept.settleWaitingRow(projectID, itemID, row.id);
        co_return;
    }
    // Back in its row, with the sentence the hand-back carried; the hand-back goes, since
    // the text is where it was typed again.
    for (const auto& handBack : sharedBoard_.sharedEditHandBacks()) {
        if (!handBack.command || handBack.command->id() != commandID) continue;
        std::string refusal = handBack.message;
        refusal.resize(TaskTextBounds::keptUTF8Scalars(refusal, DraftAssumption::maximumRefusalScalars));
        row.refusal = std::move(refusal);
        sharedBoard_.sharedEditSession().dismissSharedEditHandBack(handBack.id);
        break;
    }
    if (!row.refusal) row.refusal = result.message();
    kept.returnWaitingRow(projectID, itemID, std::move(row));
}

void AssumptionsStore::raiseLedByNewPerson(WorkItemID itemID, DraftAssumption row) {
    port_.tasks().start(raiseOnceLeaderIsWritten(std::move(itemID), std::move(row)));
}

Task<void> AssumptionsStore::raiseOnceLeaderIsWritten(WorkItemID itemID, DraftAssumption row) {
    const ProjectID projectID = port_.activeProjectID();
    KeptInspectorDraftsKeeper& kept = selection_.keptInspectorDrafts();
    // A row sent again as it was refused: the server's reason then still stands when the
    // server says nothing new (the store's error line holds that same reason already).
    const std::optional<std::string> refusedBefore = std::exchange(row.refusal, std::nullopt);
    kept.holdWaitingRow(projectID, itemID, row);
    // What the store says from here on is why the row was refused: her person, or then
    // the assumption.
    std::optional<std::string> said;
    const auto watch = subscribeToFields(port_, {WorkspaceStoreField::lastError}, [this, &said](const WorkspaceStoreFieldSet&) {
        if (port_.lastError()) said = port_.lastError();
    });
    const std::optional<PersonID> leader =
        co_await people_.updateProfilePerson(std::nullopt, row.bossName, "Teammate", std::nullopt);
    std::optional<std::string> refusal;
    if (!leader) {
        refusal = said ? said : refusedBefore.value_or(std::string(assumptions_store_texts::leaderNotWritten));
    } else if (port_.activeProjectID() == projectID) {
        said.reset();
        if (raiseOnTask(row.title, itemID, {*leader})) {
            kept.settleWaitingRow(projectID, itemID, row.id);
            co_return;
        }
        refusal = said;
    }
    // With another project open by now the row waits for its own without a word: her
    // person is there from now on, so it is saved as typed when that project is open again.
    if (refusal) {
        refusal->resize(TaskTextBounds::keptUTF8Scalars(*refusal, DraftAssumption::maximumRefusalScalars));
        row.refusal = std::move(refusal);
    }
    kept.returnWaitingRow(projectID, itemID, std::move(row));
}

void AssumptionsStore::challengeAssumption(const AssumptionID& assumptionID, ChallengeType type, std::string reason) {
    port_.dispatch(WorkspaceCommand::ChallengeAssumption{folder_.nextCommandID(), assumptionID, type, std::nullopt,
                                                           std::move(reason)});
}

void AssumptionsStore::commentOnAssumption(const AssumptionID& assumptionID, std::string comment) {
    settleTakenTextsOf(assumptionID);
    port_.dispatch(WorkspaceCommand::CommentOnAssumption{folder_.nextCommandID(), assumptionID, actingPersonID(),
                                                           std::move(comment)});
}

void AssumptionsStore::escalateAssumption(const AssumptionID& assumptionID, std::string note) {
    settleTakenTextsOf(assumptionID);
    port_.dispatch(
        WorkspaceCommand::EscalateAssumption{folder_.nextCommandID(), assumptionID, std::nullopt, std::move(note)});
}

void AssumptionsStore::resolveAssumption(const AssumptionID& assumptionID, AssumptionResolutionOutcome outcome,
                                         std::string note) {
    settleTakenTextsOf(assumptionID);
    port_.dispatch(WorkspaceCommand::ResolveAssumption{folder_.nextCommandID(), assumptionID, actingPersonID(),
                                                         outcome, std::move(note)});
}

void AssumptionsStore::confirmAssumption(const AssumptionID& assumptionID, std::string note) {
    resolveAssumption(assumptionID, AssumptionResolutionOutcome::kept, std::move(note));
}

void AssumptionsStore::rejectAssumption(const AssumptionID& assumptionID, std::string reason) {
    settleTakenTextsOf(assumptionID);
    std::string trimmed = text::trimmed(reason);
    if (trimmed.empty()) trimmed = std::string(assumptions_store_texts::defaultRejectionReason);
    port_.dispatch(WorkspaceCommand::ChallengeAssumption{folder_.nextCommandID(), assumptionID, ChallengeType::hard,
                                                           actingPersonID(), std::move(trimmed)});
}

std::optional<std::string> AssumptionsStore::takeReturnedText(const AssumptionID& assumptionID) {
    for (const auto& handBack : returnedTexts()) {
        if (SharedTypedWrite::assumptionID(*handBack.command) != assumptionID) continue;
        auto typed = SharedTypedWrite::typed(*handBack.command);
        // Only the typed write goes back to its editor: a title, summary or blocker's what
        // the hand-back also holds stays in it, to be copied.
        sharedBoard_.sharedEditSession().takeTypedTextOfHandBack(handBack.id);
        return std::move(typed->text);
    }
    return std::nullopt;
}

std::vector<SharedEditHandBack> AssumptionsStore::returnedTexts() const {
    std::vector<SharedEditHandBack> returned;
    for (const auto& handBack : sharedBoard_.sharedEditHandBacks()) {
        if (!handBack.command || handBack.projectID != port_.activeProjectID()) continue;
        if (!SharedTypedWrite::assumptionID(*handBack.command) || !SharedTypedWrite::typed(*handBack.command)) continue;
        returned.push_back(handBack);
    }
    return returned;
}

void AssumptionsStore::handBackUnsentText(const ProjectID& projectID, const AssumptionID& assumptionID,
                                          std::string text) {
    if (text::isBlank(text)) return;
    const auto binding = port_.sharedProjectBinding(projectID);
    if (!binding) return;
    std::string message(unsentSentence);
    if (projectID != port_.activeProjectID()) {
        const bool deleted = std::ranges::any_of(port_.sharedWorkspaces(), [&](const SharedWorkspace& workspace) {
            return workspace.id == binding->workspaceID && workspace.deletedAt;
        });
        if (!deleted) return;
        message = std::string(StrandedSharedWrites::deletedSentence);
    }
    // What the editor held replaces any text taken back into it for the assumption.
    settleTakenTextsOf(assumptionID);
    SharedEditHandBack handBack;
    handBack.message = std::move(message);
    handBack.projectID = projectID;
    // Written as the comment it would have been, so that it goes back to the assumption's
    // editor like any typed write the server did not take.
    handBack.command = WorkspaceCommand(
        WorkspaceCommand::CommentOnAssumption{folder_.nextCommandID(), assumptionID, actingPersonID(), std::move(text)});
    sharedBoard_.sharedEditSession().handBackUnsent(std::move(handBack));
}

void AssumptionsStore::returnTakenTexts(const std::optional<AssumptionID>& shown) {
    SharedEditSession& session = sharedBoard_.sharedEditSession();
    std::vector<std::int64_t> left;
    for (const auto& taken : session.takenTypedTexts()) {
        if (!taken.command || taken.projectID != port_.activeProjectID()) continue;
        if (SharedTypedWrite::assumptionID(*taken.command) != shown) left.push_back(taken.id);
    }
    for (const std::int64_t takenID : left) session.returnTakenTypedText(takenID);
}

void AssumptionsStore::settleTakenTextsOf(const AssumptionID& assumptionID) {
    SharedEditSession& session = sharedBoard_.sharedEditSession();
    std::vector<std::int64_t> sent;
    for (const auto& taken : session.takenTypedTexts()) {
        if (taken.command && SharedTypedWrite::assumptionID(*taken.command) == assumptionID) sent.push_back(taken.id);
    }
    for (const std::int64_t takenID : sent) session.settleTakenTypedText(takenID);
}

void AssumptionsStore::dismissReturnedText(std::int64_t handBackID) {
    sharedBoard_.sharedEditSession().dismissSharedEditHandBack(handBackID);
}

}  // namespace dovede
