#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/models/assumptions/AssumptionID.hpp"
#include "core/models/assumptions/AssumptionResolutionOutcome.hpp"
#include "core/models/assumptions/ChallengeType.hpp"
#include "core/models/assumptions/DraftAssumption.hpp"
#include "core/models/blockers/MeetingID.hpp"
#include "core/models/commands/WorkspaceCommandID.hpp"
#include "core/models/sync/SharedEditHandBack.hpp"
#include "core/models/sync/SharedWriteResult.hpp"
#include "core/models/people/PersonID.hpp"
#include "core/models/workspace/WorkItemID.hpp"
#include "core/stores/WorkspaceStoreFieldSet.hpp"
#include "core/stores/WorkspaceStoreSubscription.hpp"
#include "core/support/concurrency/OneShotValue.hpp"
#include "core/support/concurrency/Task.hpp"
#include "core/support/time/Instant.hpp"
#include "core/stores/FeatureStore.hpp"

namespace dovede {

class AccessStore;
class PeopleStore;
class SelectionStore;
class SharedBoardStore;
class AccountDataFolder;
class WorkspaceKernelPort;

// Raising, challenging, discussing and deciding assumptions. Each operation is one
// command through the workspace store's dispatch, filled in with the acting person, and
// one transaction of that store: the board, the selected assumption and any refusal are
// told together. Its state is the snapshot's assumptions; reached as `store.assumptions()`.
// `subscribe` hears only notifications that carry one of the fields it writes.
class AssumptionsStore final : public FeatureStore {
public:
    explicit AssumptionsStore(WorkspaceKernelPort& port, const AccessStore& access, SelectionStore& selection,
                              PeopleStore& people, SharedBoardStore& sharedBoard, const AccountDataFolder& folder)
        : port_(port), access_(access), selection_(selection), people_(people), sharedBoard_(sharedBoard),
          folder_(folder) {}
    AssumptionsStore(const AssumptionsStore&) = delete;
    AssumptionsStore& operator=(const AssumptionsStore&) = delete;

    // --- Its part of the kernel's moments (FeatureStore)
    WorkspaceStoreFieldSet ownFields() const override { return {}; }

    // The observed fields its operations write.
    static WorkspaceStoreFieldSet fields();
    [[nodiscard]] WorkspaceStoreSubscription subscribe(WorkspaceStoreSubscription::Observer observer);

    // Raises the assumption and selects the first assumption in board order.
    void createAssumption(std::string title, std::string description, std::vector<WorkItemID> linkedWorkItemIDs,
                          std::optional<MeetingID> linkedMeetingID, std::vector<PersonID> affectedPersonIDs,
                          std::optional<Instant> expiresAt);
    // Raises the assumption linked to one task of the open project, as a typed row is
    // saved; false when it was not raised: a task the project does not hold, or a refusal
    // (told in the store's last error).
    bool raiseOnTask(std::string title, const WorkItemID& itemID, std::vector<PersonID> affectedPersonIDs);
    // Raises a typed row's assumption on a task of the open shared project once the server
    // holds its leader, a person the project does not have yet: she is written first and
    // waited for, so that a refused name never leaves an assumption without its leader. The
    // store waits, not the inspector that asked, so nothing typed is lost when it goes
    // meanwhile: the row waits among the kept inspector drafts (written with them, should
    // the run end), and when her person or the assumption is refused it is kept for the
    // task with the reason, for the inspector that shows the task now or next. An account
    // left meanwhile takes its rows with it (they were written to its file).
    void raiseLedByNewPerson(WorkItemID itemID, DraftAssumption row);
    void challengeAssumption(const AssumptionID& assumptionID, ChallengeType type, std::string reason);
    void commentOnAssumption(const AssumptionID& assumptionID, std::string comment);
    void escalateAssumption(const AssumptionID& assumptionID, std::string note);
    void resolveAssumption(const AssumptionID& assumptionID, AssumptionResolutionOutcome outcome, std::string note);
    void confirmAssumption(const AssumptionID& assumptionID, std::string note);
    // A blank reason becomes the leader's default one.
    void rejectAssumption(const AssumptionID& assumptionID, std::string reason);
    // What was typed for the assumption in the open project (a comment, a reason, a note)
    // and came back from the server in conflict or refused, taken back for its editor: it
    // leaves the hand-backs once taken (the store's last error says why it came back); a
    // hand-back that also holds other texts (a title, a blocker's what) stays with them. None
    // when nothing came back.
    std::optional<std::string> takeReturnedText(const AssumptionID& assumptionID);
    // What was typed about an assumption of the open project and came back, not yet taken
    // into that assumption's editor (which may be gone: someone decided it first, say).
    std::vector<SharedEditHandBack> returnedTexts() const;
    // Text typed for the assumption that was never sent (its row left Varid Ez first): handed
    // back with the others, to go back into its editor or be copied.
    // `projectID` is the project it was typed in: when it is no longer open (deleted), the
    // text waits in Settings with the reason; a project the person left for another herself
    // takes its text along as before.
    void handBackUnsentText(const ProjectID& projectID, const AssumptionID& assumptionID, std::string text);
    static constexpr std::string_view unsentSentence =
        "This no longer waits on you, so what you typed for it was not sent.";
    void dismissReturnedText(std::int64_t handBackID);
    // A text taken back into Varid Ez's editor stays kept out of sight while its row is
    // shown there (`shown`), and goes once a decision, comment or note on its assumption is
    // sent; one whose row is not shown any more (another row chosen, the screen gone) left
    // the editor unsent and is shown again among the hand-backs.
    void returnTakenTexts(const std::optional<AssumptionID>& shown);

private:
    // The texts taken back for the assumption were sent (or replaced): kept no more.
    void settleTakenTextsOf(const AssumptionID& assumptionID);

    std::optional<PersonID> actingPersonID() const;
    Task<void> raiseOnceLeaderIsWritten(WorkItemID itemID, DraftAssumption row);
    // Holds a shared row on its way and puts it back among the task's rows when the server
    // refuses it or someone else's change came first.
    Task<void> returnRowUnlessTaken(WorkItemID itemID, DraftAssumption row, WorkspaceCommandID commandID,
                                    std::shared_ptr<OneShotValue<SharedWriteResult>> write);

    WorkspaceKernelPort& port_;
    const AccessStore& access_;
    SelectionStore& selection_;
    PeopleStore& people_;
    SharedBoardStore& sharedBoard_;
    const AccountDataFolder& folder_;
};

}  // namespace dovede
