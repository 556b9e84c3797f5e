#include "core/stores/WorkspaceStorePorts.hpp"
#include "core/stores/WorkspaceStore.hpp"
#include "core/stores/introduction/IntroductionStore.hpp"
#include "core/stores/deletion/DeletionStore.hpp"
#include "core/stores/editing/TaskEditingStore.hpp"
#include "core/stores/selection/SelectionStore.hpp"

#include <utility>

#include "core/models/WorkspaceSnapshotQueries.hpp"
#include "core/stores/SharedEditSession.hpp"
#include "core/stores/SharedProjectEventCacheWriter.hpp"
#include "core/stores/connections/ConnectionsStore.hpp"
#include "core/stores/projects/ProjectsStore.hpp"
#include "core/stores/sharing/SharingStore.hpp"
#include "core/stores/sync/SharedSyncStore.hpp"
#include "core/stores/agents/AgentsStore.hpp"
#include "core/stores/attachments/AttachmentsStore.hpp"
#include "core/stores/people/PeopleStore.hpp"
#include "core/stores/teams/TeamsStore.hpp"
#include "core/stores/access/AccessStore.hpp"
#include "core/stores/assumptions/AssumptionsStore.hpp"
#include "core/stores/board/BoardStore.hpp"
#include "core/stores/headsup/HeadsUpStore.hpp"
#include "core/support/SystemWorkspaceClock.hpp"
#include "core/support/WorkspaceAccountPaths.hpp"

