#pragma once

#include <functional>
#include <string>

#include "core/stores/WorkspaceStoreNotifications.hpp"
#include "core/support/identity/ProjectID.hpp"

namespace dovede {
class AgentsStore;
class SelectionStore;
class TaskScope;
}  // namespace dovede

namespace dovede::app {

// What the Agents surface reads, changes and listens to: the agents board (its display,
// selection, filter, done window and the owner's commands), the selection store that
// opens a linked task, the store's tasks that the stop and reopen run in (they outlive the
// surface), the open project (a change closes the expanded sheet) and the locale the
// relative times are told in.
struct AgentBoardStores {
    WorkspaceStoreNotifications notifications;
    AgentsStore& agents;
    SelectionStore& selection;
    TaskScope& tasks;
    std::function<ProjectID()> activeProject;
    std::function<std::string()> locale;
};

}  // namespace dovede::app
