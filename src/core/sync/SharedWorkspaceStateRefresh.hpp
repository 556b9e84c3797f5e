#pragma once

#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/models/sync/SharedRefreshOutcome.hpp"
#include "core/models/sharing/SharedWorkspace.hpp"
#include "core/models/sync/SyncRefreshErrorRecord.hpp"
#include "core/models/sync/SyncRefreshSkipRecord.hpp"
#include "core/support/time/Instant.hpp"
#include "core/support/platform/LogSink.hpp"
#include "core/support/concurrency/Task.hpp"
#include "core/support/identity/Uuid.hpp"

namespace dovede {

struct SharedRefreshPorts;
class SharedInboxStoring;
class SharedRefreshStoring;
class SharedWorkspaceAPIClienting;

// Brings everything the signed-in account shares into the store in one pass: its server
// workspaces, pending project and company invitations, notifications and teams, one
// request after another; then the bindings follow the listing (metadata, cursors healed,
// new workspaces bound, redundant local origins retired), projects whose workspace
// vanished are torn down, and the open shared project is reloaded.
//
// A refresh belongs to the account, server and scope it started in: after every wait it
// checks that the store still has the same scope generation, signed-in user and server
// address, and otherwise ends as cancelled without writing anything more, so an answer
// for one account never lands in another's store, files or teardown.
//
// Main thread only. The refresh holds the store's port by reference: it is owned beside the
// store (by its sync client) and its tasks run in the store's task scope, which ends them
// before the store goes.
class SharedWorkspaceStateRefresh {
public:
    // What the refresh asks of the parts built around it; each may be left empty.
    struct Hooks {
        // Reloads the open shared project and answers how that went; none: the refresh
        // counts as done when the listing is in.
        std::function<Task<SharedRefreshOutcome>()> reloadActiveSharedProject;
        // Asks the server for the account's teams and keeps them; never fails.
        std::function<Task<void>()> refreshTeams;
        // The sync status records: a skipped refresh (which also arms the next one), a
        // failed one, and success at the given time.
        std::function<void(const SyncRefreshSkipRecord&)> recordSkip;
        std::function<void(const SyncRefreshErrorRecord&)> recordFailure;
        std::function<void(Instant)> recordSuccess;
    };

    SharedWorkspaceStateRefresh(const SharedRefreshPorts& store, Hooks hooks, LogSink log = {});

    // One whole refresh. Never fails: failures are recorded and answered as `failed`.
    Task<SharedRefreshOutcome> run();

    // The bindings brought in line with the listing: metadata and cursors, then every
    // listed workspace bound, all saved with one write of each file; then redundant local
    // origins retired. The first failure ends it; nothing of the failing step remains.
    std::expected<void, std::string> reconcileSharedWorkspaceBindings(const std::vector<SharedWorkspace>& listing);
    // Names, roles, board modes and cursors of the existing bindings from the listing;
    // writes only when a binding changed.
    std::expected<void, std::string> applySharedBindingMetadata(const std::vector<SharedWorkspace>& listing);
    // Soft-deletes the local projects that were shared and are now bound under their
    // server id, opening another project first when the open one goes.
    std::expected<void, std::string> retireRedundantLocalOrigins(const std::vector<SharedWorkspace>& listing);

    static constexpr std::string_view logCategory = "Sync";

private:
    SharedRefreshOutcome fail(std::string message, bool authorizationRejected);
    SharedRefreshOutcome skip(SyncRefreshSkipReason reason);

    SharedRefreshStoring& store_;
    SharedInboxStoring& inbox_;
    Hooks hooks_;
    LogSink log_;
};

}  // namespace dovede
