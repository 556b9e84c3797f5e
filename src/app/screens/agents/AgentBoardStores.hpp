#pragma once

#include <functional>
#include <string>

#include "app/platform/StoreLastError.hpp"
#include "core/stores/WorkspaceStoreNotifications.hpp"
#include "core/stores/WorkspaceViewFields.hpp"
#include "core/support/identity/ProjectID.hpp"

namespace dovede {
class AgentsStore;
class Scheduler;
class SelectionStore;
class TaskScope;
}  // namespace dovede

namespace dovede::app {

// What the Agents surface reads, changes and listens to: the agents board (its display,
// selection, filter, done window and the owner's commands), the selection store that
// opens a linked task, the store's tasks that the stop and reopen run in (they outlive the
// surface), the open project (a change closes the expanded sheet) and the locale the
// relative times are told in, with the clock that moves them on.
struct AgentBoardStores {
    WorkspaceStoreNotifications notifications;
    AgentsStore& agents;
    SelectionStore& selection;
    TaskScope& tasks;
    std::function<ProjectID()> activeProject;
    std::function<std::string()> locale;
    // The clock the cards' ages are told by, and its timers: an age is told again when
    // it would read otherwise. None keeps the ages of the board's own clock reading.
    Scheduler* clock = nullptr;
    // Where a refused operation leaves its sentence (a rename from the sidebar, a file or
    // link that did not open): the board says it above its lanes until it is dismissed.
    StoreLastError lastError;

    static WorkspaceStoreFieldSet fields() { return WorkspaceViewFields::agentsBoard(); }
};

}  // namespace dovede::app
