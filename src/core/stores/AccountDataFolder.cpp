// The account's data folder: binding the store to the folder read for an account (or to
// its failure), the catalog it publishes, and installing the project sessions of the
// folder.
#include "core/stores/AccountDataFolder.hpp"

#include "core/models/workspace/UUIDWorkspaceIDGenerator.hpp"
#include "core/storage/caches/SharedProjectEventCacheWriter.hpp"
#include "core/storage/caches/SharedWorkspaceCacheStore.hpp"
#include "core/storage/imports/PendingWorkspaceImportStore.hpp"
#include "core/storage/projects/WorkspaceProjectRepository.hpp"
#include "core/stores/WorkspaceKernelPort.hpp"
#include "core/stores/WorkspaceStoreConfiguration.hpp"
#include "core/stores/account/AccountDataRead.hpp"
#include "core/stores/account/LocalDataRead.hpp"
#include "core/support/time/SystemWorkspaceClock.hpp"

namespace dovede {

// Keeps the repository, the active session, the catalog and the account's caches in step as
// accounts come and go. The constructor only takes sources out of the configuration, and
// installConfiguration then gives the first session from the same object. An account load starts
// with unbindForAccount, which clears the account key, and install sets that key again once the
// new data is in place, while enterFailure leaves it empty. Sessions are replaced whole by
// assignment to one member, so attachment files have to be given to a session after it is
// installed.
AccountDataFolder::AccountDataFolder(WorkspaceKernelPort& kernel, std::shared_ptr<const WorkspaceClock> storeClock,
                                     WorkspaceStoreConfiguration& configuration)
    : kernel_(kernel),
      storeClock_(std::move(storeClock)),
      runtimePathsResolver_(std::move(configuration.runtimePathsResolver)),
      dataClock_(std::move(configuration.dataClock)),
      dataIDGenerator_(std::move(configuration.idGenerator)),
      blobStoreOpener_(std::move(configuration.attachmentBlobStoreOpener)) {}

// Defaulted here rather than in the header, which only forward-declares the event cache writer:
// destroying a unique_ptr needs the complete type.
AccountDataFolder::~AccountDataFolder() = default;

void AccountDataFolder::installConfiguration(WorkspaceStoreConfiguration& configuration) {
    if (configuration.dispatcher) {
        project_ = WorkspaceProjectSession::over(std::move(*configuration.dispatcher));
    } else {
        // Starts from the kernel's snapshot as it stands at this moment, so the snapshot has to be
        // in place before this call.
        installMemoryProject();
    }
    // Comes after the branch because either arm replaces the whole session, and an attachment
    // store set earlier would go with the old one.
    project_.setAttachmentBlobStore(std::move(configuration.attachmentBlobStore));
    projectRepository_ = std::move(configuration.projectRepository);
    // Assigned directly, not through applyProjectCatalog, so the kernel's project list and active
    // project are not written here.
    projectCatalog_ = std::move(configuration.projectCatalog);
}

// --- What the folder holds

const std::optional<WorkspaceRuntimePaths>& AccountDataFolder::runtimePaths() const { return runtimePaths_; }
const std::shared_ptr<WorkspaceProjectRepository>& AccountDataFolder::projectRepository() const {
    return projectRepository_;
}
const WorkspaceProjectCatalog& AccountDataFolder::projectCatalog() const { return projectCatalog_; }

void AccountDataFolder::applyProjectCatalog(WorkspaceProjectCatalog catalog) {
    // Stored first: both kernel calls below read the member, since the argument has been moved
    // from.
    projectCatalog_ = std::move(catalog);
    kernel_.setProjects(projectCatalog_.recentsFirstProjects());
    kernel_.setActiveProjectID(projectCatalog_.activeProjectID);
}

std::shared_ptr<AttachmentBlobStoring> AccountDataFolder::makeAttachmentBlobStore(const ProjectID& projectID) const {
    if (!projectRepository_) return nullptr;
    // Without an injected opener the session's own way of opening is used; an injected one gets
    // the folder path and is asked only when the project has a folder.
    if (!blobStoreOpener_) return WorkspaceProjectSession::openAttachmentBlobStore(*projectRepository_, projectID);
    auto folder = projectRepository_->paths().attachmentsDirectory(projectID);
    if (!folder) return nullptr;
    return blobStoreOpener_(*folder);
}

std::optional<std::string> AccountDataFolder::projectEventLogPath(const ProjectID& projectID) const {
    if (!projectRepository_) return std::nullopt;
    auto location = projectRepository_->paths().eventLogURLFor(projectID);
    if (!location) return std::nullopt;
    return location->string();
}

const std::optional<std::string>& AccountDataFolder::loadedWorkspaceAccountEmail() const {
    return loadedWorkspaceAccountEmail_;
}
const std::shared_ptr<SharedWorkspaceCacheStore>& AccountDataFolder::sharedCacheStore() const {
    return sharedCacheStore_;
}
const std::shared_ptr<PendingWorkspaceImportStoring>& AccountDataFolder::pendingWorkspaceImportStore() const {
    return pendingWorkspaceImportStore_;
}

std::expected<void, std::string> AccountDataFolder::saveSharedCache() {
    // With no cache bound there is nothing to keep, which counts as success.
    if (!sharedCacheStore_) return {};
    // A file that cannot be read may still hold a creation in flight (or bindings of a
    // newer schema): it is left as it is rather than written over with what is known here.
    auto envelope = sharedCacheStore_->load();
    if (!envelope) return std::unexpected(envelope.error().errorDescription());
    SharedWorkspaceCacheEnvelope next = std::move(*envelope);
    // Only the bindings are replaced; the rest of the envelope goes back as loaded. If the file
    // held three bindings and a pending creation and the kernel now knows two, the file is written
    // with those two and the same creation.
    next.bindings = kernel_.sharedProjectBindings();
    if (auto saved = sharedCacheStore_->save(next); !saved) return std::unexpected(saved.error().errorDescription());
    return {};
}

SharedProjectEventCacheWriter& AccountDataFolder::sharedEventCacheWriter() {
    // Made on first use and then kept for the folder's lifetime: neither install nor enterFailure
    // resets it, so the returned reference outlives a change of account.
    if (!sharedEventCacheWriter_) {
        sharedEventCacheWriter_ = std::make_unique<SharedProjectEventCacheWriter>(kernel_.backgroundExecutor());
    }
    return *sharedEventCacheWriter_;
}

const std::optional<std::string>& AccountDataFolder::localDataUnavailableMessage() const {
    return localDataUnavailableMessage_;
}
void AccountDataFolder::setLocalDataUnavailableMessage(std::optional<std::string> sentence) {
    localDataUnavailableMessage_ = std::move(sentence);
}

// --- The active project's session

const WorkspaceDispatcher& AccountDataFolder::dispatcher() const { return project_.dispatcher(); }
WorkspaceCommandID AccountDataFolder::nextCommandID() const { return project_.dispatcher().commandID(); }
bool AccountDataFolder::hasProjectLog() const { return project_.hasProjectLog(); }
std::expected<std::vector<WorkspaceEvent>, WorkspaceEventLogError> AccountDataFolder::projectLogEvents() const {
    return project_.dispatcher().eventLog->loadEvents();
}
// Refers to the member itself, so a reference kept across installProject stands for the newly
// installed project's session.
WorkspaceProjectSession& AccountDataFolder::projectSession() { return project_; }

std::shared_ptr<const WorkspaceClock> AccountDataFolder::dataClockSource() const {
    // With no injected clock, each call makes a new one. This is separate from storeClock_, which
    // stamps the events of in-memory projects.
    return dataClock_ ? dataClock_ : std::make_shared<SystemWorkspaceClock>();
}

std::shared_ptr<WorkspaceIDGenerating> AccountDataFolder::dataIDSource() const {
    return dataIDGenerator_ ? dataIDGenerator_ : std::make_shared<UUIDWorkspaceIDGenerator>();
}

std::expected<WorkspaceProjectSession, std::string> AccountDataFolder::openProjectSession(
    const WorkspaceProjectRepository& repository, const ProjectID& projectID) const {
    // Uses the repository passed in, not the member, so a session can be opened from a folder that
    // is not yet the store's.
    return WorkspaceProjectSession::open(repository, projectID, dataClockSource(), dataIDSource());
}

// The one road by which a project's session becomes the store's.
void AccountDataFolder::installProject(const ProjectID& projectID, std::optional<WorkspaceProjectSession> opened) {
    // A given session is used as it is. Otherwise one is opened from the repository, and if that
    // fails the error sentence is dropped and the project falls back to memory.
    if (!opened && projectRepository_) {
        if (auto made = openProjectSession(*projectRepository_, projectID)) opened = std::move(*made);
    }
    if (opened) {
        project_ = std::move(*opened);
    } else {
        installMemoryProject();
    }
    // Depends on projectRepository_, not on how the session was obtained: a project that fell back
    // to memory still gets its attachment files when the repository has its folder.
    project_.setAttachmentBlobStore(makeAttachmentBlobStore(projectID));
}

void AccountDataFolder::installMemoryProject() {
    project_ = WorkspaceProjectSession::inMemory(kernel_.snapshot().eventHistory, storeClock_, dataIDSource());
}

// --- The account load

bool AccountDataFolder::isBoundTo(const std::string& accountKey) const {
    // An empty optional equals no string, not even an empty one, so this is false after
    // unbindForAccount or enterFailure whatever the key.
    return loadedWorkspaceAccountEmail_ == accountKey;
}

std::expected<WorkspaceRuntimePaths, std::string> AccountDataFolder::unbindForAccount(const std::string& accountKey) {
    // A load that never finishes is started again in full by the next one.
    loadedWorkspaceAccountEmail_.reset();
    auto paths = runtimePathsResolver_(accountKey);
    // The key stays cleared on this path too, while the repository, session and caches are still
    // the previous ones until the caller installs or enters failure.
    if (!paths) return std::unexpected(paths.error().description);
    return std::move(*paths);
}

void AccountDataFolder::install(const std::string& accountKey, AccountDataRead& read) {
    const auto paths = read.repository->paths();
    // Set before installProject, which opens sessions and attachment files through this member.
    projectRepository_ = read.repository;
    // Reads the active project's identifier while the catalog is still in `read`; the catalog is
    // moved out further down.
    installProject(read.catalog.activeProjectID, std::move(read.activeSession));
    runtimePaths_ = paths;
    sharedCacheStore_ = read.cacheStore;
    pendingWorkspaceImportStore_ = std::make_shared<PendingWorkspaceImportStore>(paths.pendingWorkspaceImportURL());
    applyProjectCatalog(std::move(read.catalog));
    // Set after the data is in place, so isBoundTo does not answer true for a half-installed
    // folder.
    loadedWorkspaceAccountEmail_ = accountKey;
    localDataUnavailableMessage_.reset();
}

// The sentence is stored as given, without adding localDataUnavailablePrefix. The catalog and the
// kernel's project list are not changed here.
void AccountDataFolder::enterFailure(const std::string& sentence) {
    projectRepository_.reset();
    installMemoryProject();
    sharedCacheStore_.reset();
    runtimePaths_.reset();
    pendingWorkspaceImportStore_.reset();
    loadedWorkspaceAccountEmail_.reset();
    localDataUnavailableMessage_ = sentence;
}

void AccountDataFolder::installLocal(LocalDataRead& read) {
    // The attachment files the memory project was given stay with the project's session.
    auto attachmentBlobStore = project_.attachmentBlobStore();
    // The attachment store was copied out above because this assignment replaces the session that
    // held it.
    project_ = WorkspaceProjectSession::over(std::move(read.dispatcher), std::move(attachmentBlobStore));
    projectRepository_ = std::move(read.repository);
    applyProjectCatalog(std::move(read.catalog));
}

void AccountDataFolder::attachSharedCache(const WorkspaceRuntimePaths& paths,
                                          std::shared_ptr<SharedWorkspaceCacheStore> cacheStore) {
    runtimePaths_ = paths;
    sharedCacheStore_ = std::move(cacheStore);
    // With no repository, makeAttachmentBlobStore returns null and projectEventLogPath returns
    // nothing, while saveSharedCache still works through the cache set above.
    projectRepository_.reset();
    installMemoryProject();
    project_.setAttachmentBlobStore(nullptr);
}

}  // namespace dovede
