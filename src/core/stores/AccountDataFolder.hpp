#pragma once

#include <expected>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/models/commands/WorkspaceCommandID.hpp"
#include "core/models/events/WorkspaceEvent.hpp"
#include "core/models/projects/WorkspaceProjectCatalog.hpp"
#include "core/storage/eventlog/WorkspaceEventLogError.hpp"
#include "core/storage/projects/WorkspaceProjectRepository.hpp"
#include "core/stores/account/AccountDataRead.hpp"
#include "core/stores/WorkspaceProjectSession.hpp"
#include "core/support/files/PlatformFileError.hpp"
#include "core/support/files/WorkspaceRuntimePaths.hpp"
#include "core/support/identity/ProjectID.hpp"

namespace dovede {

class AttachmentBlobStoring;
class PendingWorkspaceImportStoring;
class SharedProjectEventCacheWriter;
class SharedWorkspaceCacheStore;
class WorkspaceClock;
class WorkspaceIDGenerating;
class WorkspaceKernelPort;
class WorkspaceKernelPort;
struct LocalDataRead;
struct WorkspaceDispatcher;
struct WorkspaceStoreConfiguration;

// The account's data folder, a service of the kernel: its paths, the project repository and
// catalog (published through the kernel's project list), the shared-workspace cache and its
// writer, the pending import receipt, the attachment files of a project, and the active
// project's session with its dispatcher over the project's log. The kernel owns one and
// hands it to the feature stores that read or write the folder. Nothing here is observed.
class AccountDataFolder {
public:
    // How the attachment files of a project folder are opened; none: a local blob store
    // over the folder.
    using BlobStoreOpener = std::function<std::shared_ptr<AttachmentBlobStoring>(const std::filesystem::path& folder)>;

    static constexpr std::string_view localDataUnavailablePrefix = "Local workspace data is unavailable. ";

    // Takes the folder's sources out of the configuration; `storeClock` is the store's
    // clock, which a project kept in memory stamps its events by.
    AccountDataFolder(WorkspaceKernelPort& kernel, std::shared_ptr<const WorkspaceClock> storeClock,
                      WorkspaceStoreConfiguration& configuration);
    ~AccountDataFolder();
    AccountDataFolder(const AccountDataFolder&) = delete;
    AccountDataFolder& operator=(const AccountDataFolder&) = delete;

    // The folder as configured, once the store's snapshot is in place: the active
    // project's session (the configured dispatcher, else one over the snapshot's history
    // kept in memory) with its attachment files, the repository and catalog.
    void installConfiguration(WorkspaceStoreConfiguration& configuration);

    // --- What the folder holds

    // The account's folders; none before an account is loaded.
    const std::optional<WorkspaceRuntimePaths>& runtimePaths() const;
    // The account's project folders and catalog; none before an account is loaded or
    // when its data could not be read.
    const std::shared_ptr<WorkspaceProjectRepository>& projectRepository() const;
    const WorkspaceProjectCatalog& projectCatalog() const;
    // Publishes the catalog: the catalog, its live projects most recent first, the active
    // project. Where the projects and the introduction meet.
    void applyProjectCatalog(WorkspaceProjectCatalog catalog);
    // The attachment files of the project's folder; none without a repository or a folder.
    std::shared_ptr<AttachmentBlobStoring> makeAttachmentBlobStore(const ProjectID& projectID) const;
    // The log file of the project in the repository; none without either.
    std::optional<std::string> projectEventLogPath(const ProjectID& projectID) const;
    // The account whose folder the store is bound to.
    const std::optional<std::string>& loadedWorkspaceAccountEmail() const;
    // The account's shared-workspace cache and pending import receipt.
    const std::shared_ptr<SharedWorkspaceCacheStore>& sharedCacheStore() const;
    const std::shared_ptr<PendingWorkspaceImportStoring>& pendingWorkspaceImportStore() const;
    // Rewrites "shared-workspaces.json" with the current bindings, keeping the stored
    // pending project creation.
    std::expected<void, std::string> saveSharedCache();
    // The serialised writer of the shared event caches.
    SharedProjectEventCacheWriter& sharedEventCacheWriter();
    // Set when the account's local data could not be read: every write is refused with
    // this sentence instead of being applied to a store that cannot keep it.
    const std::optional<std::string>& localDataUnavailableMessage() const;
    void setLocalDataUnavailableMessage(std::optional<std::string> sentence);

