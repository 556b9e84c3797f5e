// The shared refresh over a fake of its store port: the cases the real store rarely
// reaches, such as a switch of project that does not happen.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/services/workspaceapi/SharedWorkspaceAPIClienting.hpp"
#include "core/sync/ports/SharedInboxStoring.hpp"
#include "core/sync/ports/SharedRefreshStoring.hpp"
#include "core/sync/SharedWorkspaceStateRefresh.hpp"
#include "support/SharedListingFixtures.hpp"

namespace dovede {
namespace shared_refresh_port_tests {

using namespace listingfixture;

// Keeps what the refresh writes; a switch of project happens only when `switchesProjects`.
class FakeRefreshPort final : public SharedRefreshStoring, public SharedInboxStoring {
public:
    // One object stands behind both ports, so a test reads what was written through either of them
    // from the fields below.
    SharedRefreshPorts ports() { return SharedRefreshPorts{*this, *this}; }

    std::vector<SharedWorkspaceProjectBinding> bindings;
    WorkspaceProjectCatalog catalog;
    bool switchesProjects = true;
    std::vector<ProjectID> switchedTo;
    // Holds one entry per call, so even a call with an empty list would leave a trace.
    std::vector<std::vector<ProjectID>> retired;
    std::optional<std::string> lastError;

    // With no client, `run` ends in a skip with the reason noClient. The first test gets by
    // without one because it calls the retiring step directly and hands it a listing.
    std::shared_ptr<SharedWorkspaceAPIClienting> sharedAPIClient() const override { return nullptr; }
    SharedAccountScope accountScope() const override { return {}; }
    Task<SessionLookup> currentSessionOrThrow() override { co_return SessionLookup(std::nullopt); }
    Instant clockNow() const override { return at(3600); }
    Instant dataFolderTime() const override { return at(3600); }
    void setSharedWorkspaces(std::vector<SharedWorkspace>) override {}
    Task<std::vector<YondelCompanyInvitation>> companyInvitations(std::shared_ptr<SharedWorkspaceAPIClienting>,
                                                                  std::string) override {
        co_return std::vector<YondelCompanyInvitation>{};
    }
    void setPendingInvitations(std::vector<InboundInvitation>) override {}
    void setSharedNotifications(std::vector<SharedWorkspaceNotification>) override {}
    const std::vector<SharedWorkspaceProjectBinding>& sharedProjectBindings() const override { return bindings; }
    const WorkspaceProjectCatalog& projectCatalog() const override { return catalog; }
    bool hasProjectRepository() const override { return true; }
    // Replaces bindings and catalog together and always succeeds. The active project is kept in
    // the catalog, so a commit can also change what `activeProjectID` answers.
    std::expected<void, std::string> commitSharedBindings(std::vector<SharedWorkspaceProjectBinding> next,
                                                          WorkspaceProjectCatalog nextCatalog) override {
        bindings = std::move(next);
        catalog = std::move(nextCatalog);
        return {};
    }
    // Only records the request. The catalog keeps the retired projects, so a test has to read
    // retirement from `retired`.
    std::expected<void, std::string> retireLocalOrigins(const std::vector<ProjectID>& projectIDs) override {
        retired.push_back(projectIDs);
        return {};
    }
    void applyTeardown(WorkspaceTeardownPlan) override {}
    ProjectID activeProjectID() const override { return catalog.activeProjectID; }
    bool isActiveProjectShared() const override { return false; }
    // The request is recorded whether or not the project changes: `switchedTo` tells that a switch
    // was asked for, `activeProjectID` whether it took place.
    void switchProject(ProjectID projectID) override {
        switchedTo.push_back(projectID);
        if (switchesProjects) catalog.activeProjectID = projectID;
    }
    void setLastError(std::optional<std::string> message) override { lastError = std::move(message); }
    Task<SharedRefreshOutcome> loadActiveSharedProjectInFull() override { co_return SharedRefreshOutcome::refreshed(); }
};

// The open project "project.origin" was shared as workspace 1's project, which is bound
// and listed: the origin is redundant and the bound project replaces it.
FakeRefreshPort openOrigin(bool switchesProjects) {
    FakeRefreshPort port;
    port.switchesProjects = switchesProjects;
    port.bindings = {binding(1)};
    // The entry takes its identifier from the binding, so the project that the binding names
    // exists in the catalog and can be switched to.
    WorkspaceProject bound = localProject(binding(1).localProjectID.rawValue);
    port.catalog.projects = {localProject("project.origin"), bound};
    port.catalog.activeProjectID = ProjectID("project.origin");
    return port;
}

std::vector<SharedWorkspace> listingOfOrigin() {
    // `clientProjectID` is what ties workspace 1's project to the local origin; the server's
    // project has an identifier of its own.
    return {workspace(1, ProjectShape{.clientProjectID = ProjectID("project.origin"), .createdAt = epoch})};
}

TEST(SharedRefreshPort, TheOpenLocalOriginIsRetiredOnlyOnceTheSwitchAwayFromItHappened) {
    struct Case {
        const char* name;
        bool switchesProjects;
    };
    const std::vector<Case> cases = {{"the switch happens", true}, {"the switch does not happen", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeRefreshPort port = openOrigin(c.switchesProjects);
        SharedWorkspaceStateRefresh refresh(port.ports(), {});

        // Holds in both cases: a switch that does not happen is not an error, it just leaves the
        // origin in place.
        ASSERT_TRUE(refresh.retireRedundantLocalOrigins(listingOfOrigin()));

        // The same single request is expected in both cases, so the different endings below come
        // from what the port made of it.
        ASSERT_EQ(port.switchedTo, std::vector<ProjectID>{binding(1).localProjectID});
        // Looks through the lists of all calls, so the check does not depend on how many calls the
        // retiring was spread over.
        const bool originRetired = std::any_of(port.retired.begin(), port.retired.end(), [](const auto& projectIDs) {
            return std::find(projectIDs.begin(), projectIDs.end(), ProjectID("project.origin")) != projectIDs.end();
        });
        // The open project is never retired from under the user.
        EXPECT_EQ(originRetired, c.switchesProjects);
        EXPECT_EQ(port.activeProjectID(),
                  c.switchesProjects ? binding(1).localProjectID : ProjectID("project.origin"));
    }
}

TEST(SharedRefreshPort, WithoutAClientTheRefreshIsSkippedAndTouchesNothing) {
    // Starts from the same redundant open origin as the test above, so the empty lists below mean
    // that work was left undone, not that there was none.
    FakeRefreshPort port = openOrigin(true);
    std::vector<SyncRefreshSkipReason> skipped;
    SharedWorkspaceStateRefresh::Hooks hooks;
    hooks.recordSkip = [&](const SyncRefreshSkipRecord& record) { skipped.push_back(record.reason); };
    SharedWorkspaceStateRefresh refresh(port.ports(), std::move(hooks));

    std::optional<SharedRefreshOutcome> outcome;
    // No queue is run here, so the task has to finish inside `start` for `outcome` to be set when
    // the checks read it.
    refresh.run().start([&](SharedRefreshOutcome value) { outcome = value; });

    EXPECT_EQ(outcome, SharedRefreshOutcome::skipped(SyncRefreshSkipReason::noClient));
    EXPECT_EQ(skipped, std::vector<SyncRefreshSkipReason>{SyncRefreshSkipReason::noClient});
    EXPECT_TRUE(port.switchedTo.empty());
    EXPECT_TRUE(port.retired.empty());
    EXPECT_FALSE(port.lastError);
}

}  // namespace shared_refresh_port_tests
}  // namespace dovede
