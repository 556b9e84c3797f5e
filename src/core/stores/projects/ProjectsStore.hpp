#pragma once

#include <utility>

#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/models/sharing/LocalProjectsByWorkspace.hpp"
#include "core/models/sharing/SharedWorkspace.hpp"
#include "core/models/sharing/SharedWorkspaceProject.hpp"
#include "core/models/sharing/SharedWorkspaceProjectBinding.hpp"
#include "core/models/sync/SharedEditHandBackNotice.hpp"
#include "core/models/workspace/WorkItemID.hpp"
#include "core/models/projects/WorkspaceProject.hpp"
#include "core/models/projects/WorkspaceProjectCapabilities.hpp"
#include "core/models/projects/WorkspaceProjectCatalog.hpp"
#include "core/models/projects/WorkspaceProjectPersistenceError.hpp"
#include "core/models/projects/WorkspaceTeardownPlan.hpp"
#include "core/stores/WorkspaceStoreFieldSet.hpp"
#include "core/stores/WorkspaceStoreSubscription.hpp"
#include "core/support/time/Instant.hpp"
#include "core/support/identity/ProjectID.hpp"
#include "core/support/concurrency/Task.hpp"
#include "core/support/identity/Uuid.hpp"
#include "core/stores/FeatureStore.hpp"

namespace dovede {

class SignedInAccount;
class AccountDataFolder;
class WorkspaceClock;

struct SharedWorkspaceAPIError;
class SharedWorkspaceAPIClienting;
class WorkspaceKernelPort;
class AccessStore;
class AttachmentsStore;
class BoardStore;
class DeletionStore;
class IntroductionStore;
class PeopleStore;
class SelectionStore;
class SharedBoardStore;
class SharedSyncStore;

// The account's projects: the catalog of local projects (switching, creating, renaming,
// tracking teammates' tasks as context), how projects leave and come back (local deletion
// with its restore window and purge; deleting, restoring, leaving and handing over a shared
// project on the workspace server; tearing down what a project that left the account kept
// on this machine), and the bindings of server projects to local ones. Reached from the
// workspace store as `store.projects()`; it lives and dies with that store.
//
// It holds no state of its own: the catalog, the published projects, the active project
// and the bindings are the store's, because the one load path installs them and every
// feature reads them. Its operations change them through the store's writers, inside the
// store's transactions, so that after every change of the active project the catalog, the
// snapshot, the dispatcher and the attachment store belong to the same project; and memory,
// "projects.json" and "shared-workspaces.json" agree after every change of the bindings.
// `subscribe` hears only notifications that carry one of this store's fields.
class ProjectsStore final : public FeatureStore {
public:
    ProjectsStore(WorkspaceKernelPort& port, const AccessStore& access, AttachmentsStore& attachments, const BoardStore& board, DeletionStore& deletion, IntroductionStore& introduction, PeopleStore& people, SelectionStore& selection, SharedBoardStore& sharedBoard, SharedSyncStore& sync, SignedInAccount& account, AccountDataFolder& folder, const WorkspaceClock& clock) : port_(port), access_(access), attachments_(attachments), board_(board), deletion_(deletion), introduction_(introduction), people_(people), selection_(selection), sharedBoard_(sharedBoard), sync_(sync), account_(account), folder_(folder), clock_(clock) {}
    ProjectsStore(const ProjectsStore&) = delete;
    ProjectsStore& operator=(const ProjectsStore&) = delete;

    // --- Its part of the kernel's moments (FeatureStore)
    WorkspaceStoreFieldSet ownFields() const override { return {}; }

    // The observed fields this store's operations write (beyond `lastError`).
    static WorkspaceStoreFieldSet fields();
    [[nodiscard]] WorkspaceStoreSubscription subscribe(WorkspaceStoreSubscription::Observer observer);

    // --- The catalog
    //
    // Identifiers are taken by value: a caller may pass one that lives in the store's own
    // published lists, which these operations replace.

    // The catalog's live projects, most recently opened first; observed as `projects`.
    const std::vector<WorkspaceProject>& list() const;
    // The active project among the published projects; none when it is deleted or absent.
    std::optional<WorkspaceProject> activeProject() const;
    std::vector<WorkspaceProject> switchableProjects() const;
    std::optional<WorkspaceProject> previousProject() const;
    std::optional<WorkspaceProjectCapabilities> activeProjectCapabilities() const;
    void switchProject(ProjectID projectID);
    std::optional<ProjectID> createProject(std::string_view name, bool includeDemo);
    void renameActiveProject(std::string_view name);
    void setContextWorkItem(WorkItemID itemID, bool tracked);
    // The in-memory creation used when no project repository is installed.
    std::expected<WorkspaceProjectCatalog, WorkspaceProjectPersistenceError> createLocalProject(
        std::string_view name, bool includeDemo, const WorkspaceProjectCatalog& catalog) const;

    // --- Local deletion and restore

    bool deleteLocalProject(ProjectID projectID);
    bool restoreLocalProject(ProjectID projectID);
    std::vector<WorkspaceProject> recentlyDeletedProjects() const;
    void purgeExpiredDeletedProjects();

    // --- Shared project lifecycle

    // What a lifecycle call's success means for this account: the project stays listed
    // here; it stays for a restore while the window moves off it; or it leaves the account
    // and its local traces are torn down.
    enum class LifecycleOutcome : std::uint8_t { keepLocal, keepLocalClosed, releaseLocal };
    using LifecycleOperation = std::function<Task<std::expected<void, SharedWorkspaceAPIError>>(
        std::shared_ptr<SharedWorkspaceAPIClienting> client, std::string accessToken)>;
    static constexpr std::string_view workspaceGoneMessage = "That project no longer exists on the server.";

