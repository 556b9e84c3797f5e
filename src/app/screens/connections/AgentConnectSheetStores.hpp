#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/models/sharing/SharedWorkspaceProjectBinding.hpp"

namespace dovede {
class ConnectionsStore;
class TaskScope;
}  // namespace dovede

namespace dovede::app {

class ExternalOpener;

// What the connect sheet reads and starts: the connections and their changes, the store's
// tasks a turn-on or creation runs in (they outlive the sheet), the shared projects bound on
// this computer, and how a vetted https address opens in the browser. The sheet drives its
// own watch and hears no store notification.
struct AgentConnectSheetStores {
    ConnectionsStore& connections;
    TaskScope& tasks;
    std::function<std::vector<SharedWorkspaceProjectBinding>()> bindings;
    // Hands an address to the desktop and answers, once it has tried, whether it opened.
    std::shared_ptr<ExternalOpener> opener;
};

}  // namespace dovede::app
