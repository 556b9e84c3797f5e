// The one place that names every feature store of the kernel: each is made here, in the
// checked order of the stores' folders (DOVEDE_STORES_FEATURE_ORDER), bottom up, and
// listed in that order. Adding a feature store is one row here; the kernel runs its part of
// an account reset, a project switch, a new board and a changed snapshot from the list.
#include <string>
#include <utility>

#include "core/services/workspaceapi/AreaClientSource.hpp"
#include "core/services/workspaceapi/SharedWorkspaceAPIClienting.hpp"
#include "core/stores/FeatureStore.hpp"
#include "core/stores/WorkspaceKernelPort.hpp"
#include "core/stores/WorkspaceServices.hpp"
#include "core/stores/WorkspaceStoreState.hpp"
#include "core/stores/access/AccessStore.hpp"
#include "core/stores/agents/AgentsStore.hpp"
#include "core/stores/assumptions/AssumptionsStore.hpp"
#include "core/stores/attachments/AttachmentsStore.hpp"
#include "core/stores/board/BoardStore.hpp"
#include "core/stores/connections/ConnectionsStore.hpp"
#include "core/stores/deletion/DeletionStore.hpp"
#include "core/stores/editing/TaskEditingStore.hpp"
#include "core/stores/headsup/HeadsUpStore.hpp"
#include "core/stores/importing/ImportsStore.hpp"
#include "core/stores/inspector/TaskInspectorWorkspaceStore.hpp"
#include "core/stores/introduction/IntroductionStore.hpp"
#include "core/stores/momentum/MomentumStore.hpp"
#include "core/stores/people/PeopleStore.hpp"
#include "core/stores/projects/ProjectsStore.hpp"
#include "core/stores/selection/SelectionStore.hpp"
#include "core/sync/SharedEditSession.hpp"
#include "core/sync/StrandedSharedWrites.hpp"
#include "core/stores/sharing/SharingStore.hpp"
#include "core/stores/sync/SharedSyncStore.hpp"
#include "core/stores/teams/TeamsStore.hpp"
#include "core/stores/timeaway/TimeAwayStore.hpp"
#include "core/stores/worldmodel/WorldModelExportStore.hpp"
#include "core/stores/WorkspaceStorePorts.hpp"