    Task<bool> deleteSharedProject(ProjectID projectID);
    Task<bool> restoreSharedProject(ProjectID projectID);
    Task<bool> leaveSharedProject(ProjectID projectID);
    Task<bool> transferOwnership(ProjectID projectID, UUID newOwnerUserID, bool alsoLeave);
    // Runs a lifecycle call with the signed-in session. A call answered "workspace
    // deleted" tears the project down (unless the listing still shows the workspace) and
    // counts as done only when `workspaceGoneIsSuccess`.
    Task<bool> performLifecycleMutation(ProjectID projectID, LifecycleOutcome outcome, LifecycleOperation operation,
                                        bool workspaceGoneIsSuccess = true);
    void applyTeardown(WorkspaceTeardownPlan plan);
    void handleWorkspaceDeleted(ProjectID projectID);
    // What was typed into shared projects that can no longer be opened and was handed back,
    // one notice each, named by the project while its name is known: no project's banner
    // shows them (observed as `sharedEditHandBacks`, `projects`, `sharedWorkspaces`).
    std::vector<SharedEditHandBackNotice> strandedHandBacks() const;
    // The sentence for the window that left an open shared project because it was deleted
    // on the server, handed out once: the first call after the move answers it, later ones
    // nothing until the window leaves another. The move itself tells the active project.
    std::optional<std::string> takeDeletedProjectNotice() { return std::exchange(deletedProjectNotice_, std::nullopt); }
    // Whether a workspace the server calls deleted may be torn down now.
    bool canDecideWorkspaceDeletion() const;
    void purgeLocalSharedState(const ProjectID& projectID);
    std::expected<void, std::string> persistCatalogAndSharedCache(WorkspaceProjectCatalog catalog);
    static std::string sharedMessage(const SharedWorkspaceAPIError& error);

    // --- Shared project bindings (kept by the shared refresh)

    // Now on the data folder's clock (the system time unless one was injected), which
    // dates new catalog entries.
    Instant dataFolderTime() const;
    // The local project that stands for the server project ("shared." and its lower-case
    // UUID unless a binding already names a usable one).
    ProjectID sharedLocalProjectID(const SharedWorkspaceProject& project) const;
    // The local project the bindings give a server workspace (the first binding naming
    // it), found through an index made again only after the store changed.
    std::optional<ProjectID> localProjectID(const UUID& workspaceID) const;
    // Binds the workspace's first project to the local project, with its catalog entry, and
    // saves both; on failure nothing changed (the sentence says why).
    std::expected<void, std::string> upsertSharedWorkspace(const SharedWorkspace& workspace, ProjectID localProjectID,
                                                           bool makeActive);
    // Adds or renames the project's catalog entry and saves the catalog; without a project
    // repository nothing changes.
    std::expected<void, std::string> ensureProjectExists(ProjectID localProjectID, const SharedWorkspaceProject& project,
                                                         bool makeActive);
    // Publishes bindings and catalog together: the catalog is saved first (only when it
    // changed and a repository exists), then "shared-workspaces.json" once; when either
    // save fails, both are put back as they were.
    std::expected<void, std::string> commitSharedBindings(std::vector<SharedWorkspaceProjectBinding> bindings,
                                                          WorkspaceProjectCatalog catalog);
    // Soft-deletes the projects in the catalog (saved first); nothing for an empty list.
    std::expected<void, std::string> retireLocalOrigins(const std::vector<ProjectID>& projectIDs);

private:
    // Runs the lifecycle call `operationFor` makes for the project's workspace; false, with
    // the refusal in `lastError`, for a local project.
    Task<bool> mutateBoundWorkspace(ProjectID projectID, LifecycleOutcome outcome,
                                    std::function<LifecycleOperation(UUID workspaceID)> operationFor,
                                    bool workspaceGoneIsSuccess = true);
    static Task<std::expected<void, SharedWorkspaceAPIError>> discardingResult(
        Task<std::expected<SharedWorkspace, SharedWorkspaceAPIError>> call);
    // After the active project changed: a fresh local project when none is left, else the
    // plan's next one.
    void openAfterRemoval(const WorkspaceTeardownPlan& plan);
    // When the project is open, opens the next one as if it had been removed, passing over
    // every project whose workspace is deleted; its local copy stays for a restore. The
    // window says why only when `deletedHere` is false: the person who just deleted it
    // knows.
    void moveOffDeletedProject(const ProjectID& projectID, bool deletedHere = false);
    // Hands back what is owed to projects that can no longer be opened (their workspace
    // deleted, or gone from the account: left, removed), each with the reason; the project
    // the window still shows waits for the window to leave it.
    void settleWritesOfEndedBindings();

    WorkspaceKernelPort& port_;
    const AccessStore& access_;
    AttachmentsStore& attachments_;
    const BoardStore& board_;
    DeletionStore& deletion_;
    IntroductionStore& introduction_;
    PeopleStore& people_;
    SelectionStore& selection_;
    SharedBoardStore& sharedBoard_;
    SharedSyncStore& sync_;
    SignedInAccount& account_;
    AccountDataFolder& folder_;
    const WorkspaceClock& clock_;
    // The bindings' index as of the store's revision it was made at: a list of many
    // projects asks it once a row within one refresh.
    struct LocalProjectsIndex {
        std::uint64_t revision = 0;
        LocalProjectsByWorkspace byWorkspace;
    };
    mutable std::optional<LocalProjectsIndex> localProjects_;
    std::optional<std::string> deletedProjectNotice_;
    // Notes the notice for the open project the window leaves because someone else deleted
    // it; nothing for a deletion the listing records as the signed-in person's own.
    void noteLeavingDeletedProject(const ProjectID& projectID);
};

}  // namespace dovede