namespace dovede {

// --- Observation

WorkspaceStore::Subscription WorkspaceStore::subscribe(Observer observer) {
    const std::uint64_t id = observers_->nextID++;
    observers_->observers.emplace(id, std::move(observer));
    return Subscription(observers_, id);
}

void WorkspaceStore::notify(Field field) {
    ++stateRevision_;
    if (field == Field::snapshot) ++snapshotRevision_;
    if (notificationBatchDepth_ > 0) {
        batchedFields_.insert(field);
        return;
    }
    publish(FieldSet{field});
}

WorkspaceStore::Transaction::~Transaction() {
    if (--store_.notificationBatchDepth_ > 0 || store_.batchedFields_.empty()) return;
    const FieldSet fields = store_.batchedFields_;
    store_.batchedFields_.clear();
    store_.publish(fields);
}

void WorkspaceStore::publish(const FieldSet& fields) {
    // An observer may subscribe or unsubscribe others while it runs: walk the identifiers
    // that were registered when the change happened and skip those gone since.
    std::vector<std::uint64_t> ids;
    ids.reserve(observers_->observers.size());
    for (const auto& entry : observers_->observers) ids.push_back(entry.first);
    const std::shared_ptr<Subscription::Registry> registry = observers_;
    for (std::uint64_t id : ids) {
        auto it = registry->observers.find(id);
        if (it == registry->observers.end()) continue;
        Observer observer = it->second;
        observer(fields);
    }
}

// Two snapshots differ in nearly every real change by the length or the last event of
// their history, which is cheap to look at; only snapshots that agree there are compared
// whole.
bool WorkspaceStore::snapshotsEqual(const WorkspaceSnapshot& lhs, const WorkspaceSnapshot& rhs) {
    if (lhs.eventHistory.size() != rhs.eventHistory.size()) return false;
    if (!lhs.eventHistory.empty() && lhs.eventHistory.back().id() != rhs.eventHistory.back().id()) return false;
    return lhs == rhs;
}

// --- Writers

void WorkspaceStore::setSnapshot(WorkspaceSnapshot value) {
    if (snapshotsEqual(snapshot_, value)) return;
    snapshot_ = std::move(value);
    notify(Field::snapshot);
}

void WorkspaceStore::setProjects(std::vector<WorkspaceProject> value) { write(Field::projects, projects_, std::move(value)); }

void WorkspaceStore::setActiveProjectID(ProjectID value) {
    if (activeProjectID_ == value) return;
    activeProjectID_ = std::move(value);
    notify(Field::activeProjectID);
    agents_->resetAgentPresentation();
    // A refusal noted for another project's command would answer nothing here.
    sync_->forgetSharedServerRefusals();
}

void WorkspaceStore::setLastError(std::optional<std::string> value) {
    write(Field::lastError, lastError_, std::move(value));
}
void WorkspaceStore::setSharedProjectBindings(std::vector<SharedWorkspaceProjectBinding> value) {
    write(Field::sharedProjectBindings, sharedProjectBindings_, std::move(value));
}
void WorkspaceStore::setSharedWorkspaces(std::vector<SharedWorkspace> value) {
    write(Field::sharedWorkspaces, sharedWorkspaces_, std::move(value));
}
void WorkspaceStore::setSharedWorkspaceWorking(bool value) {
    write(Field::isSharedWorkspaceWorking, isSharedWorkspaceWorking_, value);
}
void WorkspaceStore::setSharedTaskOwners(std::unordered_map<WorkItemID, UUID> value) {
    write(Field::sharedTaskOwners, sharedTaskOwners_, std::move(value));
}
void WorkspaceStore::setProjectionNow(Instant value) { write(Field::projectionNow, projectionNow_, value); }
void WorkspaceStore::setTimeZone(TimeZone value) {
    write(Field::projectionTimeZone, projectionTimeZone_, std::move(value));
}
void WorkspaceStore::setLocale(std::string localeIdentifier) {
    write(Field::projectionLocale, projectionLocale_, std::move(localeIdentifier));
}
void WorkspaceStore::setLoadedAccountEmail(std::optional<std::string> value) {
    write(Field::loadedAccountEmail, loadedAccountEmail_, std::move(value));
}
void WorkspaceStore::setSharedEdits(std::unordered_map<WorkItemID, SharedEditDraft> value) {
    write(Field::sharedEdits, sharedEdits_, std::move(value));
}

// --- Construction and teardown

namespace {

WorkspaceStore::Clock systemClock() {
    return [] { return SystemWorkspaceClock::current(); };
}

std::expected<WorkspaceRuntimePaths, PlatformFileError> liveForEmail(const std::string& email) {
    return WorkspaceAccountPaths::live(email);
}

// The store's clock as the dispatcher reads time.
class StoreClock final : public WorkspaceClock {
public:
    explicit StoreClock(WorkspaceStore::Clock clock) : clock_(std::move(clock)) {}
    Instant now() const override { return clock_(); }

private:
    WorkspaceStore::Clock clock_;
};

}  // namespace

WorkspaceStore::WorkspaceStore(Runtime runtimeServices, Configuration configuration)
    : runtime_(runtimeServices),
      separatesAgentTasks_(configuration.separatesAgentTasks),
      clock_(configuration.clock ? std::move(configuration.clock) : systemClock()),
      runtimePathsResolver_(configuration.runtimePathsResolver ? std::move(configuration.runtimePathsResolver)
                                                               : RuntimePathsResolver(liveForEmail)),
      dataClock_(std::move(configuration.dataClock)),
      sharedAPIClientFactory_(std::move(configuration.sharedAPIClientFactory)),
      sharedSync_(std::move(configuration.sharedSync)),
      selection_(std::make_unique<SelectionStore>(*this)),
      editing_(std::make_unique<TaskEditingStore>(*this)),
      ports_(std::make_unique<WorkspaceStorePorts>(*this)),
      deletion_(std::make_unique<DeletionStore>(*this, configuration.undoDeleteWindow)),
      agents_(std::make_unique<AgentsStore>(*this, std::move(configuration.agentDoneWindowStore))),
      sync_(std::make_unique<SharedSyncStore>(*this)),
      sharing_(std::make_unique<SharingStore>(*this)),
      introduction_(std::make_unique<IntroductionStore>(*this)),
      projectsStore_(std::make_unique<ProjectsStore>(*this)) {
    access_ = std::make_unique<AccessStore>(*this);
    headsUp_ = std::make_unique<HeadsUpStore>(*this);
    board_ = std::make_unique<BoardStore>(*this);
    assumptions_ = std::make_unique<AssumptionsStore>(*this);
    // The fields are stored directly: the write hooks do not run while the store is built.
    projectionNow_ = clock_();

    snapshot_ = std::move(configuration.snapshot);

    projectCatalog_ = std::move(configuration.projectCatalog);
    projects_ = projectCatalog_.recentsFirstProjects();
    activeProjectID_ = projectCatalog_.activeProjectID;

    // The presentation starts as configured, before anyone listens.
    WorkspacePresentationState& presentation = selection_->state_;
    presentation.selectedNavigation = configuration.selectedNavigation;
    presentation.displayMode = configuration.displayMode;

    dataIDGenerator_ = std::move(configuration.idGenerator);
    attachments_ = std::make_unique<AttachmentsStore>(*this, std::move(configuration.attachmentBlobStoreOpener));
    people_ = std::make_unique<PeopleStore>(*this);
    teams_ = std::make_unique<TeamsStore>(*this);
    if (configuration.dispatcher) {
        project_ = WorkspaceProjectSession::over(std::move(*configuration.dispatcher));
    } else {
        installMemoryProject();
    }
    project_.setAttachmentBlobStore(std::move(configuration.attachmentBlobStore));
    projectRepository_ = std::move(configuration.projectRepository);
    lastError_ = std::move(configuration.lastError);

    const auto assumptionBlocked = assumptionBlockedItemIDs(snapshot_);
    const auto ordered = sortedWorkItemIDs(snapshot_, &assumptionBlocked);
    if (!ordered.empty()) presentation.selectedItemID = ordered.front();
    presentation.selectedAssumptionID = firstOrderedAssumptionID(snapshot_);

    loadedSession_ = std::move(configuration.loadedSession);
    sharedProjectBindings_ = std::move(configuration.sharedProjectBindings);
    sharedWorkspaces_ = std::move(configuration.sharedWorkspaces);

    sharedTaskOwners_ = std::move(configuration.sharedTaskOwners);
    sharedTaskResponsibilityState_ = TaskResponsibilityState::seeded(snapshot_.workItems, sharedTaskOwners_, {});

    projectionTimeZone_ = std::move(configuration.systemPlace.timeZone);
    projectionLocale_ = std::move(configuration.systemPlace.localeIdentifier);

    selection_->sanitizeSelection();
    sharedEditSession_ = std::make_unique<SharedEditSession>(*ports_, [this] { notify(Field::sharedEditHandBacks); });
    connections_ = std::make_unique<ConnectionsStore>(*this);
    startProjectionClock();
}

WorkspaceStore::~WorkspaceStore() {
    projectionClockTimer_.cancel();
    deletion_->session_.cancelTimers();
    taskScope_.cancelAll();
}

void WorkspaceStore::installMemoryProject() {
    project_ = WorkspaceProjectSession::inMemory(snapshot_.eventHistory, std::make_shared<StoreClock>(clock_),
                                                 dataIDSource());
}

// --- Projection clock

void WorkspaceStore::startProjectionClock() {
    // Repeats by scheduling the next tick from each tick; the handle is a member, so no
    // tick runs after the store is gone.
    projectionClockTimer_ = runtime_.scheduler.schedule(projectionClockInterval, [this] { tickProjectionClock(); });
}

void WorkspaceStore::tickProjectionClock() {
    projectionClockTimer_ = runtime_.scheduler.schedule(projectionClockInterval, [this] { tickProjectionClock(); });
    setProjectionNow(clock_());
}

}  // namespace dovede
