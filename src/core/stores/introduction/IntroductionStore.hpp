#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "core/models/auth/AuthUser.hpp"
#include "core/models/introduction/IntroductionCoachOrdinals.hpp"
#include "core/models/introduction/IntroductionCoachRun.hpp"
#include "core/models/introduction/IntroductionCoachTarget.hpp"
#include "core/models/introduction/IntroductionJourneyPresentation.hpp"
#include "core/models/introduction/IntroductionJourneyStage.hpp"
#include "core/models/projects/WorkspaceProject.hpp"
#include "core/support/identity/ProjectID.hpp"
#include "core/stores/FeatureStore.hpp"
#include "core/stores/WorkspaceStoreFieldSet.hpp"
#include "core/stores/WorkspaceStoreSubscription.hpp"

namespace dovede {

class AccountDataFolder;
class WorkspaceClock;

class WorkspaceKernelPort;
class AttachmentsStore;
class DeletionStore;
class PeopleStore;
class SelectionStore;
class SharedBoardStore;

// The "Start Here" introduction project: seeding it once while it is empty, where the user
// is in its journey, graduating it into the user's own first project, and where the tour's
// coach stands. Reached from the workspace store as `store.introduction()`; it lives and
// dies with that store.
//
// The journey is read from the active project and its snapshot, and what it changes (the
// snapshot, the catalog, `lastError`) is the store's. The coach's state is its own, held in
// memory only and observed in three fields: the step (`introductionCoachStep`: the run
// counters and the target of the step shown), which the tour writes and the task composer
// follows; the opening story (`introductionCoachStory`), over which the board hides its
// counts; and the composer's draft title (`introductionCoachDraft`), which the composer
// writes and the tour follows. Each write notifies only when the value changes.
class IntroductionStore final : public FeatureStore {
public:
    IntroductionStore(WorkspaceKernelPort& port, AttachmentsStore& attachments, DeletionStore& deletion, PeopleStore& people, SelectionStore& selection, SharedBoardStore& sharedBoard, AccountDataFolder& folder, const WorkspaceClock& clock) : port_(port), attachments_(attachments), deletion_(deletion), people_(people), selection_(selection), sharedBoard_(sharedBoard), folder_(folder), clock_(clock) {}
    IntroductionStore(const IntroductionStore&) = delete;
    IntroductionStore& operator=(const IntroductionStore&) = delete;

    // --- Its part of the kernel's moments (FeatureStore)
    WorkspaceStoreFieldSet ownFields() const override { return fields(); }

    // The coach's three fields, and a watch on them.
    static WorkspaceStoreFieldSet fields();
    [[nodiscard]] WorkspaceStoreSubscription subscribe(WorkspaceStoreSubscription::Observer observer);

    // Seeds the active introduction project for the user, once, while its history is empty;
    // a refusal goes to `lastError`.
    void seedIntroductionIfNeeded(const std::optional<AuthUser>& user);
    IntroductionJourneyStage introductionJourneyStage() const;
    std::optional<IntroductionJourneyPresentation> introductionJourneyPresentation() const;
    std::int64_t introductionUserContentCount() const;
    // Turns the active introduction project into a project of the user's named `name` and
    // opens it; none, with `lastError` set, when it cannot.
    std::optional<ProjectID> graduateIntroduction(std::string_view name);

    // --- The coach, observed
    // Each run's step counter and the runs that applied where the user last was; the tour
    // starts them afresh for each project it is shown over.
    const IntroductionCoachOrdinals& coachOrdinals() const { return coachOrdinals_; }
    void setCoachOrdinals(IntroductionCoachOrdinals ordinals);
    // Moves a run's steps one on, as the composer's Return does for the task-creation steps.
    void advanceCoach(IntroductionCoachRun run) { setCoachOrdinals(coachOrdinals_.advancing(run)); }
    // The target of the coach step shown; none while no step is.
    const std::optional<IntroductionCoachTarget>& coachTarget() const { return coachTarget_; }
    void setCoachTarget(std::optional<IntroductionCoachTarget> target);
    bool coachTargetIs(IntroductionCoachTarget::Kind kind) const { return coachTarget_ && coachTarget_->kind == kind; }
    // Whether the coach's opening story stands over the window: its cards that point at no
    // control, the welcome card first.
    bool coachTellsStory() const { return coachTellsStory_; }
    void setCoachTellsStory(bool tells);
    // Whether the open task composer's draft title is non-empty; false until it says.
    bool coachDraftHasTitle() const { return coachDraftHasTitle_; }
    void setCoachDraftHasTitle(bool hasTitle);

    // The command identifier of the seed, which marks a project as seeded.
    static constexpr std::string_view introductionSeedCommandID = "command.introduction.v1";

private:
    // The open project's entry in the catalog the projects store publishes, read in place:
    // the journey is read on every change of the window, and an entry can be large (its
    // tracked context). None when the catalog does not list the open project.
    const WorkspaceProject* activeProject() const;

    WorkspaceKernelPort& port_;
    AttachmentsStore& attachments_;
    DeletionStore& deletion_;
    PeopleStore& people_;
    SelectionStore& selection_;
    SharedBoardStore& sharedBoard_;
    AccountDataFolder& folder_;
    const WorkspaceClock& clock_;
    IntroductionCoachOrdinals coachOrdinals_;
    std::optional<IntroductionCoachTarget> coachTarget_;
    bool coachTellsStory_ = false;
    bool coachDraftHasTitle_ = false;
};

}  // namespace dovede