namespace dovede {

namespace {

template <typename Store, typename... Arguments>
void makeListed(std::vector<FeatureStore*>& list, std::unique_ptr<Store>& slot, Arguments&&... arguments) {
    slot = std::make_unique<Store>(std::forward<Arguments>(arguments)...);
    list.push_back(slot.get());
}

// The account's client of the moment, narrowed to the area a feature store uses.
template <typename Port>
AreaClientSource<Port> areaClient(const SignedInAccount& account) {
    return [&account]() -> std::shared_ptr<Port> { return account.sharedAPIClient(); };
}

}  // namespace

// Out of line here, where every feature store is complete.
WorkspaceStore::State::State(Runtime runtimeServices, bool separatesAgentTasks,
                             WorkspaceStoreConfiguration::Clock storeClock)
    : runtime(runtimeServices), separatesAgentTasks(separatesAgentTasks), clock(std::move(storeClock)) {}

WorkspaceStore::State::~State() = default;

void WorkspaceStore::assembleFeatureStores(Configuration& configuration) {
    State& state = *state_;
    std::vector<FeatureStore*>& list = state.features;
    WorkspaceKernelPort& port = *state.port;
    // The kernel's services first: the store's clock, the account's data folder and the
    // signed-in account; each reaches the kernel only through its port, and each feature
    // store is handed those it uses.
    state.storeClock = std::make_shared<WorkspaceStoreClock>(state.clock);
    state.dataFolder = std::make_unique<AccountDataFolder>(port, state.storeClock, configuration);
    AccountDataFolder& folder = *state.dataFolder;
    state.signedIn = std::make_unique<SignedInAccount>(port, folder, configuration);
    SignedInAccount& account = *state.signedIn;
    const WorkspaceClock& clock = *state.storeClock;
    // Then the feature stores, each handed the kernel's port, the services it uses and the
    // stores below it that it reads or asks, all made before it. The shared board's store is
    // made before the access rules, which read its claim state; it is listed in its place
    // above them.
    auto sharedBoard = std::make_unique<SharedBoardStore>(port, account);
    makeListed(list, state.access, port,
               AccessStore::Fields{.projects = state.projects,
                                   .session = account.loadedSession(),
                                   .responsibility = sharedBoard->sharedTaskResponsibilityState(),
                                   .separatesAgentTasks = state.separatesAgentTasks});
    state.sharedBoard = std::move(sharedBoard);
    list.push_back(state.sharedBoard.get());
    const AccessStore& access = *state.access;
    SharedBoardStore& shared = *state.sharedBoard;
    makeListed(list, state.people, port, access, folder);
    makeListed(list, state.attachments, port, access, account, folder, clock);
    makeListed(list, state.board, port, access, shared, state.separatesAgentTasks);
    makeListed(list, state.sync, port, access, shared, account, folder, clock);
    makeListed(list, state.teams, port, account);
    makeListed(list, state.momentum, port, access, account, areaClient<MomentumClienting>(account));
    makeListed(list, state.timeAway, port, account, areaClient<TimeAwayClienting>(account));
    makeListed(list, state.headsUp, port, access, *state.board, *state.momentum, shared);
    makeListed(list, state.selection, port, access, *state.board, folder, state.separatesAgentTasks,
               [&shared](const ProjectID& projectID, const std::string& reason, const KeptInspectorDrafts& drafts) {
                   for (auto& handBack : StrandedSharedWrites::handBacksOf(drafts, projectID, reason)) {
                       shared.sharedEditSession().handBackUnsent(std::move(handBack));
                   }
               });
    makeListed(list, state.agents, port, access, *state.board, *state.headsUp, *state.selection, shared, *state.sync,
               account, areaClient<AgentTasksClienting>(account), std::move(configuration.agentDoneWindowStore));
    makeListed(list, state.assumptions, port, access, *state.selection, *state.people, *state.sharedBoard, folder);
    makeListed(list, state.deletion, port, access, *state.attachments, *state.board, *state.selection, folder,
               configuration.undoDeleteWindow);
    makeListed(list, state.editing, port, access, *state.selection, folder, account);
    makeListed(list, state.introduction, port, *state.attachments, *state.deletion, *state.people, *state.selection,
               shared, folder, clock);
    makeListed(list, state.projectsStore, port, access, *state.attachments, *state.board, *state.deletion,
               *state.introduction, *state.people, *state.selection, shared, *state.sync, account, folder, clock);
    makeListed(list, state.sharing, port, access, *state.attachments, *state.projectsStore, *state.sync, account, folder);
    makeListed(list, state.imports, port, *state.projectsStore, account, folder);
    makeListed(list, state.connections, port, *state.sharing, account);
    makeListed(list, state.worldModelExport, port, access, *state.projectsStore, account, folder,
               configuration.worldModelIngestionClientFactory);
    // The board reads the pending deletion set of the store above it.
    state.board->readPendingDeletionFrom(state.deletion->pendingCompletedDeletionState().itemIDs);
    // The Settings badge counts the invitations the sharing store above keeps.
    state.headsUp->readPendingInvitationsFrom(state.sharing->pendingInvitations());
    // Claims are counted against the listing and the accounts the sync store has seen
    // beyond it.
    state.access->readUnlistedMembersFrom(state.sync->unlistedWorkspaceMembers());
    // Opening the board of a shared project brings it up to date.
    state.sync->loadWhenTheBoardOpens([&selection = *state.selection] {
        return selection.selectedNavigation() == NavigationSection::work;
    });
    // A shared write that hands a blocker to a member reads the members from the access rules.
    account.readMembersFrom(access);

    for (auto& extra : configuration.extraFeatureStores) {
        list.push_back(extra.get());
        state.extraFeatures.push_back(std::move(extra));
    }
}

// --- The feature stores, reached by name

TaskInspectorWorkspaceStore::Stores TaskInspectorWorkspaceStore::storesOf(WorkspaceStore& store) {
    return {WorkspaceStoreNotifications(store),
            store.selection(),
            store.editing(),
            store.access(),
            store.board(),
            store.people(),
            store.assumptions(),
            store.sharedBoard(),
            [&store] { return store.lastError(); }};
}

WorkspaceServices servicesOf(WorkspaceStore& store) {
    WorkspaceStore::State& state = store.state();
    return {*state.signedIn, *state.dataFolder, *state.storeClock};
}
SharedBoardStore& WorkspaceStore::sharedBoard() { return *state_->sharedBoard; }
const SharedBoardStore& WorkspaceStore::sharedBoard() const { return *state_->sharedBoard; }
SharedSyncStore& WorkspaceStore::sync() { return *state_->sync; }
const SharedSyncStore& WorkspaceStore::sync() const { return *state_->sync; }
SharingStore& WorkspaceStore::sharing() { return *state_->sharing; }
const SharingStore& WorkspaceStore::sharing() const { return *state_->sharing; }
DeletionStore& WorkspaceStore::deletion() { return *state_->deletion; }
const DeletionStore& WorkspaceStore::deletion() const { return *state_->deletion; }
IntroductionStore& WorkspaceStore::introduction() { return *state_->introduction; }
const IntroductionStore& WorkspaceStore::introduction() const { return *state_->introduction; }
AgentsStore& WorkspaceStore::agents() { return *state_->agents; }
const AgentsStore& WorkspaceStore::agents() const { return *state_->agents; }
SelectionStore& WorkspaceStore::selection() { return *state_->selection; }
const SelectionStore& WorkspaceStore::selection() const { return *state_->selection; }
TaskEditingStore& WorkspaceStore::editing() { return *state_->editing; }
const TaskEditingStore& WorkspaceStore::editing() const { return *state_->editing; }
AttachmentsStore& WorkspaceStore::attachments() { return *state_->attachments; }
const AttachmentsStore& WorkspaceStore::attachments() const { return *state_->attachments; }
PeopleStore& WorkspaceStore::people() { return *state_->people; }
const PeopleStore& WorkspaceStore::people() const { return *state_->people; }
TeamsStore& WorkspaceStore::teams() { return *state_->teams; }
const TeamsStore& WorkspaceStore::teams() const { return *state_->teams; }
MomentumStore& WorkspaceStore::momentum() { return *state_->momentum; }
const MomentumStore& WorkspaceStore::momentum() const { return *state_->momentum; }
TimeAwayStore& WorkspaceStore::timeAway() { return *state_->timeAway; }
const TimeAwayStore& WorkspaceStore::timeAway() const { return *state_->timeAway; }
ImportsStore& WorkspaceStore::imports() { return *state_->imports; }
const ImportsStore& WorkspaceStore::imports() const { return *state_->imports; }
const AccessStore& WorkspaceStore::access() const { return *state_->access; }
const HeadsUpStore& WorkspaceStore::headsUp() const { return *state_->headsUp; }
const BoardStore& WorkspaceStore::board() const { return *state_->board; }
AssumptionsStore& WorkspaceStore::assumptions() { return *state_->assumptions; }
const AssumptionsStore& WorkspaceStore::assumptions() const { return *state_->assumptions; }
ProjectsStore& WorkspaceStore::projects() { return *state_->projectsStore; }
const ProjectsStore& WorkspaceStore::projects() const { return *state_->projectsStore; }
ConnectionsStore& WorkspaceStore::connections() { return *state_->connections; }
const ConnectionsStore& WorkspaceStore::connections() const { return *state_->connections; }
WorldModelExportStore& WorkspaceStore::worldModelExport() { return *state_->worldModelExport; }
const WorldModelExportStore& WorkspaceStore::worldModelExport() const { return *state_->worldModelExport; }

}  // namespace dovede
