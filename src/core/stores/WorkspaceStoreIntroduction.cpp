// The "Start Here" introduction project on the store: seeding it once while it is empty,
// and graduating it into the user's own first project.
#include <algorithm>

#include "core/models/CommandValidationError.hpp"
#include "core/models/UUIDWorkspaceIDGenerator.hpp"
#include "core/projections/IntroductionGraduationProjection.hpp"
#include "core/projections/IntroductionJourneyProjection.hpp"
#include "core/reducers/WorkspaceReducer.hpp"
#include "core/stores/WorkspaceDispatchError.hpp"
#include "core/stores/WorkspaceStore.hpp"
#include "core/stores/deletion/DeletionStore.hpp"

namespace dovede {

namespace {

// The only version accepted for seeding, and the one written into the seed command.
constexpr std::int64_t supportedIntroductionVersion = 1;

}  // namespace

// Safe to call repeatedly: a project that is not an introduction, or is already seeded, returns
// without touching `lastError`. The other refusals leave a sentence there.
void WorkspaceStore::seedIntroductionIfNeeded(const std::optional<AuthUser>& user) {
    const auto project = activeProject();
    if (!project || project->isDeleted() || !project->introductionVersion) return;
    if (*project->introductionVersion != supportedIntroductionVersion) {
        setLastError(CommandValidationError::unsupportedIntroductionVersion(*project->introductionVersion)
                         .errorDescription());
        return;
    }
    if (activeSharedProjectBinding()) {
        setLastError("Start Here could not be prepared because it was associated with shared data.");
        return;
    }
    const auto& history = snapshot_.eventHistory;
    // The seed is recorded under a fixed command identifier, so finding it in the history proves
    // the seeding happened, whatever the user has added since. This has to come before the check
    // for an empty history: a seeded project with, say, 12 events would otherwise be reported as
    // an error.
    const bool seeded = std::any_of(history.begin(), history.end(), [](const WorkspaceEvent& event) {
        return event.commandID().rawValue == introductionSeedCommandID;
    });
    if (seeded) return;
    if (!history.empty()) {
        setLastError(CommandValidationError{CommandValidationError::IntroductionRequiresEmptyWorkspace{}}.errorDescription());
        return;
    }
    // Checked last, so an introduction that is already seeded opens without complaint when nobody
    // is signed in.
    if (!user) {
        setLastError("Start Here could not be prepared without a signed-in account.");
        return;
    }
    const IntroductionSeedCommand seed{WorkspaceCommandID(std::string(introductionSeedCommandID)), user->displayName(),
                                       user->email, supportedIntroductionVersion};
    auto result = project_.dispatcher().seedIntroduction(seed, snapshot_);
    if (!result) {
        setLastError(result.error().errorDescription());
        return;
    }
    // An unchanged result leaves the snapshot alone and notifies nobody.
    if (!result->isChanged()) return;
    setSnapshot(result->snapshot());
    // Reads the history from `snapshot_`, so it must follow `setSnapshot`; before it, the history
    // would still be the empty one.
    project_.noteLogHolds(snapshot_.eventHistory);
}

// The projection takes a pointer, null when no project is active; it points into the local copy,
// which lives until the call returns.
IntroductionJourneyStage WorkspaceStore::introductionJourneyStage() const {
    const auto project = activeProject();
    return IntroductionJourneyProjection::stage(project ? &*project : nullptr, snapshot_);
}

std::optional<IntroductionJourneyPresentation> WorkspaceStore::introductionJourneyPresentation() const {
    return IntroductionJourneyPresentation::make(introductionJourneyStage(), snapshot_);
}

std::int64_t WorkspaceStore::introductionUserContentCount() const {
    const auto project = activeProject();
    return IntroductionJourneyProjection::userContentCount(project ? &*project : nullptr, snapshot_);
}

// Everything that can refuse comes first and writes only `lastError`. Once a plan exists no step
// returns early, so the store moves to the new project as a whole, within one transaction.
std::optional<ProjectID> WorkspaceStore::graduateIntroduction(std::string_view name) {
    Transaction transaction(*this);
    const auto project = activeProject();
    if (!project || project->isDeleted() || !project->introductionVersion) {
        setLastError("Start Here is not the active project.");
        return std::nullopt;
    }
    if (activeSharedProjectBinding()) {
        setLastError("Start Here is local and cannot be shared. Create your project to continue.");
        return std::nullopt;
    }
    if (localDataUnavailableMessage_) {
        setLastError(*localDataUnavailableMessage_);
        return std::nullopt;
    }
    std::optional<IntroductionGraduationPlan> plan;
    // With a repository, the repository carries out the graduation and returns the plan. Without
    // one, the plan is computed in memory from a newly minted identifier and the store's clock.
    // Both paths take the same name and catalog and fail with their own description.
    if (projectRepository_) {
        auto planned = projectRepository_->graduateIntroductionProject(project->id, name, projectCatalog_);
        if (!planned) {
            setLastError(planned.error().errorDescription());
            return std::nullopt;
        }
        plan = std::move(*planned);
    } else {
        const ProjectID newID(UUIDWorkspaceIDGenerator::minted("project.local."));
        auto planned = IntroductionGraduationProjection::plan(project->id, name, projectCatalog_, newID, clock_());
        if (!planned) {
            setLastError(planned.error().errorDescription());
            return std::nullopt;
        }
        plan = std::move(*planned);
    }

    const ProjectID createdID = plan->createdProject.id;
    applyProjectCatalog(std::move(plan->catalog));
    // Emptied before the new project is installed, so the introduction's tasks are not carried
    // into it.
    setSnapshot(WorkspaceSnapshot::empty());
    installProject(createdID);
    resetPerProjectState();
    ensureCurrentAccountPersonIfNeeded();
    setIsCreatingTask(false);
    // An undo or a pending deletion left from the introduction refers to tasks the new project
    // does not have.
    deletion_->clearUndoableDelete();
    deletion_->clearPendingCompletedDeletion(std::nullopt);
    sanitizeSelection(presentation_.displayMode);
    // Cleared after the steps above, so that a message one of them left does not outlast a
    // successful graduation.
    setLastError(std::nullopt);
    garbageCollectLocalAttachmentBlobs(false);
    return createdID;
}

}  // namespace dovede
