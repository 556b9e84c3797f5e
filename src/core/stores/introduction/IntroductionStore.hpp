#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "core/models/auth/AuthUser.hpp"
#include "core/models/introduction/IntroductionJourneyPresentation.hpp"
#include "core/models/introduction/IntroductionJourneyStage.hpp"
#include "core/models/projects/WorkspaceProject.hpp"
#include "core/support/identity/ProjectID.hpp"
#include "core/stores/FeatureStore.hpp"

namespace dovede {

class AccountDataFolder;
class WorkspaceClock;

class WorkspaceKernelPort;
class WorkspaceStore;

// The "Start Here" introduction project: seeding it once while it is empty, where the user
// is in its journey, and graduating it into the user's own first project. Reached from the
// workspace store as `store.introduction()`; it lives and dies with that store.
//
// It holds no state of its own: the journey is read from the active project and its
// snapshot, and what it changes (the snapshot, the catalog, `lastError`) is the store's and
// told through the store's notifications.
class IntroductionStore final : public FeatureStore {
public:
    IntroductionStore(WorkspaceStore& kernel, WorkspaceKernelPort& port, AccountDataFolder& folder, const WorkspaceClock& clock) : kernel_(kernel), port_(port), folder_(folder), clock_(clock) {}
    IntroductionStore(const IntroductionStore&) = delete;
    IntroductionStore& operator=(const IntroductionStore&) = delete;

    // --- Its part of the kernel's moments (FeatureStore)
    WorkspaceStoreFieldSet ownFields() const override { return {}; }

    // Seeds the active introduction project for the user, once, while its history is empty;
    // a refusal goes to `lastError`.
    void seedIntroductionIfNeeded(const std::optional<AuthUser>& user);
    IntroductionJourneyStage introductionJourneyStage() const;
    std::optional<IntroductionJourneyPresentation> introductionJourneyPresentation() const;
    std::int64_t introductionUserContentCount() const;
    // Turns the active introduction project into a project of the user's named `name` and
    // opens it; none, with `lastError` set, when it cannot.
    std::optional<ProjectID> graduateIntroduction(std::string_view name);

    // The command identifier of the seed, which marks a project as seeded.
    static constexpr std::string_view introductionSeedCommandID = "command.introduction.v1";

private:
    // The open project's entry in the catalog the projects store publishes, read in place:
    // the journey is read on every change of the window, and an entry can be large (its
    // tracked context). None when the catalog does not list the open project.
    const WorkspaceProject* activeProject() const;

    WorkspaceStore& kernel_;
    WorkspaceKernelPort& port_;
    AccountDataFolder& folder_;
    const WorkspaceClock& clock_;
};

}  // namespace dovede
