#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/support/time/Instant.hpp"

namespace dovede {
class ConnectionsStore;
class TaskScope;
}  // namespace dovede

namespace dovede::app {

class ExternalOpener;

// What the consent sheet reads and starts: the request's read and the decision (the
// connections store), the store's tasks they run in, the clock the request's expiry is
// read by, and how the return address opens (answering, once the desktop has tried,
// whether it opened). The sheet
// hears no store notification: it shows what its own read and decision answered.
struct AgentConsentSheetStores {
    ConnectionsStore& connections;
    TaskScope& tasks;
    std::function<Instant()> now;
    std::shared_ptr<ExternalOpener> opener;
};

}  // namespace dovede::app