    // --- The active project's session

    // The command pipeline of the active project: over the project's log file when one
    // is open, else over a history kept in memory. Every local write goes through it.
    const WorkspaceDispatcher& dispatcher() const;
    // The identifier of the next command the store builds, from the dispatcher's source.
    WorkspaceCommandID nextCommandID() const;
    // Whether the dispatcher writes the active project's log file, and the events it holds.
    bool hasProjectLog() const;
    std::expected<std::vector<WorkspaceEvent>, WorkspaceEventLogError> projectLogEvents() const;
    // The active project's session, for what installs, seeds or reopens it.
    WorkspaceProjectSession& projectSession();
    // The folder's clock and identifier source: the injected ones, else the system clock
    // and random UUIDs.
    std::shared_ptr<const WorkspaceClock> dataClockSource() const;
    std::shared_ptr<WorkspaceIDGenerating> dataIDSource() const;
    // The session over the project's log in the repository's folder; the sentence of why
    // the project has no folder.
    std::expected<WorkspaceProjectSession, std::string> openProjectSession(const WorkspaceProjectRepository& repository,
                                                                           const ProjectID& projectID) const;
    // Installs the session of a project of the folder (the one given, else one opened
    // now) with its attachment files; without a folder, an in-memory session.
    void installProject(const ProjectID& projectID, std::optional<WorkspaceProjectSession> opened = std::nullopt);
    // Points the store at a session over a history kept in memory, starting from the
    // snapshot's, on the store's clock and the folder's identifier source.
    void installMemoryProject();

    // --- The account load (run by the kernel)

    // Whether the store is bound to the account's folder already.
    bool isBoundTo(const std::string& accountKey) const;
    // Until the new account's data is in place the store is bound to no account; the
    // folder's paths, or the description of why they could not be found.
    std::expected<WorkspaceRuntimePaths, std::string> unbindForAccount(const std::string& accountKey);
    // The folder read for the account becomes the store's: the repository, the active
    // project's session, the paths, the shared cache, the import receipt and the catalog.
    void install(const std::string& accountKey, AccountDataRead& read);
    // The folder could not be read: a project in memory, no repository, cache or paths.
    void enterFailure(const std::string& sentence);
    // The application's own folder read after the store was made empty.
    void installLocal(LocalDataRead& read);
    // A driver without local projects keeps only the folder's shared cache: no
    // repository, log file or attachment store.
    void attachSharedCache(const WorkspaceRuntimePaths& paths, std::shared_ptr<SharedWorkspaceCacheStore> cacheStore);

private:
    WorkspaceKernelPort& kernel_;
    const std::shared_ptr<const WorkspaceClock> storeClock_;

    // Where the folder lies and how its files, clock and identifiers are made.
    std::function<std::expected<WorkspaceRuntimePaths, PlatformFileError>(const std::string& email)> runtimePathsResolver_;
    std::shared_ptr<const WorkspaceClock> dataClock_;
    std::shared_ptr<WorkspaceIDGenerating> dataIDGenerator_;
    BlobStoreOpener blobStoreOpener_;

    std::optional<WorkspaceRuntimePaths> runtimePaths_;
    std::shared_ptr<WorkspaceProjectRepository> projectRepository_;
    WorkspaceProjectCatalog projectCatalog_;
    std::optional<std::string> loadedWorkspaceAccountEmail_;
    std::shared_ptr<SharedWorkspaceCacheStore> sharedCacheStore_;
    std::shared_ptr<PendingWorkspaceImportStoring> pendingWorkspaceImportStore_;
    // Over the project's log file when one is open, else over a history kept in memory.
    WorkspaceProjectSession project_;
    std::optional<std::string> localDataUnavailableMessage_;
    std::unique_ptr<SharedProjectEventCacheWriter> sharedEventCacheWriter_;
};

}  // namespace dovede
