/*
 * Seeds the introduction project once, reports where its journey stands, and graduates it into a
 * new project. Seeding and graduating first check the active catalog entry and the folder or
 * history, and a refusal can leave a message in lastError. A dispatcher, the repository or a
 * projection then works out the result, which is installed through the kernel port and the account
 * folder. The coach setters stand apart from that path: they change values held in this object and
 * then notify a field. Graduating depends on its order: the open project is left first, the
 * catalog and snapshot are replaced next, and the sibling stores are tidied last.
 */
#include "core/stores/introduction/IntroductionStore.hpp"

#include <algorithm>

#include "core/models/commands/CommandValidationError.hpp"
#include "core/models/workspace/UUIDWorkspaceIDGenerator.hpp"
#include "core/projections/introduction/IntroductionGraduationProjection.hpp"
#include "core/projections/introduction/IntroductionJourneyProjection.hpp"
#include "core/storage/projects/WorkspaceDispatchError.hpp"
#include "core/stores/FeatureStoreSubscription.hpp"
#include "core/stores/WorkspaceKernelPort.hpp"
#include "core/stores/WorkspaceKernelPort.hpp"
#include "core/models/workspace/WorkspaceSnapshot.hpp"
#include "core/stores/AccountDataFolder.hpp"
#include "core/support/time/WorkspaceClock.hpp"
#include "core/stores/sharedboard/SharedBoardStore.hpp"
#include "core/stores/deletion/DeletionStore.hpp"
#include "core/stores/selection/SelectionStore.hpp"
#include "core/stores/attachments/AttachmentsStore.hpp"
#include "core/stores/people/PeopleStore.hpp"

