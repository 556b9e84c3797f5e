#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/models/connections/AgentConnectRequest.hpp"
#include "core/models/sharing/SharedWorkspaceProjectBinding.hpp"
#include "core/stores/WorkspaceStoreNotifications.hpp"
#include "core/stores/connections/ConnectionsStore.hpp"
#include "core/support/identity/Uuid.hpp"
#include "core/support/time/Instant.hpp"
#include "core/support/time/TimeZone.hpp"

namespace dovede {
class ConnectionsStore;
class Scheduler;
class TaskScope;
}  // namespace dovede

namespace dovede::app {

// What the Connections pane reads and starts: the connections and their changes, the
// store's tasks the list read and the disconnect run in, who is signed in, and
// the clock, zone and locale the detail is told in, the shared projects bound on this
// computer (a connection's hand-off is copied only for those), and how a connect request
// opens its sheet.
struct ConnectionsPaneStores {
    WorkspaceStoreNotifications notifications;
    ConnectionsStore& connections;
    TaskScope& tasks;
    // Times how long a copied hand-off reads "Copied".
    Scheduler& scheduler;
    // The signed-in user; none while signed out.
    std::function<std::optional<UUID>()> signedInUser;
    std::function<Instant()> now;
    std::function<const TimeZone&()> timeZone;
    std::function<std::string()> locale;
    std::function<std::vector<SharedWorkspaceProjectBinding>()> bindings;
    std::function<void(const AgentConnectRequest&)> connectApp;
    // The project whose connections the settings section asks to be shown (its server
    // project id), emptied once the pane has acted on it; none outside the section.
    std::optional<UUID>* focusProject = nullptr;

    // The connections, and the open project, its binding, the account and the locale the
    // detail is told in.
    static WorkspaceStoreFieldSet fields() {
        WorkspaceStoreFieldSet set = ConnectionsStore::fields();
        for (const auto field : {WorkspaceStoreField::activeProjectID, WorkspaceStoreField::sharedProjectBindings,
                                 WorkspaceStoreField::loadedAccountEmail, WorkspaceStoreField::projectionLocale}) {
            set.insert(field);
        }
        return set;
    }
};

}  // namespace dovede::app
