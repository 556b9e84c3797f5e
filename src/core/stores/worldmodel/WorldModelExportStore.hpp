#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/models/auth/AuthSession.hpp"
#include "core/stores/FeatureStore.hpp"
#include "core/stores/WorkspaceStoreFieldSet.hpp"
#include "core/stores/WorkspaceStoreSubscription.hpp"
#include "core/stores/worldmodel/WorldModelExportCoordinator.hpp"
#include "core/support/concurrency/Task.hpp"
#include "core/support/concurrency/TaskScope.hpp"
#include "core/support/files/WorkspaceRuntimePaths.hpp"

namespace dovede {

class SignedInAccount;
class AccountDataFolder;

class WorkspaceKernelPort;
class AccessStore;
class ProjectsStore;

// The export of the open local project's events to the world-model ingest: the account's
// coordinator, the switch and the one-line status the General settings show. Reached from
// the workspace store as `store.worldModelExport()`. After every local change to a local
// project and after a project switch a run is started; nothing is asked of the session
// while the switch is off. Shared projects are never exported (the server holds them),
// nor is the introduction project. Observed as `worldModelExport`.
class WorldModelExportStore final : public FeatureStore {
public:
    using ClientFactory = std::function<std::shared_ptr<WorldModelIngestionClienting>(const std::string& baseURL)>;

    static constexpr const char* sharedProjectSentence = "Shared projects are ingested by the server.";
    static constexpr const char* enabledSentence = "Export enabled";
    static constexpr const char* lastExportedPrefix = "Last exported ";
    // What "Export Now" says when the open project had nothing waiting to be sent.
    static constexpr const char* nothingNewSentence = "Nothing new to export";

    // Without a client factory the export cannot be set up (a store without a server).
    WorldModelExportStore(WorkspaceKernelPort& port, const AccessStore& access, ProjectsStore& projects, SignedInAccount& account, AccountDataFolder& folder, ClientFactory clientFactory);
    ~WorldModelExportStore() override;
    WorldModelExportStore(const WorldModelExportStore&) = delete;
    WorldModelExportStore& operator=(const WorldModelExportStore&) = delete;

    // --- Its part of the kernel's moments (FeatureStore)
    WorkspaceStoreFieldSet ownFields() const override { return fields(); }
    void onAccountReset() override;
    void onProjectSwitch() override { scheduleExport(); }
    void onBoardInstalled() override;
    void afterSnapshotChange() override { scheduleExport(); }

    static WorkspaceStoreFieldSet fields();
    [[nodiscard]] WorkspaceStoreSubscription subscribe(WorkspaceStoreSubscription::Observer observer);

    // --- Observed
    bool isEnabled() const { return enabled_; }
    const std::optional<std::string>& status() const { return status_; }

    // --- Operations
    // Sets up the account's coordinator over "world-model-export-state.json" in the data
    // folder, for the API base URL; an address that is not a URL leaves the previous one.
    void configure(const WorkspaceRuntimePaths& paths, const std::string& apiBaseURLString);
    // The switch: sets up the export on first use, keeps the value, and starts a run when on.
    void setEnabled(bool enabled, std::optional<AuthSession> session, const std::string& apiBaseURLString);
    // A run of the open project with the session looked up afresh; returns at once while
    // the switch is off.
    Task<void> exportIfEnabled();
    // The same with the session handed in (none: the sign-in sentence).
    Task<void> exportIfEnabled(std::optional<AuthSession> session);
    // "Export Now": the same, and a run that found nothing waiting says so in the status,
    // so that the press is answered even when the export was already up to date.
    Task<void> exportNow(std::optional<AuthSession> session);
    // The status and switch from the coordinator's state.
    void syncState();

    // A run for the application's leaving (its window deactivated or minimised, the
    // application no longer the active one, quitting) with the session the sign-in holds.
    // One at a time: leaving again while such a run is in flight joins it, so the several
    // signals of one leaving start one run. Nothing while the switch is off.
    void exportOnLeaving(std::optional<AuthSession> session);
    bool isLeavingRunInFlight() const { return leavingRunInFlight_; }
    // Runs `ended` once the leaving run in flight has ended, or the account's export was
    // reset under it; at once when none is in flight.
    void whenLeavingRunEnds(std::function<void()> ended);

    const WorldModelExportCoordinator* coordinator() const { return coordinator_.get(); }

private:
    Task<void> exportWith(std::optional<AuthSession> session, bool answersThePress);
    Task<void> run(AuthSession session, bool answersThePress);
    void scheduleExport();
    void endLeavingRun();
    void setStatus(std::optional<std::string> status);
    void publish(bool enabled, std::optional<std::string> status);
    std::string formattedTime(Instant instant) const;

    WorkspaceKernelPort& port_;
    const AccessStore& access_;
    ProjectsStore& projects_;
    SignedInAccount& account_;
    AccountDataFolder& folder_;
    ClientFactory clientFactory_;
    // Shared with a run in flight, so a new configuration never frees it under the run.
    std::shared_ptr<WorldModelExportCoordinator> coordinator_;
    bool enabled_ = false;
    std::optional<std::string> status_;
    bool exportScheduled_ = false;
    bool leavingRunInFlight_ = false;
    std::vector<std::function<void()>> leavingRunEnded_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    // Last, so no run outlives what it reads.
    TaskScope tasks_;
};

}  // namespace dovede