namespace dovede {

// The pointer aims into the port's own list, so it holds only while that list is left as it is;
// copy what is needed before the catalog is replaced. It is nullptr when no entry has the active
// identifier.
const WorkspaceProject* IntroductionStore::activeProject() const {
    const auto& projects = port_.projects();
    const auto& activeID = port_.activeProjectID();
    const auto found = std::find_if(projects.begin(), projects.end(),
                                    [&](const WorkspaceProject& project) { return project.id == activeID; });
    return found == projects.end() ? nullptr : &*found;
}

namespace {

constexpr std::int64_t supportedIntroductionVersion = 1;

}  // namespace

WorkspaceStoreFieldSet IntroductionStore::fields() {
    return {WorkspaceStoreField::introductionCoachStep, WorkspaceStoreField::introductionCoachStory,
            WorkspaceStoreField::introductionCoachDraft};
}

WorkspaceStoreSubscription IntroductionStore::subscribe(WorkspaceStoreSubscription::Observer observer) {
    return subscribeToFields(port_, fields(), std::move(observer));
}

// The tour writes the coach's state as it refreshes, and refreshes on what it hears: a write
// of the value already held tells no one, so the two settle.
void IntroductionStore::setCoachOrdinals(IntroductionCoachOrdinals ordinals) {
    if (coachOrdinals_ == ordinals) return;
    coachOrdinals_ = std::move(ordinals);
    // The value is in place before the notice goes out, so an observer that reads coachOrdinals()
    // in answer gets the new counters.
    port_.notify(WorkspaceStoreField::introductionCoachStep);
}

void IntroductionStore::setCoachTarget(std::optional<IntroductionCoachTarget> target) {
    if (coachTarget_ == target) return;
    coachTarget_ = std::move(target);
    // The target shares its field with the counters, so changing both one after the other sends
    // two notices for the same field.
    port_.notify(WorkspaceStoreField::introductionCoachStep);
}

void IntroductionStore::setCoachTellsStory(bool tells) {
    if (coachTellsStory_ == tells) return;
    coachTellsStory_ = tells;
    port_.notify(WorkspaceStoreField::introductionCoachStory);
}

void IntroductionStore::setCoachDraftHasTitle(bool hasTitle) {
    if (coachDraftHasTitle_ == hasTitle) return;
    coachDraftHasTitle_ = hasTitle;
    port_.notify(WorkspaceStoreField::introductionCoachDraft);
}

// The first check returns quietly because there is nothing to seed; the refusals after it explain
// themselves in lastError. Calling again on a seeded project does nothing.
void IntroductionStore::seedIntroductionIfNeeded(const std::optional<AuthUser>& user) {
    const auto* project = activeProject();
    if (!project || project->isDeleted() || !project->introductionVersion) return;
    // An entry of version 2, for example, is turned down here with its number in the message,
    // before its history is looked at.
    if (*project->introductionVersion != supportedIntroductionVersion) {
        port_.setLastError(CommandValidationError::unsupportedIntroductionVersion(*project->introductionVersion)
                         .errorDescription());
        return;
    }
    if (port_.activeSharedProjectBinding()) {
        port_.setLastError("Start Here could not be prepared because it was associated with shared data.");
        return;
    }
    const auto& history = port_.snapshot().eventHistory;
    const bool seeded = std::any_of(history.begin(), history.end(), [](const WorkspaceEvent& event) {
        return event.commandID().rawValue == introductionSeedCommandID;
    });
    // This must come before the test for an empty history. A seeded project has events, so in the
    // other order each later call would report an error instead of returning quietly. The account
    // is checked later still, so a signed-out call on a seeded project is quiet too.
    if (seeded) return;
    if (!history.empty()) {
        port_.setLastError(CommandValidationError{CommandValidationError::IntroductionRequiresEmptyWorkspace{}}.errorDescription());
        return;
    }
    if (!user) {
        port_.setLastError("Start Here could not be prepared without a signed-in account.");
        return;
    }
    // The command carries the same fixed identifier that the history is searched for above; a
    // freshly minted one would let a later call miss the seed.
    const IntroductionSeedCommand seed{WorkspaceCommandID(std::string(introductionSeedCommandID)), user->displayName(),
                                       user->email, supportedIntroductionVersion};
    auto result = folder_.projectSession().dispatcher().seedIntroduction(seed, port_.snapshot());
    if (!result) {
        port_.setLastError(result.error().errorDescription());
        return;
    }
    // An unchanged result leaves the snapshot alone and has no events to pass on. The dereference
    // of changedResult() below relies on this check.
    if (!result->isChanged()) return;
    port_.setSnapshot(result->snapshot());
    folder_.projectSession().noteAppended(result->changedResult()->events);
}

// Nothing is cached: each call passes the current snapshot and the active entry, which may be
// nullptr, so the projection has to accept that.
IntroductionJourneyStage IntroductionStore::introductionJourneyStage() const {
    return IntroductionJourneyProjection::stage(activeProject(), port_.snapshot());
}

std::optional<IntroductionJourneyPresentation> IntroductionStore::introductionJourneyPresentation() const {
    return IntroductionJourneyPresentation::make(introductionJourneyStage(), port_.snapshot());
}

std::int64_t IntroductionStore::introductionUserContentCount() const {
    return IntroductionJourneyProjection::userContentCount(activeProject(), port_.snapshot());
}

std::optional<ProjectID> IntroductionStore::graduateIntroduction(std::string_view name) {
    // The guard lives until the function returns, by a refusal or by success, so all the changes
    // made through the port below fall within its scope.
    WorkspaceKernelPort::Transaction transaction(port_);
    const auto* project = activeProject();
    if (!project || project->isDeleted() || !project->introductionVersion) {
        port_.setLastError("Start Here is not the active project.");
        return std::nullopt;
    }
    // The entry lives in the catalog that graduating replaces.
    const ProjectID introductionID = project->id;
    if (port_.activeSharedProjectBinding()) {
        port_.setLastError("Start Here is local and cannot be shared. Create your project to continue.");
        return std::nullopt;
    }
    if (folder_.localDataUnavailableMessage()) {
        port_.setLastError(*folder_.localDataUnavailableMessage());
        return std::nullopt;
    }
    // The refusals above change nothing but lastError. From here on the open project has been
    // left, and a planning failure returns without reopening it.
    selection_.leaveOpenProject();
    std::optional<IntroductionGraduationPlan> plan;
    // The repository, when there is one, makes the plan and chooses the new identifier. Without
    // one, the plan comes from the projection, with an identifier minted here and the store's
    // clock.
    if (folder_.projectRepository()) {
        auto planned = folder_.projectRepository()->graduateIntroductionProject(introductionID, name, folder_.projectCatalog());
        if (!planned) {
            port_.setLastError(planned.error().errorDescription());
            return std::nullopt;
        }
        plan = std::move(*planned);
    } else {
        const ProjectID newID(UUIDWorkspaceIDGenerator::minted("project.local."));
        auto planned = IntroductionGraduationProjection::plan(introductionID, name, folder_.projectCatalog(), newID, clock_.now());
        if (!planned) {
            port_.setLastError(planned.error().errorDescription());
            return std::nullopt;
        }
        plan = std::move(*planned);
    }

    // Copied out because it is needed both to install the project and as the return value, while
    // the plan is taken apart on the next line.
    const ProjectID createdID = plan->createdProject.id;
    folder_.applyProjectCatalog(std::move(plan->catalog));
    // The catalog already lists the new project at this point. Emptying the snapshot before the
    // install keeps the introduction's content from being taken for the new project's.
    port_.setSnapshot(WorkspaceSnapshot::empty());
    folder_.installProject(createdID);
    sharedBoard_.resetPerProjectState();
    // This reads the active project's snapshot to see whether it has people, so it has to follow
    // the install.
    people_.ensureCurrentAccountPersonIfNeeded();
    selection_.setIsCreatingTask(false);
    deletion_.clearUndoableDelete();
    deletion_.clearPendingCompletedDeletion(std::nullopt);
    selection_.sanitizeSelection();
    // An error left from before, or set by one of the steps above, does not outlive a successful
    // graduation.
    port_.setLastError(std::nullopt);
    attachments_.garbageCollectLocalAttachmentBlobs(false);
    return createdID;
}

}  // namespace dovede
